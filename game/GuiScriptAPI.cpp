/*
 * Publishes the native GUI library to AngelScript: types, methods, handler types and free
 * functions are declared on the script engine as text paired with native pointers.
 * RegisterGuiScriptAPI is the entry point; it subscribes an error collector to the compiler's
 * messages, runs RegisterAll and then has the collector fail a check if the engine refused
 * anything. RegisterAll depends on order: a type, enumeration or handler type is registered before
 * a declaration names it, so the types come first, then the method sets, then modules, manager and
 * dialogs. Small adapter functions stand between script and GUI where a string becomes a CRC key,
 * a handler may be null or a caption is left out.
 */
#include "game/GuiScriptAPI.h"

#include "game/GuiScriptAPISets.h"

#include "scripting/AngelScriptCompiler.h"

#include "ui/BackImage.h"
#include "ui/ComponentFactory.h"
#include "ui/Form.h"
#include "ui/Frame.h"
#include "ui/GuiManager.h"
#include "ui/GuiModule.h"
#include "ui/Image.h"
#include "ui/LinkedForm.h"
#include "ui/PopupForm.h"
#include "ui/RadioButton.h"
#include "ui/ScrollBar.h"
#include "ui/ScrollableFrame.h"
#include "ui/SkinDisplay.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/TextBox.h"
#include "ui/URLButton.h"

#include "foundation/Assert.h"
#include "foundation/Logger.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace Game
{
namespace
{
using namespace GuiScript;
using Scripting::CScriptTypeRegistrar;

// Every refusal of the script engine during the pass: the engine writes one
// "ERROR" message per refused registration. The pass ends with a failed check
// naming them, so that no declaration of the API is silently missing.
class CRegistrationErrors : public Base::CEventSubscriber<void(const Base::CString&)>
{
public:
    // Keeps a reference only, so the compiler must outlive this object. RegisterGuiScriptAPI meets
    // that by holding the collector as a local for the length of one pass.
    explicit CRegistrationErrors(Scripting::CAngelScriptCompiler& _Compiler) : m_Compiler(_Compiler)
    {
        // The event receives this object's address, which is why the destructor has to unsubscribe
        // and why the object cannot be copied.
        m_Compiler.RegisterToEventCompileMessage(this);
    }
    // The compiler lives on after the pass; without this call its event would keep the address of
    // a destroyed local and call it on the next message.
    ~CRegistrationErrors() override { m_Compiler.UnregisterFromEventCompileMessage(this); }
    // A copy would never have been subscribed, yet its destructor would still unsubscribe.
    CRegistrationErrors(const CRegistrationErrors&) = delete;
    CRegistrationErrors& operator=(const CRegistrationErrors&) = delete;

    // Runs during the registrations themselves, whenever the compiler raises a message. It only
    // stores the text, so one refused declaration does not stop the following ones from being
    // tried.
    void operator()(const Base::CString& _strMessage) override
    {
        // The marker includes the closing bracket and colon that stand before the severity: a text
        // such as "name (1, 2): ERROR: reason" is kept, while the same text with another severity,
        // or with the bare word ERROR somewhere in it, is passed over.
        if (_strMessage.find("): ERROR: ") != Base::CString::npos)
            m_Errors.push_back(_strMessage);
    }

    // To be called after the last registration, since it sees only what has arrived so far. The
    // destructor does not call it, so leaving it out would drop the collected errors unreported.
    void Check() const
    {
        if (m_Errors.empty())
            return;
        // All refusals go into one text, each on its own line below the heading: two errors give
        // three lines.
        Base::CString strMessage = "The script engine refused part of the GUI script API:";
        for (const Base::CString& strError : m_Errors)
            strMessage += "\n" + strError;
        Base::FailCheck("every GUI script declaration is registered", strMessage);
    }

private:
    // Not owned; kept for the unsubscription in the destructor.
    Scripting::CAngelScriptCompiler& m_Compiler;
    // Full message texts in order of arrival, which is the order of the refused registrations.
    std::vector<Base::CString> m_Errors;
};

// A reference type without counting; a name that is already a script type is
// a failed check (the engine would keep the first registration silently).
template <class T> CScriptTypeRegistrar<T> RegisterType(AS::asIScriptEngine* _pEngine, const char* _pName)
{
    // The lookup gives null for a free name, so it has to come before the registration; afterwards
    // it would find the type just added.
    if (_pEngine->GetTypeInfoByName(_pName))
        Base::FailCheck("!GetTypeInfoByName(name)",
                        Base::CString("The script type ") + _pName + " is registered twice");
    // The registrar is tied to this engine and name and is returned by value; the caller keeps it
    // to add methods and casts to the same script type later.
    CScriptTypeRegistrar<T> type(_pEngine, _pName);
    // Done before returning, so that from here on other declarations can name the type, for
    // example as "CWindow@".
    type.RegisterReferenceType();
    return type;
}

// Values are passed as int because that is what the engine stores for an enumerator. Taking them
// from the native enumerations keeps script and native numbers equal if the native ones are
// renumbered.
void RegisterEnum(AS::asIScriptEngine* _pEngine, const char* _pName,
                  std::initializer_list<std::pair<const char*, int>> _Values)
{
    // The enumeration has to exist under its name before values can be added to it.
    _pEngine->RegisterEnum(_pName);
    for (const auto& value : _Values)
        _pEngine->RegisterEnumValue(_pName, value.first, value.second);
}

// F is the native signature and has to be given explicitly, as no parameter reveals it. The
// funcdef text describes the same event to scripts; C++ does not compare the two, so a change to
// one needs the matching change to the other.
template <class F>
void RegisterSignature(AS::asIScriptEngine* _pEngine, const char* _pFuncdef, const char* _pHandlerName)
{
    Scripting::RegisterEventHandler<F>(_pEngine, _pFuncdef, _pHandlerName);
}

// Creation and destruction of windows.
template <class T> T* CreateWindowOf(const Base::CString& _strSetName, const Base::CString& _strComponentName)
{
    // Both the manager and its factory may be absent; the two cases end in the same null test
    // below.
    GUI::CGuiManager* pManager = GUI::GetGuiManager();
    GUI::CComponentFactory* pFactory = pManager ? pManager->GetComponentFactory() : nullptr;
    if (!pFactory)
    {
        // A script calling too early gets a logged error and a null handle instead of a failed
        // check. The message names the instruction set, so that the calling script can be found.
        Base::CLogger::GetInstance().Log(
            "The GUI is not started: no component is created from the instruction set \"" + _strSetName +
                "\"",
            Base::LogLevel::Error);
        return nullptr;
    }
    // A window of another class is destroyed and fails the check "Bad cast".
    return pFactory->CreateComponentAs<T>(Base::CCRCString(_strSetName), Base::CCRCString(_strComponentName));
}

// Goes through a static function of the factory class, so unlike CreateWindowOf it needs no
// running manager. There is one instantiation per script type, because each DestroyComponent
// overload takes its own handle type.
template <class T> void DestroyWindow(T* _pWindow)
{
    GUI::CComponentFactory::DestroyComponent(_pWindow);
}

// The creation function and the DestroyComponent overload of a class.
template <class T>
void RegisterCreation(AS::asIScriptEngine* _pEngine, const char* _pCreateDeclaration,
                      const char* _pDestroyDeclaration)
{
    // T selects the native function, but the class named in the text is written by hand. Both must
    // be the same class, or a script would treat the returned pointer as another type.
    Scripting::RegisterFunction(_pEngine, _pCreateDeclaration, &CreateWindowOf<T>);
    // Every class registers under the one name DestroyComponent; the overloads differ only in the
    // handle type, so a script's handle finds the exact match without a cast.
    Scripting::RegisterFunction(_pEngine, _pDestroyDeclaration, &DestroyWindow<T>);
}

// Form set (5 methods and the keys' buttons), then the cast pair between T
// and CForm (explicit first).
template <class T> void RegisterFormSet(CScriptTypeRegistrar<T>& _Type)
{
    using GUI::CForm;
    // This method belongs to CFrame and the others to CForm, so T has to be CForm or a class
    // derived from it.
    _Type.RegisterMethod("void DestroyAllComponents()", &GUI::CFrame::DestroyAllComponents);
    _Type.RegisterMethod("void SetReturnButton(const CString&in)", &CForm::SetReturnButton);
    _Type.RegisterMethod("void SetEscapeButton(const CString&in)", &CForm::SetEscapeButton);
    // The handler methods go through CallWithHandler, with the native method as a template
    // argument, so that a null handle does nothing. The "@+" makes the engine release the
    // reference of the passed handle after the call, so the adapter does no counting of its own.
    _Type.RegisterObjectFunction(
        "void RegisterToEventMouseButtonDown(CMouseButtonEventHandler@+)",
        &CallWithHandler<T, MouseButtonEvent, &CForm::RegisterToEventMouseButtonDown>);
    _Type.RegisterObjectFunction("void RegisterToEventMouseButtonUp(CMouseButtonEventHandler@+)",
                                 &CallWithHandler<T, MouseButtonEvent, &CForm::RegisterToEventMouseButtonUp>);
    _Type.RegisterObjectFunction(
        "void UnregisterFromEventMouseButtonDown(CMouseButtonEventHandler@+)",
        &CallWithHandler<T, MouseButtonEvent, &CForm::UnregisterFromEventMouseButtonDown>);
    _Type.RegisterObjectFunction(
        "void UnregisterFromEventMouseButtonUp(CMouseButtonEventHandler@+)",
        &CallWithHandler<T, MouseButtonEvent, &CForm::UnregisterFromEventMouseButtonUp>);
    // The word "template" is required because _Type depends on T; without it the "<" would be read
    // as a comparison. Each call returns the registrar, which allows the chain and fixes the order
    // of the two casts.
    _Type.template RegisterExplicitCast<CForm>("CForm").template RegisterImplicitCast<CForm>("CForm");
}

// Text set of CText (4 methods), the height a text needs (screens that
// stack paragraphs of any length), and whether it shows whole.
void RegisterTextSet(CScriptTypeRegistrar<GUI::CText>& _Type)
{
    using GUI::CText;
    // SetText and GetText are also declared by the Text-and-image set. CText is given this set and
    // not the other, so the same declaration is not registered twice on one type.
    _Type.RegisterMethod("void SetText(const CString&in)", &CText::SetText);
    _Type.RegisterMethod("const CString& GetText()const", &CText::GetText);
    _Type.RegisterMethod("void SetColor(const CColor&in)", &CText::SetColor);
    _Type.RegisterMethod("void SetTextAlign(TextAlign)", &CText::SetTextAlign);
    _Type.RegisterMethod("float GetHeightForWholeText() const", &CText::GetHeightForWholeText);
    _Type.RegisterMethod("bool ShowsWholeText() const", &CText::ShowsWholeText);
}

// Gauge set (12 methods); SetValue is virtual, so a slider runs its own.
template <class T> void RegisterGaugeSet(CScriptTypeRegistrar<T>& _Type)
{
    using GUI::CGauge;
    // The pointers name CGauge members while the registrar is for T, so one set serves both CGauge
    // and CSlider.
    _Type.RegisterMethod("void SetValue(float _fValue)", &CGauge::SetValue);
    _Type.RegisterMethod("float GetValue() const", &CGauge::GetValue);
    _Type.RegisterMethod("void Increment()", &CGauge::Increment);
    _Type.RegisterMethod("void SetStep(float _fStep)", &CGauge::SetStep);
    _Type.RegisterMethod("float GetStep() const", &CGauge::GetStep);
    _Type.RegisterMethod("void SetMinValue(float _fMinValue)", &CGauge::SetMinValue);
    _Type.RegisterMethod("void SetMaxValue(float _fMaxValue)", &CGauge::SetMaxValue);
    _Type.RegisterMethod("float GetMinValue() const", &CGauge::GetMinValue);
    _Type.RegisterMethod("float GetMaxValue() const", &CGauge::GetMaxValue);
    _Type.RegisterMethod("void SetOrientation(Orientation)", &CGauge::SetOrientation);
    // The handler receives a CGauge@ even when the sender is a slider, because the native
    // signature GaugeEvent carries a GUI::CGauge*.
    _Type.RegisterObjectFunction("void RegisterToEventValueChanged(CGaugeEventHandler@+)",
                                 &CallWithHandler<T, GaugeEvent, &CGauge::RegisterToEventValueChanged>);
    _Type.RegisterObjectFunction("void UnregisterFromEventValueChanged(CGaugeEventHandler@+)",
                                 &CallWithHandler<T, GaugeEvent, &CGauge::UnregisterFromEventValueChanged>);
}

// Slider set (8 methods).
void RegisterSliderSet(CScriptTypeRegistrar<GUI::CSlider>& _Type)
{
    using GUI::CSlider;
    _Type.RegisterMethod("void SetMinAbsoluteOffset(float)", &CSlider::SetMinAbsoluteOffset);
    _Type.RegisterMethod("float GetMinAbsoluteOffset() const", &CSlider::GetMinAbsoluteOffset);
    _Type.RegisterMethod("void SetMaxAbsoluteOffset(float)", &CSlider::SetMaxAbsoluteOffset);
    _Type.RegisterMethod("float GetMaxAbsoluteOffset() const", &CSlider::GetMaxAbsoluteOffset);
    // These three are CSlider's own methods. The Enable-and-lock set, which declares the same
    // names for the button classes, is not registered on CSlider, so they do not collide.
    _Type.RegisterMethod("bool IsEnabled() const", &CSlider::IsEnabled);
    _Type.RegisterMethod("void Enable()", &CSlider::Enable);
    _Type.RegisterMethod("void Disable()", &CSlider::Disable);
    _Type.RegisterMethod("bool IsSmooth() const", &CSlider::IsSmooth);
}

// Check box set (6 methods).
void RegisterCheckBoxSet(CScriptTypeRegistrar<GUI::CCheckBox>& _Type)
{
    using GUI::CCheckBox;
    _Type.RegisterObjectFunction(
        "void RegisterToEventCheckedChanged(const CCheckBoxEventHandler@+)",
        &CallWithHandler<CCheckBox, CheckBoxEvent, &CCheckBox::RegisterToEventCheckedChanged>);
    _Type.RegisterObjectFunction(
        "void UnregisterFromEventCheckedChanged(const CCheckBoxEventHandler@+)",
        &CallWithHandler<CCheckBox, CheckBoxEvent, &CCheckBox::UnregisterFromEventCheckedChanged>);
    _Type.RegisterMethod("void Check()", &CCheckBox::Check);
    _Type.RegisterMethod("void Uncheck()", &CCheckBox::Uncheck);
    _Type.RegisterMethod("bool IsChecked() const", &CCheckBox::IsChecked);
    _Type.RegisterMethod("void SetChecked(bool)", &CCheckBox::SetChecked);
}

// Skin display set (3 methods).
void SetAnimationName(GUI::CSkinDisplay* _pDisplay, const Base::CFileName& _FileName)
{
    // RegisterObjectFunction passes the script object as the first argument, so this free function
    // appears to scripts as a method with one parameter.
    _pDisplay->SetAnimationName(_FileName);
}

void RegisterSkinDisplaySet(CScriptTypeRegistrar<GUI::CSkinDisplay>& _Type)
{
    using GUI::CSkinDisplay;
    _Type.RegisterMethod("void SetScale(float _fValue)", &CSkinDisplay::SetScale);
    _Type.RegisterMethod("void SetSkinName(const CFileName&in _fileName)", &CSkinDisplay::SetSkinName);
    _Type.RegisterObjectFunction("void SetAnimationName(const CFileName&in _fileName)", &SetAnimationName);
}

// CGuiModule.
GUI::CForm* GetModuleForm(GUI::CGuiModule* _pModule, const Base::CString& _strName)
{
    // Forms are looked up by CRC key. Converting here lets scripts pass a plain string, so the key
    // type need not be known to the script engine.
    return _pModule->GetForm(Base::CCRCString(_strName));
}

// Has to run after CForm is registered, since its declarations name CForm@, and before
// RegisterManager, whose declarations name CGuiModule@.
void RegisterModule(AS::asIScriptEngine* _pEngine)
{
    using GUI::CGuiModule;
    auto module = RegisterType<CGuiModule>(_pEngine, "CGuiModule");
    // The handle has no "+" here, unlike those of the handlers: window types are registered
    // without reference counting, so there is no count to release after the call.
    module.RegisterMethod("void AddForm(CForm@)", &CGuiModule::AddForm);
    module.RegisterMethod("void RemoveForm(CForm@)", &CGuiModule::RemoveForm);
    module.RegisterMethod("void Clear(bool)", &CGuiModule::Clear);
    module.RegisterMethod("void ActivateInputHandle()", &CGuiModule::ActivateInputHandle);
    module.RegisterMethod("void DeactivateInputHandle()", &CGuiModule::DeactivateInputHandle);
    module.RegisterMethod("bool DoesHandleInputs()const", &CGuiModule::DoesHandleInputs);
    module.RegisterMethod("void Hide()", &CGuiModule::Hide);
    module.RegisterMethod("void Show()", &CGuiModule::Show);
    module.RegisterMethod("bool IsVisible()const", &CGuiModule::IsVisible);
    module.RegisterObjectFunction("CForm@ GetForm(const CString&in)", &GetModuleForm);
}

// CGuiManager.
GUI::CGuiModule* GetManagerModule(GUI::CGuiManager* _pManager, const Base::CString& _strName)
{
    // The same conversion from string to CRC key as in GetModuleForm.
    return _pManager->GetModule(Base::CCRCString(_strName));
}

// One call takes two handlers of the same type, so only their order tells them apart. Either may
// be null; unlike with CallWithHandler the call is still made and the null is passed on, as the
// fade is wanted without a listener too.
void FadeIn(GUI::CGuiManager* _pManager, const Maths::CColor& _Color, float _fDuration,
            Handler<FadeEvent>* _pFadeInHandler, Handler<FadeEvent>* _pFadeOutHandler)
{
    _pManager->FadeIn(_Color, _fDuration, _pFadeInHandler, _pFadeOutHandler);
}

void FadeOut(GUI::CGuiManager* _pManager, float _fDuration, Handler<FadeEvent>* _pHandler)
{
    _pManager->FadeOut(_fDuration, _pHandler);
}

void RegisterManager(AS::asIScriptEngine* _pEngine)
{
    using GUI::CGuiManager;
    auto manager = RegisterType<CGuiManager>(_pEngine, "CGuiManager");
    // StyleLoadedEvent and FadeEvent are both void() natively, so their handlers are one and the
    // same C++ type. Only the two script names keep them apart: scripts cannot mix them, but the
    // C++ compiler would not notice a mix-up in this function.
    RegisterSignature<StyleLoadedEvent>(_pEngine, "void StyleLoadedEvent ()", "CStyleLoadedEventHandler");
    RegisterSignature<FadeEvent>(_pEngine, "void FadeEvent ()", "CFadeEventHandler");
    manager.RegisterMethod("CGuiModule@ CreateModule(const CString&in)", &CGuiManager::CreateModule);
    manager.RegisterMethod("void DestroyModule(CGuiModule@)", &CGuiManager::DestroyModule);
    manager.RegisterMethod("void ChangeStyleFromFile(const CFileName&in)", &CGuiManager::ChangeStyleFromFile);
    manager.RegisterMethod("bool IsStyleAvailable()const", &CGuiManager::IsStyleAvailable);
    manager.RegisterObjectFunction("CGuiModule@ GetModule(const CString&in)", &GetManagerModule);
    manager.RegisterMethod("CGuiModule@ GetSystemModule()", &CGuiManager::GetSystemModule);
    // The two handler parameters stand in the order of the native FadeIn above, the fade-in
    // handler first. The types they name are registered at the top of this function for that
    // reason.
    manager.RegisterObjectFunction(
        "void FadeIn(const CColor&in, float, CFadeEventHandler@+, CFadeEventHandler@+)", &FadeIn);
    manager.RegisterObjectFunction("void FadeOut(float, CFadeEventHandler@+)", &FadeOut);
    manager.RegisterObjectFunction(
        "void RegisterToEventStyleLoaded(CStyleLoadedEventHandler@+)",
        &CallWithHandler<CGuiManager, StyleLoadedEvent, &CGuiManager::RegisterToEventStyleLoaded>);
    manager.RegisterObjectFunction(
        "void UnregisterFromEventStyleLoaded(CStyleLoadedEventHandler@+)",
        &CallWithHandler<CGuiManager, StyleLoadedEvent, &CGuiManager::UnregisterFromEventStyleLoaded>);
    // The result can be null, as the test in CreateWindowOf shows, so a script that may run before
    // the GUI is started has to test the handle.
    Scripting::RegisterFunction(_pEngine, "CGuiManager@ GetGuiManager()", &GUI::GetGuiManager);
}

// Input boxes: the five-string form leaves the Cancel caption empty (the
// button keeps the caption of its instruction set).
using CString = Base::CString;

// The digit counts the strings before the handler. Separate names, rather than C++ overloads, let
// the registration take the address without a cast to choose one.
GUI::CInputBox* ShowInputBox5(const CString& _strSet, const CString& _strTitle, const CString& _strText,
                              const CString& _strInput, const CString& _strOk,
                              Handler<InputBoxEvent>* _pHandler)
{
    // The empty string fills the sixth place, so the handler still arrives in the seventh.
    return GUI::ShowInputBox(_strSet, _strTitle, _strText, _strInput, _strOk, CString(), _pHandler);
}

// Returning the box lets the script go on configuring it, for example with SetTooLongText.
GUI::CInputBox* ShowInputBox6(const CString& _strSet, const CString& _strTitle, const CString& _strText,
                              const CString& _strInput, const CString& _strOk, const CString& _strCancel,
                              Handler<InputBoxEvent>* _pHandler)
{
    return GUI::ShowInputBox(_strSet, _strTitle, _strText, _strInput, _strOk, _strCancel, _pHandler);
}

// Message boxes: six strings show Yes, No and Cancel; five Yes and No; four Ok.
void ShowMessageBox6(const CString& _strSet, const CString& _strTitle, const CString& _strText,
                     const CString& _strYes, const CString& _strNo, const CString& _strCancel,
                     Handler<MessageBoxEvent>* _pHandler)
{
    // The native function takes its captions in the order Ok, Yes, No, Cancel, and an empty
    // caption leaves its button out. With "Y", "N" and "C" from the script it receives "", "Y",
    // "N", "C".
    GUI::ShowMessageBox(_strSet, _strTitle, _strText, CString(), _strYes, _strNo, _strCancel, _pHandler);
}

void ShowMessageBox5(const CString& _strSet, const CString& _strTitle, const CString& _strText,
                     const CString& _strYes, const CString& _strNo, Handler<MessageBoxEvent>* _pHandler)
{
    // Both ends are blank here: "Y" and "N" become "", "Y", "N", "".
    GUI::ShowMessageBox(_strSet, _strTitle, _strText, CString(), _strYes, _strNo, CString(), _pHandler);
}

// The fourth string changes its meaning with the count: it is the Yes caption in the longer forms
// and the Ok caption here. It therefore goes into the first caption place, with three empty ones
// behind it.
void ShowMessageBox4(const CString& _strSet, const CString& _strTitle, const CString& _strText,
                     const CString& _strOk, Handler<MessageBoxEvent>* _pHandler)
{
    GUI::ShowMessageBox(_strSet, _strTitle, _strText, _strOk, CString(), CString(), CString(), _pHandler);
}

// Each dialog is registered in the same sequence: the result enumeration, the handler type whose
// signature names it, then the functions that take the handler. CInputBox must be registered
// already, as ShowInputBox returns its handle.
void RegisterDialogs(AS::asIScriptEngine* _pEngine)
{
    RegisterEnum(_pEngine, "InputBoxResult",
                 {{"Ok", GUI::InputBox::Result::Ok}, {"Cancel", GUI::InputBox::Result::Cancel}});
    RegisterSignature<InputBoxEvent>(_pEngine, "void InputBoxEvent(InputBoxResult, const CString&in)",
                                     "CInputBoxEventHandler");
    // Both overloads end with the handler, so the engine tells them apart by the number of
    // strings: five strings and a handler reach ShowInputBox5, six and a handler ShowInputBox6.
    Scripting::RegisterFunction(
        _pEngine,
        "CInputBox@ ShowInputBox(const CString&in, const CString&in, const CString&in, "
        "const CString&in, const CString&in, CInputBoxEventHandler@+)",
        &ShowInputBox5);
    Scripting::RegisterFunction(
        _pEngine,
        "CInputBox@ ShowInputBox(const CString&in, const CString&in, const CString&in, "
        "const CString&in, const CString&in, const CString&in, CInputBoxEventHandler@+)",
        &ShowInputBox6);

    RegisterEnum(_pEngine, "MessageBoxResult",
                 {{"Ok", GUI::MessageBox::Result::Ok},
                  {"Cancel", GUI::MessageBox::Result::Cancel},
                  {"Yes", GUI::MessageBox::Result::Yes},
                  {"No", GUI::MessageBox::Result::No}});
    RegisterSignature<MessageBoxEvent>(_pEngine, "void MessageBoxEvent(MessageBoxResult)",
                                       "CMessageBoxEventHandler");
    // Again the number of strings selects the overload, and so which buttons the box shows.
    Scripting::RegisterFunction(
        _pEngine,
        "void ShowMessageBox(const CString&in, const CString&in, const CString&in, "
        "const CString&in, const CString&in, const CString&in, CMessageBoxEventHandler@+)",
        &ShowMessageBox6);
    Scripting::RegisterFunction(_pEngine,
                                "void ShowMessageBox(const CString&in, const CString&in, const CString&in, "
                                "const CString&in, const CString&in, CMessageBoxEventHandler@+)",
                                &ShowMessageBox5);
    Scripting::RegisterFunction(_pEngine,
                                "void ShowMessageBox(const CString&in, const CString&in, const CString&in, "
                                "const CString&in, CMessageBoxEventHandler@+)",
                                &ShowMessageBox4);
    // Has a single form and no handler, so the GUI function is registered directly, without an
    // adapter. It returns nothing, so the script gets no handle to the pop-up from this call.
    Scripting::RegisterFunction(_pEngine,
                                "void ShowPopup(const CString&in _strType, const CString&in _strFormName, "
                                "const CString&in _strText, const CMaterial&in _image, float _fTimeShown)",
                                &GUI::ShowPopup);
}

// The registrars returned by RegisterType are kept as locals until the sets are added further
// down. Moving a block means checking that every type its declaration texts name is still
// registered earlier; a wrong order shows up only at run time, as a refusal by the engine.
void RegisterAll(AS::asIScriptEngine* _pEngine)
{
    using namespace GUI;

    // The window base, its event and its set.
    auto window = RegisterType<CWindow>(_pEngine, "CWindow");
    // Comes before the Window set, whose event methods name CWindowEventHandler.
    RegisterSignature<WindowEvent>(_pEngine, "void WindowEvent(CWindow@)", "CWindowEventHandler");
    // This set can be registered before the other window classes exist, because it names only
    // CWindow, its handler type and the engine's value types.
    RegisterWindowSet(window);
    // CWindow gets a destroy function but no creation function. It serves handles that a script
    // holds only as CWindow@, such as those from GetParent or GetChild.
    Scripting::RegisterFunction(_pEngine, "void DestroyComponent(CWindow@)", &DestroyWindow<CWindow>);

    // Needed before the Gauge set, whose SetOrientation takes this type by name.
    RegisterEnum(_pEngine, "Orientation",
                 {{"TopToBottom", Orientation::TopToBottom},
                  {"BottomToTop", Orientation::BottomToTop},
                  {"LeftToRight", Orientation::LeftToRight},
                  {"RightToLeft", Orientation::RightToLeft}});
    // Needed before the Text set for SetTextAlign. The list holds int values, and the explicit
    // conversions are what a scoped enumeration requires.
    RegisterEnum(_pEngine, "TextAlign",
                 {{"LeftAligned", int(TextAlign::LeftAligned)},
                  {"RightAligned", int(TextAlign::RightAligned)},
                  {"Centered", int(TextAlign::Centered)},
                  {"Justified", int(TextAlign::Justified)}});

    // The other window classes: every type first, since the sets name each other.
    auto button = RegisterType<CButton>(_pEngine, "CButton");
    // The Text-and-image set of CButton, for one, names CImage@ and CText@, which come further
    // down this list; registering each class complete in turn would have the engine refuse those
    // methods.
    auto urlButton = RegisterType<CURLButton>(_pEngine, "CURLButton");
    auto radioButton = RegisterType<CRadioButton>(_pEngine, "CRadioButton");
    auto checkBox = RegisterType<CCheckBox>(_pEngine, "CCheckBox");
    auto image = RegisterType<CImage>(_pEngine, "CImage");
    auto backImage = RegisterType<CBackImage>(_pEngine, "CBackImage");
    auto form = RegisterType<CForm>(_pEngine, "CForm");
    auto linkedForm = RegisterType<CLinkedForm>(_pEngine, "CLinkedForm");
    auto inputBox = RegisterType<CInputBox>(_pEngine, "CInputBox");
    auto messageBox = RegisterType<CMessageBox>(_pEngine, "CMessageBox");
    auto popupForm = RegisterType<CPopupForm>(_pEngine, "CPopupForm");
    auto text = RegisterType<CText>(_pEngine, "CText");
    auto gauge = RegisterType<CGauge>(_pEngine, "CGauge");
    auto frame = RegisterType<CFrame>(_pEngine, "CFrame");
    auto scrollableFrame = RegisterType<CScrollableFrame>(_pEngine, "CScrollableFrame");
    auto component = RegisterType<CComponent>(_pEngine, "CComponent");
    auto skinDisplay = RegisterType<CSkinDisplay>(_pEngine, "CSkinDisplay");
    auto slider = RegisterType<CSlider>(_pEngine, "CSlider");
    auto textBox = RegisterType<CTextBox>(_pEngine, "CTextBox");
    auto scrollBar = RegisterType<CScrollBar>(_pEngine, "CScrollBar");

    // These signatures name window types, so they follow the list above; the Click, Check box and
    // Gauge sets name the handler types, so they precede the blocks below.
    RegisterSignature<ButtonEvent>(_pEngine, "void ButtonEvent (CButton@)", "CButtonEventHandler");
    RegisterSignature<CheckBoxEvent>(_pEngine, "void CheckBoxEvent (CCheckBox@)", "CCheckBoxEventHandler");
    RegisterSignature<GaugeEvent>(_pEngine, "void GaugeEvent (CGauge@)", "CGaugeEventHandler");

    RegisterWindowSet(button);
    RegisterTextAndImageSet(button);
    RegisterEnableAndLockSet(button);
    RegisterClickSet(button);
    RegisterCreation<CButton>(_pEngine, "CButton@ CreateButton(const CString&in, const CString&in)",
                              "void DestroyComponent(CButton@)");

    RegisterWindowSet(urlButton);
    RegisterTextAndImageSet(urlButton);
    RegisterEnableAndLockSet(urlButton);
    // The Click set is written on CButton's event, so one handler taking a CButton@ serves plain
    // and URL buttons alike, and its casts let a CURLButton@ pass as a CButton@.
    RegisterClickSet(urlButton);
    urlButton.RegisterMethod("void SetURL(const CString&in)", &CURLButton::SetURL);
    RegisterCreation<CURLButton>(_pEngine, "CURLButton@ CreateURLButton(const CString&in, const CString&in)",
                                 "void DestroyComponent(CURLButton@)");

    RegisterWindowSet(radioButton);
    RegisterTextAndImageSet(radioButton);
    RegisterEnableAndLockSet(radioButton);
    RegisterCreation<CRadioButton>(_pEngine,
                                   "CRadioButton@ CreateRadioButton(const CString&in, const CString&in)",
                                   "void DestroyComponent(CRadioButton@)");

    RegisterWindowSet(checkBox);
    RegisterTextAndImageSet(checkBox);
    RegisterEnableAndLockSet(checkBox);
    RegisterCheckBoxSet(checkBox);
    RegisterCreation<CCheckBox>(_pEngine, "CCheckBox@ CreateCheckBox(const CString&in, const CString&in)",
                                "void DestroyComponent(CCheckBox@)");

    RegisterWindowSet(image);
    // Registered singly from CImage itself: the Text-and-image set, which also declares
    // SetImageName, is not given to this type.
    image.RegisterMethod("void SetImageName(const CFileName&in)", &CImage::SetImageName);
    RegisterCreation<CImage>(_pEngine, "CImage@ CreateImage(const CString&in, const CString&in)",
                             "void DestroyComponent(CImage@)");

    RegisterWindowSet(backImage);
    RegisterCreation<CBackImage>(_pEngine, "CBackImage@ CreateBackImage(const CString&in, const CString&in)",
                                 "void DestroyComponent(CBackImage@)");

    RegisterWindowSet(form);
    RegisterFormSet(form);
    RegisterCreation<CForm>(_pEngine, "CForm@ CreateForm(const CString&in, const CString&in)",
                            "void DestroyComponent(CForm@)");

    RegisterWindowSet(linkedForm);
    RegisterFormSet(linkedForm);
    // SetNext is overloaded, so its bare address would be ambiguous; the cast picks the version
    // matching the declaration text. A script passing a float as second argument gets this one, a
    // MouseButton value the next.
    linkedForm.RegisterMethod("void SetNext(CLinkedForm@, float)",
                              static_cast<void (CLinkedForm::*)(CLinkedForm*, float)>(&CLinkedForm::SetNext));
    linkedForm.RegisterMethod(
        "void SetNext(CLinkedForm@, MouseButton)",
        static_cast<void (CLinkedForm::*)(CLinkedForm*, Engine::MouseButton::Type)>(&CLinkedForm::SetNext));
    RegisterCreation<CLinkedForm>(_pEngine,
                                  "CLinkedForm@ CreateLinkedForm(const CString&in, const CString&in)",
                                  "void DestroyComponent(CLinkedForm@)");

    RegisterWindowSet(inputBox);
    // The form casts in this set are what let the box returned by ShowInputBox be used where a
    // CForm@ is expected.
    RegisterFormSet(inputBox);
    inputBox.RegisterMethod("void SetRefusedCharacterText(const CString&in)", &CInputBox::SetRefusedCharacterText);
    inputBox.RegisterMethod("void SetTooLongText(const CString&in)", &CInputBox::SetTooLongText);
    RegisterCreation<CInputBox>(_pEngine, "CInputBox@ CreateInputBox(const CString&in, const CString&in)",
                                "void DestroyComponent(CInputBox@)");

    RegisterWindowSet(messageBox);
    RegisterFormSet(messageBox);
    RegisterCreation<CMessageBox>(_pEngine,
                                  "CMessageBox@ CreateMessageBox(const CString&in, const CString&in)",
                                  "void DestroyComponent(CMessageBox@)");

    RegisterWindowSet(popupForm);
    RegisterFormSet(popupForm);
    popupForm.RegisterMethod("void Hold(bool)", &CPopupForm::Hold);
    popupForm.RegisterMethod("bool IsHeld() const", &CPopupForm::IsHeld);
    RegisterCreation<CPopupForm>(_pEngine, "CPopupForm@ CreatePopupForm(const CString&in, const CString&in)",
                                 "void DestroyComponent(CPopupForm@)");

    RegisterWindowSet(text);
    RegisterTextSet(text);
    RegisterCreation<CText>(_pEngine, "CText@ CreateText(const CString&in, const CString&in)",
                            "void DestroyComponent(CText@)");

    RegisterWindowSet(gauge);
    RegisterTextAndImageSet(gauge);
    RegisterGaugeSet(gauge);
    RegisterCreation<CGauge>(_pEngine, "CGauge@ CreateGauge(const CString&in, const CString&in)",
                             "void DestroyComponent(CGauge@)");

    RegisterWindowSet(frame);
    // Registered by hand because the Form set, which also contains it, requires a CForm.
    frame.RegisterMethod("void DestroyAllComponents()", &CFrame::DestroyAllComponents);
    RegisterCreation<CFrame>(_pEngine, "CFrame@ CreateFrame(const CString&in, const CString&in)",
                             "void DestroyComponent(CFrame@)");

    RegisterWindowSet(scrollableFrame);
    // The method is inherited from CFrame; scripts see no inheritance between these types, so it
    // has to be declared again for each one.
    scrollableFrame.RegisterMethod("void DestroyAllComponents()", &CFrame::DestroyAllComponents);
    // Takes the base handle, so a window of another class is accepted through the implicit cast to
    // CWindow that its Window set registers.
    scrollableFrame.RegisterMethod("void ScrollIntoView(CWindow@)", &CScrollableFrame::ScrollIntoView);
    RegisterCreation<CScrollableFrame>(
        _pEngine, "CScrollableFrame@ CreateScrollableFrame(const CString&in, const CString&in)",
        "void DestroyComponent(CScrollableFrame@)");

    RegisterWindowSet(component);
    RegisterTextAndImageSet(component);
    RegisterCreation<CComponent>(_pEngine, "CComponent@ CreateComponent(const CString&in, const CString&in)",
                                 "void DestroyComponent(CComponent@)");

    RegisterWindowSet(skinDisplay);
    RegisterSkinDisplaySet(skinDisplay);
    RegisterCreation<CSkinDisplay>(_pEngine,
                                   "CSkinDisplay@ CreateSkinDisplay(const CString&in, const CString&in)",
                                   "void DestroyComponent(CSkinDisplay@)");

    RegisterWindowSet(slider);
    RegisterTextAndImageSet(slider);
    RegisterGaugeSet(slider);
    // Adds to the Gauge set registered just before; the two sets share no method name, so a slider
    // carries both.
    RegisterSliderSet(slider);
    RegisterCreation<CSlider>(_pEngine, "CSlider@ CreateSlider(const CString&in, const CString&in)",
                              "void DestroyComponent(CSlider@)");

    RegisterWindowSet(textBox);
    RegisterTextAndImageSet(textBox);
    RegisterCreation<CTextBox>(_pEngine, "CTextBox@ CreateTextBox(const CString&in, const CString&in)",
                               "void DestroyComponent(CTextBox@)");

    RegisterWindowSet(scrollBar);
    RegisterCreation<CScrollBar>(_pEngine, "CScrollBar@ CreateScrollBar(const CString&in, const CString&in)",
                                 "void DestroyComponent(CScrollBar@)");

    // The module goes before the manager, which hands out CGuiModule@. The dialogs depend on
    // neither, only on the window types and value types registered before.
    RegisterModule(_pEngine);
    RegisterManager(_pEngine);
    RegisterDialogs(_pEngine);
}
} // namespace

void RegisterGuiScriptAPI(Engine::CScriptCompiler& _Compiler)
{
    // The caller knows only the engine-neutral base class, but the message event and the script
    // engine belong to the AngelScript compiler.
    auto* pCompiler = Base::DynamicCast<Scripting::CAngelScriptCompiler>(&_Compiler, true);
    // Constructed before the first registration, since messages raised earlier would not reach it.
    CRegistrationErrors errors(*pCompiler);
    RegisterAll(Scripting::GetCompilerEngine(*pCompiler));
    // Runs once the whole pass has been tried, so a single failure lists every refused declaration
    // instead of just the first.
    errors.Check();
}
} // namespace Game
