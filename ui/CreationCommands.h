#pragma once

// The creation commands: one line of an instruction set that makes a window.
//
// CTypedCreationCommand<TWindow> makes a new TWindow with an empty name and
// stores it as the context's current window; its words are ignored. There is
// one per built-in window class, named after its keyword ("Slider" makes a
// CSlider with CSliderCreationCommand, whose factory is
// CSliderCreationCommandFactory). The window gets its name from the creation
// walk (the root of a component takes the component name) or from a
// "WindowName" line; its children are bound as the walk appends them.
//
// CGenericCreationCommand builds a whole component from another instruction
// set: its words are the set name and, when exactly two words follow the
// keyword, the component name; otherwise the component takes the name of the
// component being built (the context's name). The component's root window
// (none for a set that is not registered) becomes the current window. A line
// with no set name logs a Warning and makes nothing.
//
// Run through the engine interpreter's own queue (Execute without a context)
// these commands do nothing: creation commands answer false, the generic one
// true.

#include "ui/BackImage.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Component.h"
#include "ui/Form.h"
#include "ui/Frame.h"
#include "ui/Gauge.h"
#include "ui/GuiCommand.h"
#include "ui/GuiCommandContext.h"
#include "ui/Image.h"
#include "ui/InputBox.h"
#include "ui/LinkedForm.h"
#include "ui/MessageBox.h"
#include "ui/PopupForm.h"
#include "ui/RadioButton.h"
#include "ui/ScrollBar.h"
#include "ui/ScrollableFrame.h"
#include "ui/SkinDisplay.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/TextBox.h"
#include "ui/TypedGuiCommandFactory.h"
#include "ui/URLButton.h"

#include <vector>

namespace GUI
{
template <class TWindow> class CTypedCreationCommand : public CGuiCommand
{
    ZK_DECLARE_TYPE(CTypedCreationCommand, CGuiCommand)

    explicit CTypedCreationCommand(const Base::CCRCString& _Keyword) : CGuiCommand(_Keyword) {}
    ~CTypedCreationCommand() override = default;

    bool Parse(const std::vector<Base::CString>& /*_Words*/) override { return true; }
    void OnExecuted() override {}
    bool Execute() override { return false; }
    void Undo() override {}

    using CGuiCommand::Execute;
    bool Execute(CGuiCommandContext& _Context) override
    {
        TWindow* pWindow = new TWindow(Base::CCRCString());
        _Context.SetCurrentWindow(pWindow);
        return pWindow != nullptr;
    }
};

using CButtonCreationCommand = CTypedCreationCommand<CButton>;
using CURLButtonCreationCommand = CTypedCreationCommand<CURLButton>;
using CRadioButtonCreationCommand = CTypedCreationCommand<CRadioButton>;
using CCheckBoxCreationCommand = CTypedCreationCommand<CCheckBox>;
using CImageCreationCommand = CTypedCreationCommand<CImage>;
using CBackImageCreationCommand = CTypedCreationCommand<CBackImage>;
using CFormCreationCommand = CTypedCreationCommand<CForm>;
using CLinkedFormCreationCommand = CTypedCreationCommand<CLinkedForm>;
using CInputBoxCreationCommand = CTypedCreationCommand<CInputBox>;
using CMessageBoxCreationCommand = CTypedCreationCommand<CMessageBox>;
using CPopupFormCreationCommand = CTypedCreationCommand<CPopupForm>;
using CTextCreationCommand = CTypedCreationCommand<CText>;
using CGaugeCreationCommand = CTypedCreationCommand<CGauge>;
using CFrameCreationCommand = CTypedCreationCommand<CFrame>;
using CScrollableFrameCreationCommand = CTypedCreationCommand<CScrollableFrame>;
using CComponentCreationCommand = CTypedCreationCommand<CComponent>;
using CSkinDisplayCreationCommand = CTypedCreationCommand<CSkinDisplay>;
using CSliderCreationCommand = CTypedCreationCommand<CSlider>;
using CTextBoxCreationCommand = CTypedCreationCommand<CTextBox>;
using CScrollBarCreationCommand = CTypedCreationCommand<CScrollBar>;

using CButtonCreationCommandFactory = CTypedGuiCommandFactory<CButtonCreationCommand>;
using CURLButtonCreationCommandFactory = CTypedGuiCommandFactory<CURLButtonCreationCommand>;
using CRadioButtonCreationCommandFactory = CTypedGuiCommandFactory<CRadioButtonCreationCommand>;
using CCheckBoxCreationCommandFactory = CTypedGuiCommandFactory<CCheckBoxCreationCommand>;
using CImageCreationCommandFactory = CTypedGuiCommandFactory<CImageCreationCommand>;
using CBackImageCreationCommandFactory = CTypedGuiCommandFactory<CBackImageCreationCommand>;
using CFormCreationCommandFactory = CTypedGuiCommandFactory<CFormCreationCommand>;
using CLinkedFormCreationCommandFactory = CTypedGuiCommandFactory<CLinkedFormCreationCommand>;
using CInputBoxCreationCommandFactory = CTypedGuiCommandFactory<CInputBoxCreationCommand>;
using CMessageBoxCreationCommandFactory = CTypedGuiCommandFactory<CMessageBoxCreationCommand>;
using CPopupFormCreationCommandFactory = CTypedGuiCommandFactory<CPopupFormCreationCommand>;
using CTextCreationCommandFactory = CTypedGuiCommandFactory<CTextCreationCommand>;
using CGaugeCreationCommandFactory = CTypedGuiCommandFactory<CGaugeCreationCommand>;
using CFrameCreationCommandFactory = CTypedGuiCommandFactory<CFrameCreationCommand>;
using CScrollableFrameCreationCommandFactory = CTypedGuiCommandFactory<CScrollableFrameCreationCommand>;
using CComponentCreationCommandFactory = CTypedGuiCommandFactory<CComponentCreationCommand>;
using CSkinDisplayCreationCommandFactory = CTypedGuiCommandFactory<CSkinDisplayCreationCommand>;
using CSliderCreationCommandFactory = CTypedGuiCommandFactory<CSliderCreationCommand>;
using CTextBoxCreationCommandFactory = CTypedGuiCommandFactory<CTextBoxCreationCommand>;
using CScrollBarCreationCommandFactory = CTypedGuiCommandFactory<CScrollBarCreationCommand>;

class CGenericCreationCommand : public CGuiCommand
{
    ZK_DECLARE_TYPE(CGenericCreationCommand, CGuiCommand)

    explicit CGenericCreationCommand(const Base::CCRCString& _Keyword);
    ~CGenericCreationCommand() override;

    // Word 0 the set name; word 1 the component name when there are exactly
    // two words. No word, or an empty set name: a Warning.
    bool Parse(const std::vector<Base::CString>& _Words) override;
    void OnExecuted() override {}
    bool Execute() override { return true; }
    void Undo() override {}

    using CGuiCommand::Execute;
    // Builds the component through the GUI manager's component factory; false
    // when no window was made (the current window is then none).
    bool Execute(CGuiCommandContext& _Context) override;

    const Base::CCRCString& GetSetName() const { return m_SetName; }
    const Base::CCRCString& GetComponentName() const { return m_ComponentName; }

private:
    Base::CCRCString m_SetName;
    Base::CCRCString m_ComponentName;
    bool m_bHasSetName = false;
};

using CGenericCreationCommandFactory = CTypedGuiCommandFactory<CGenericCreationCommand>;
} // namespace GUI
