/*
 * Runs the user interface: it builds the services the GUI needs, owns the modules, offers input to
 * them and draws them. Start creates the services in dependency order and Stop takes them down,
 * also after a Start that failed halfway. Input goes to the system module first and then through
 * the other modules from the last added to the first, while drawing runs the opposite way, so what
 * is drawn on top is asked first. A style change loads one style, waits for it if necessary and
 * then hands it to every module.
 */
#include "ui/GuiManager.h"

#include "ui/ComponentCreationInstructionsLoader.h"
#include "ui/ComponentFactory.h"
#include "ui/Cursor.h"
#include "ui/DefaultStyleManager.h"
#include "ui/FadeForm.h"
#include "ui/FocusManager.h"
#include "ui/GuiCommandInterpreter.h"
#include "ui/GuiDispatchScope.h"
#include "ui/GuiLog.h"
#include "ui/GuiModule.h"
#include "ui/Style.h"
#include "ui/StyleLoader.h"

#include "engine/app/Application.h"
#include "engine/platform/InputManager.h"
#include "engine/platform/Mouse.h"
#include "engine/render/Renderer.h"
#include "engine/render/Viewport.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceLoaderManager.h"
#include "engine/resources/ResourceManager.h"
#include "foundation/Assert.h"

#include <algorithm>

namespace GUI
{
namespace
{
// Shared by Start and Stop: the loaders must be unregistered under the same keys they were
// registered with.
const char* const InstructionsKey = "tvkzkcci";
const char* const StyleKey = "tvkzkiss";

// Registers the loader that the factory makes under the extension, as the
// engine's text formats are: family "tvk", version 1, with a header, no saver.
template <class TFactory>
void RegisterLoader(Engine::CResourceLoaderManager& _Loaders, const char* _pKey, const char* _pTypeName)
{
    const Base::CCRCString Key(_pKey);
    // Needed for the one Create call only, so it lives on the stack; the loader it makes goes into
    // the resource info.
    TFactory Factory(Key);
    _Loaders.RegisterLoader(Key, new Engine::CResourceInfo(Engine::ResourceEncoding::Text, "tvk", _pTypeName,
                                                           1, true, Factory.Create(Key), nullptr));
}
} // namespace

// Binds the subscriber to its handler once; ChangeStyleFromFile later attaches it to whichever
// style is still loading.
CGuiManager::CGuiManager() : m_StyleLoadedSubscriber(this, &CGuiManager::OnStyleLoaded) {}

CGuiManager::~CGuiManager()
{
    // Does nothing harmful after an explicit Stop, because each step there tests or resets the
    // pointer or flag it works on.
    Stop();
    m_Fonts.clear();
}

bool CGuiManager::Start()
{
    m_pComponentFactory = new CComponentFactory();
    // On any failure below, the objects made so far stay in their members for Stop to release.
    if (!m_pComponentFactory->RegisterBuiltInInstructions())
        return false;
    m_pInterpreter = new CGuiCommandInterpreter();
    if (!m_pInterpreter->Start())
        return false;
    // Records that the interpreter's own Start succeeded, so that Stop calls the interpreter's
    // Stop only in that case.
    m_bInterpreterStarted = true;
    // Has to exist before the first module, since each module created here receives this pointer
    // in its constructor.
    m_pFocusManager = new CFocusManager();

    Engine::CResourceManager* pResources = Engine::CResourceManager::GetInstance();
    if (!pResources || !pResources->GetLoaderManager())
    {
        LogGui("The GUI needs the resource manager to start", Base::LogLevel::Error);
        return false;
    }
    RegisterLoader<CComponentCreationInstructionsLoaderFactory>(*pResources->GetLoaderManager(),
                                                                InstructionsKey, "zkcci");
    RegisterLoader<CStyleLoaderFactory>(*pResources->GetLoaderManager(), StyleKey, "zkiss");
    m_bLoadersRegistered = true;

    m_pDefaultStyleManager = new CDefaultStyleManager();
    m_pCursor = new CCursor();
    // Kept apart from m_Modules and not added as a child of this actor, which is why Update,
    // Render, Route and OnStyleLoaded each handle it separately.
    m_pSystemModule = new CGuiModule(Base::CCRCString("SystemModule"), m_pFocusManager);
    m_pSystemModule->ActivateInputHandle();
    m_pSystemModule->Activate();

    // This first call also creates the fade form, so it needs the system module made above.
    FadeIn(Maths::CColor(0.0f, 0.0f, 0.0f, 1.0f), 0.0f, nullptr, nullptr);
    return true;
}

void CGuiManager::Stop()
{
    delete m_pCursor;
    m_pCursor = nullptr;

    if (m_pSystemModule)
    {
        m_pSystemModule->Clear(true);
        delete m_pSystemModule;
        m_pSystemModule = nullptr;
    }
    // The fade form belonged to the system module; with the pointer reset, GetFadeForm cannot hand
    // out the old form.
    m_pFadeForm = nullptr;
    // Each pass reads the front again instead of holding an iterator, so the loop still works if
    // clearing a module changes the list.
    while (!m_Modules.empty())
    {
        CGuiModule* pModule = m_Modules.front();
        m_Modules.erase(m_Modules.begin());
        pModule->Clear(true);
        // Unlinked before the delete, so DestroyAllChildren below does not meet a module that is
        // already gone.
        if (pModule->GetParent() == this)
            RemoveChild(pModule);
        delete pModule;
    }
    DestroyAllChildren();

    delete m_pDefaultStyleManager;
    m_pDefaultStyleManager = nullptr;

    if (m_bLoadersRegistered)
    {
        m_bLoadersRegistered = false;
        // The resource manager may no longer exist at shutdown; then there is no registry to
        // remove the loaders from.
        if (Engine::CResourceManager* pResources = Engine::CResourceManager::GetInstance())
        {
            if (Engine::CResourceLoaderManager* pLoaders = pResources->GetLoaderManager())
            {
                pLoaders->UnregisterLoader(Base::CCRCString(InstructionsKey));
                pLoaders->UnregisterLoader(Base::CCRCString(StyleKey));
            }
        }
    }

    // Comes before the release because m_pPendingStyle is a raw pointer to the style that m_Style
    // refers to.
    UnsubscribeFromStyle();
    m_Style.Release();

    // Modules were constructed with this pointer, so it goes after the last of them.
    delete m_pFocusManager;
    m_pFocusManager = nullptr;

    if (m_pInterpreter)
    {
        if (m_bInterpreterStarted)
            m_pInterpreter->Stop();
        m_bInterpreterStarted = false;
        delete m_pInterpreter;
        m_pInterpreter = nullptr;
    }
    if (m_pComponentFactory)
    {
        m_pComponentFactory->Clear();
        delete m_pComponentFactory;
        m_pComponentFactory = nullptr;
    }
}

void CGuiManager::SetReferenceSize(const Engine::CViewport& _Viewport)
{
    m_ReferenceSize =
        Maths::CSize2f(float(uint32_t(_Viewport.GetWidth())), float(uint32_t(_Viewport.GetHeight())));
}

bool CGuiManager::Update(float _fDt)
{
    // Covers the whole update: windows and modules destroyed by handlers meanwhile are deleted
    // when this function returns, on either path.
    CGuiDispatchScope Scope;
    if (!CActor::Update(_fDt))
        return false;
    // Not a child of this actor, so it is updated by hand.
    if (m_pSystemModule)
        m_pSystemModule->Update(_fDt);
    // A refresh was requested without the mouse moving. It waits until a first pointer position is
    // known, and stays pending while there is no application, input manager or mouse.
    if (m_bPointerRefreshPending && m_bPointerSeen)
    {
        Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
        Engine::CInputManager* pInput = pApplication ? pApplication->GetInputManager() : nullptr;
        if (Engine::CMouse* pMouse = pInput ? pInput->GetMouse() : nullptr)
        {
            pApplication->ConvertMousePosition(*pMouse, nullptr);
            TakePointer(*pMouse, true);
        }
    }
    return true;
}

void CGuiManager::Render(Engine::CRenderer& _Renderer)
{
    // An opaque fade over the whole screen hides everything drawn before it
    // this frame (the scene, the modules, the system forms under it): the
    // renderer drops that and clears to the fade's colour, and only what lies
    // over the fade is drawn.
    const bool bCovered = m_pFadeForm && m_pSystemModule && m_pSystemModule->IsVisible() &&
                          m_ReferenceSize.width > 0.0f && m_ReferenceSize.height > 0.0f &&
                          m_pFadeForm->CoversScreen(m_ReferenceSize.width, m_ReferenceSize.height);
    if (bCovered)
    {
        _Renderer.CoverViewport(m_pFadeForm->GetColor());
        const std::vector<CForm*>& Forms = m_pSystemModule->GetForms();
        const auto itFade = std::find(Forms.begin(), Forms.end(), m_pFadeForm);
        // Forms later in the list lie over earlier ones: with the forms A, fade and B, only B is
        // drawn. If the fade form is not in the list, the loop starts at the end and draws
        // nothing.
        for (auto it = itFade == Forms.end() ? itFade : itFade + 1; it != Forms.end(); ++it)
            (*it)->Render(_Renderer);
    }
    else
    {
        for (CGuiModule* pModule : m_Modules)
            pModule->Render(_Renderer);
        if (m_pSystemModule)
            m_pSystemModule->Render(_Renderer);
        // Drawn after every module, so it lies over all forms and under the cursor; a covering
        // fade hides it.
        if (m_pHeldDrawing)
            m_pHeldDrawing->Render(_Renderer);
    }
    // Outside both branches and last, so the cursor stays on top even of an opaque fade.
    if (m_pCursor)
        m_pCursor->Render(_Renderer);
}

// Offers one input to the modules in turn until _Offer returns true, and tells whether one did.
// The scope keeps a module destroyed by a handler in memory until the routing ends.
template <class F> bool CGuiManager::Route(F&& _Offer)
{
    CGuiDispatchScope Scope;
    if (m_pSystemModule && _Offer(*m_pSystemModule))
        return true;
    // Handlers may create or destroy modules, which would invalidate iterators into m_Modules.
    // Walking a copy avoids that; a module added during the routing is not asked until the next
    // input.
    const std::vector<CGuiModule*> Modules = m_Modules;
    for (auto it = Modules.rbegin(); it != Modules.rend(); ++it)
    {
        // A module destroyed by a handler meanwhile is no longer asked.
        if (std::find(m_Modules.begin(), m_Modules.end(), *it) == m_Modules.end())
            continue;
        if (_Offer(**it))
            return true;
    }
    return false;
}

// Replays a move with zero movement when the modules' idea of the pointer is out of date. A
// pending refresh goes through in any case; otherwise it takes a new position and a caller that
// did not ask for pending refreshes only. If the last move ended at (10, 10) and a button goes
// down at (30, 10), the modules first get a move to (30, 10) and then the button.
void CGuiManager::TakePointer(Engine::CMouse& _Mouse, bool _bOnlyWhenPending)
{
    const bool bNewPosition = !m_bPointerSeen || _Mouse.GetPosition() != m_LastPointer;
    if (!m_bPointerRefreshPending && (_bOnlyWhenPending || !bNewPosition))
        return;
    Maths::C2DVector<float> Still(0.0f, 0.0f);
    OnMouseMove(_Mouse, Still);
}

bool CGuiManager::OnMouseButtonDown(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton)
{
    TakePointer(_Mouse, false);
    return Route([&](CGuiModule& _Module) { return _Module.OnMouseButtonDown(_Mouse, _eButton); });
}

bool CGuiManager::OnMouseButtonUp(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton)
{
    TakePointer(_Mouse, false);
    return Route([&](CGuiModule& _Module) { return _Module.OnMouseButtonUp(_Mouse, _eButton); });
}

bool CGuiManager::OnMouseMove(Engine::CMouse& _Mouse, Maths::C2DVector<float>& _Movement)
{
    // State is updated before the modules are told, so a refresh requested by a handler during
    // this move is not wiped out and runs in a later update.
    m_LastPointer = _Mouse.GetPosition();
    m_bPointerSeen = true;
    m_bPointerRefreshPending = false;
    if (m_pCursor)
        m_pCursor->SetPosition(_Mouse.GetPosition());
    // Below a focused form that took the move, the modules forget the pointer.
    bool bTaken = false;
    bool bCovering = false;
    // The lambda returns false even when a module takes the move, so that Route goes on and the
    // modules below can be told to forget the pointer. The real result travels in bTaken, and
    // bCovering, set by TakeMove, decides whether they are told.
    Route(
        [&](CGuiModule& _Module)
        {
            if (!bTaken)
                bTaken = _Module.TakeMove(_Mouse, _Movement, bCovering);
            else if (bCovering)
                _Module.ForgetPointer();
            return false;
        });
    return bTaken;
}

bool CGuiManager::OnMouseWheel(Engine::CMouse& _Mouse, float _fDelta)
{
    TakePointer(_Mouse, false);
    return Route([&](CGuiModule& _Module) { return _Module.OnMouseWheel(_Mouse, _fDelta); });
}

bool CGuiManager::OnKeyDown(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey)
{
    // Keys carry no position, so no pointer update comes first, unlike buttons and the wheel.
    return Route([&](CGuiModule& _Module) { return _Module.OnKeyDown(_Keyboard, _eKey); });
}

bool CGuiManager::OnKeyUp(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey)
{
    return Route([&](CGuiModule& _Module) { return _Module.OnKeyUp(_Keyboard, _eKey); });
}

bool CGuiManager::OnKeyHeld(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey)
{
    return Route([&](CGuiModule& _Module) { return _Module.OnKeyHeld(_Keyboard, _eKey); });
}

bool CGuiManager::OnChar(Engine::CKeyboard& _Keyboard, uint8_t _uCharacter)
{
    return Route([&](CGuiModule& _Module) { return _Module.OnChar(_Keyboard, _uCharacter); });
}

CGuiModule* CGuiManager::CreateModule(const Base::CString& _strName)
{
    ZK_CHECK_AS(!GetModule(_strName), "!GetModule(_name)",
                "A module called '" + _strName + "' already exists");
    auto* pModule = new CGuiModule(Base::CCRCString(_strName), m_pFocusManager);
    // A module is both a child of this actor and an entry in m_Modules; whatever takes it out has
    // to undo both. Being last in the list, the new module is drawn over the others and asked
    // before them.
    AddChild(pModule);
    m_Modules.push_back(pModule);
    return pModule;
}

CGuiModule* CGuiManager::GetModule(const Base::CCRCString& _Name) const
{
    for (CGuiModule* pModule : m_Modules)
    {
        if (pModule->GetName() == _Name)
            return pModule;
    }
    return nullptr;
}

void CGuiManager::AddModule(CGuiModule* _pModule)
{
    if (!_pModule)
        return;
    // From here on Stop deletes the module, unless DetachModule takes it out first. The name is
    // not checked, and GetModule returns the first match in the list.
    AddChild(_pModule);
    m_Modules.push_back(_pModule);
}

void CGuiManager::DetachModule(CGuiModule* _pModule)
{
    // Null and modules that are not in the list are ignored. The module itself is left alive, and
    // its deletion is then up to the caller.
    auto it = std::find(m_Modules.begin(), m_Modules.end(), _pModule);
    if (!_pModule || it == m_Modules.end())
        return;
    m_Modules.erase(it);
    if (_pModule->GetParent() == this)
        RemoveChild(_pModule);
}

void CGuiManager::DestroyModule(CGuiModule* _pModule)
{
    // The system module is not in this list, so it cannot be destroyed this way.
    auto it = std::find(m_Modules.begin(), m_Modules.end(), _pModule);
    if (!_pModule || it == m_Modules.end())
        return;
    m_Modules.erase(it);
    if (_pModule->GetParent() == this)
        RemoveChild(_pModule);
    // Inside a dispatch the module may be the very one whose handler is running, so the delete
    // waits for the outermost scope to close.
    if (CGuiDispatchScope::IsOpen())
        CGuiDispatchScope::DeferModule(_pModule);
    else
        delete _pModule;
}

void CGuiManager::ChangeStyleFromFile(const Base::CFileName& _FileName)
{
    Engine::CResourceManager* pResources = Engine::CResourceManager::GetInstance();
    ZK_CHECK(pResources, "Styles are loaded through the resource manager");
    // A style still loading is no longer waited for.
    UnsubscribeFromStyle();
    m_Style = pResources->LoadResource(_FileName);
    CStyle* pStyle = m_Style.Get();
    if (!pStyle)
        return;
    // A style that is already loaded is applied at once instead of waiting for its loaded event.
    if (pStyle->IsLoaded())
    {
        OnStyleLoaded();
        return;
    }
    // Remembered so that a later change or Stop can detach the subscriber from this style.
    m_pPendingStyle = pStyle;
    pStyle->RegisterToEventLoaded(&m_StyleLoadedSubscriber);
}

void CGuiManager::UnsubscribeFromStyle()
{
    if (!m_pPendingStyle)
        return;
    m_pPendingStyle->UnregisterFromEventLoaded(&m_StyleLoadedSubscriber);
    m_pPendingStyle = nullptr;
}

void CGuiManager::OnStyleLoaded()
{
    // Does nothing when ChangeStyleFromFile calls directly, as no style is pending then.
    UnsubscribeFromStyle();
    for (CGuiModule* pModule : m_Modules)
        pModule->SetStyle(m_Style);
    if (m_pSystemModule)
        m_pSystemModule->SetStyle(m_Style);
    GetDefaultStyle() = m_Style;
    // Raised last, so that subscribers find the new style already set on the modules and as the
    // default.
    m_EventStyleLoaded.Raise();
}

bool CGuiManager::IsStyleAvailable() const
{
    return m_Style.IsValid() && m_Style->IsLoaded();
}

void CGuiManager::SetCursorSkin(const Base::CFileName& _FileName)
{
    Engine::CResourceManager* pResources = Engine::CResourceManager::GetInstance();
    ZK_CHECK(pResources, "Cursor skins are loaded through the resource manager");
    if (m_pCursor)
        m_pCursor->SetSkin(pResources->LoadResource(_FileName));
}

void CGuiManager::SetCursorAnimation(const Base::CFileName& _FileName)
{
    Engine::CResourceManager* pResources = Engine::CResourceManager::GetInstance();
    ZK_CHECK(pResources, "Cursor animations are loaded through the resource manager");
    if (m_pCursor)
        m_pCursor->SetAnimation(pResources->LoadResource(_FileName));
}

CFadeForm* CGuiManager::GetFadeForm()
{
    // Created on first use. Without a system module the result is null, and FadeIn and FadeOut
    // then do nothing, so their handlers are not passed on.
    if (!m_pFadeForm && m_pSystemModule)
    {
        m_pFadeForm = new CFadeForm(this);
        m_pSystemModule->AddForm(m_pFadeForm);
    }
    return m_pFadeForm;
}

void CGuiManager::FadeIn(const Maths::CColor& _Color, float _fDuration, FadeSubscriber* _pFadeInHandler,
                         FadeSubscriber* _pFadeOutHandler)
{
    if (CFadeForm* pForm = GetFadeForm())
        pForm->FadeIn(_Color, _fDuration, _pFadeInHandler, _pFadeOutHandler);
}

void CGuiManager::FadeOut(float _fDuration, FadeSubscriber* _pHandler)
{
    if (CFadeForm* pForm = GetFadeForm())
        pForm->FadeOut(_fDuration, _pHandler);
}

CGuiManager* GetGuiManager()
{
    Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    if (!pApplication)
        return nullptr;
    return Base::DynamicCast<CGuiManager>(pApplication->GetGuiManager(), true);
}

Maths::CSize2f GetReferenceSize()
{
    const CGuiManager* pManager = GetGuiManager();
    // Without a manager, callers get a default-constructed size instead of a failure.
    return pManager ? pManager->GetReferenceSize() : Maths::CSize2f();
}
} // namespace GUI
