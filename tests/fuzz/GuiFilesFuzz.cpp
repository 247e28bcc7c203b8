// libFuzzer target for the GUI's files: each input is read as a component
// creation instruction file ("tvkzkcci": the command interpreter turns its
// lines into commands) or as a style sheet ("tvkzkiss"), as it names itself
// (see LoaderFuzz.h), by the loader a started GUI manager registers. Every set
// an instruction file defines is then built into a component and destroyed;
// every class a sheet defines is given to a component of each built-in kind.
// Any file must load what it can or be refused, never crash, leak or hang, and
// leave the GUI as it found it.

#include "tests/fuzz/FuzzApplication.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/LoaderFuzz.h"

#include "ui/ComponentCreationInstructionSet.h"
#include "ui/ComponentFactory.h"
#include "ui/GuiManager.h"
#include "ui/Style.h"
#include "ui/Window.h"

#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderManager.h"
#include "engine/resources/TvkDocument.h"
#include "engine/resources/TvkNode.h"

#include "foundation/Buffer.h"
#include "foundation/StreamReader.h"

#include <string>
#include <vector>

namespace
{
const std::vector<std::string> Formats = {"tvkzkcci", "tvkzkiss"};
// The built-in sets a sheet's classes are given to.
const char* const Kinds[] = {"Button", "Text",  "Image",  "BackImage", "Form",
                             "Gauge",  "Frame", "Slider", "TextBox"};

// A started and active GUI manager, the application's while the input runs.
class CGui
{
public:
    CGui()
    {
        m_Gui.SetReferenceSize(Engine::CViewport(0, 0, 1024, 768));
        FuzzSupport::CFuzzApplication::Get().SetGuiManager(&m_Gui);
        if (!m_Gui.Start())
            FuzzSupport::Abort("the GUI manager does not start");
        m_Gui.Activate();
    }
    ~CGui()
    {
        m_Gui.Stop();
        GUI::GetDefaultStyle().Release();
        FuzzSupport::CFuzzApplication::Get().SetGuiManager(nullptr);
    }

    GUI::CComponentFactory& Factory() { return *m_Gui.GetComponentFactory(); }

private:
    GUI::CGuiManager m_Gui;
};

// Loads the data with the loader of the extension into the resource of the name.
template <class T>
Engine::CTypedResourceHandle<T> Load(Engine::CResourceManager& _Manager, const char* _pExtension,
                                     const Base::CBuffer& _Data)
{
    Engine::CTypedResourceHandle<T> resource;
    FuzzSupport::Attempt(
        [&]
        {
            Engine::CResourceLoader* pLoader =
                _Manager.GetLoaderManager()->GetResourceInfo(_pExtension)->m_pLoader;
            Engine::CTypedResourceHandle<T> loading(pLoader->CreateHandle(LoaderFuzz::NameFor(_pExtension)));
            Base::CStreamReader reader(_Data);
            pLoader->Load(loading, reader, _Data.GetSize());
            resource = loading;
        });
    return resource;
}

void BuildEverySet(GUI::CComponentFactory& _Factory, const GUI::CComponentCreationInstructionSet& _Sets)
{
    for (const Base::CCRCString& name : _Sets.GetNames())
    {
        GUI::CWindow* pWindow = nullptr;
        FuzzSupport::Attempt([&] { pWindow = _Factory.CreateComponent(name, "Any"); });
        if (pWindow)
            GUI::CComponentFactory::DestroyComponent(pWindow);
    }
}

// The names of the classes of the sheet (the children of its "Classes").
std::vector<Base::CString> ClassNames(const Base::CBuffer& _Data)
{
    std::vector<Base::CString> names;
    FuzzSupport::Attempt(
        [&]
        {
            Base::CStreamReader reader(_Data);
            Engine::CTvkDocument document;
            document.Read(reader);
            if (const Engine::CTvkNode* pClasses = document.GetRoot()->FindNode("Classes"))
                for (const Engine::CTvkNode* pClass = pClasses->GetFirstChild(); pClass;
                     pClass = pClass->GetNextSibling())
                    names.push_back(pClass->GetName());
        });
    return names;
}

void StyleEveryKind(GUI::CComponentFactory& _Factory, const Engine::CTypedResourceHandle<GUI::CStyle>& _Style,
                    const std::vector<Base::CString>& _Classes)
{
    for (const char* pKind : Kinds)
    {
        GUI::CWindow* pWindow = nullptr;
        FuzzSupport::Attempt([&] { pWindow = _Factory.CreateComponent(pKind, "Any"); });
        if (!pWindow)
            FuzzSupport::Abort("a built-in set builds nothing");
        FuzzSupport::Attempt(
            [&]
            {
                pWindow->SetStyle(_Style);
                for (const Base::CString& strClass : _Classes)
                    pWindow->SetStyleClassName(strClass);
            });
        GUI::CComponentFactory::DestroyComponent(pWindow);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _pData, size_t _uSize)
{
    FuzzSupport::CFuzzApplication::Get();
    FuzzSupport::CInput input;
    LoaderFuzz::CManager manager;
    CGui gui;
    const size_t uSets = gui.Factory().GetInstructionSetCount();
    {
        const Base::CBuffer data = FuzzSupport::ToBuffer(_pData, _uSize);
        if (LoaderFuzz::ChooseFormat(Formats, _pData, _uSize) == "tvkzkcci")
        {
            auto sets = Load<GUI::CComponentCreationInstructionSet>(manager.Get(), "tvkzkcci", data);
            if (sets.IsValid())
                BuildEverySet(gui.Factory(), *sets);
        }
        else
        {
            auto style = Load<GUI::CStyle>(manager.Get(), "tvkzkiss", data);
            if (style.IsValid())
                StyleEveryKind(gui.Factory(), style, ClassNames(data));
        }
    }
    if (gui.Factory().GetInstructionSetCount() != uSets)
        FuzzSupport::Abort("instruction sets outlived their file");
    return 0;
}
