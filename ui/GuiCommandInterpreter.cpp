/*
 * Fills the engine's command interpreter with the GUI vocabulary and turns instruction lines into
 * GUI commands. A table pairs each keyword with a function that makes its factory; Start walks the
 * table and registers the new factories. ParseCommand looks up the first word of a line, lets the
 * factory found create the command, checks the command's type and gives it the remaining words.
 * GUI keywords are found only once a Start has registered them.
 */
#include "ui/GuiCommandInterpreter.h"

#include "ui/CreationCommands.h"
#include "ui/PropertyCommands.h"

#include "foundation/Assert.h"
#include "foundation/Logger.h"

#include <functional>
#include <memory>

namespace GUI
{
namespace
{
// One row of the keyword table: the word that opens an instruction line and the way to build its
// factory. Rows hold makers rather than factories, so each Start registers newly allocated objects
// and the table itself owns none.
struct SKeyword
{
    const char* m_pKeyword;
    std::function<Base::CCommandFactory*(const Base::CCRCString&)> m_Make;
};

// The factory type is carried by the template argument alone, so the lambda captures nothing and
// rows for unrelated factory classes fit in one vector.
template <class TFactory> SKeyword Row(const char* _pKeyword)
{
    return SKeyword{_pKeyword, [](const Base::CCRCString& _Key) { return new TFactory(_Key); }};
}

const std::vector<SKeyword>& Keywords()
{
    // Built on the first call and then reused; the order of the rows is the order in which Start
    // registers the factories.
    static const std::vector<SKeyword> s_Keywords = {
        Row<CWindowPositionPropertyCommandFactory>("WindowPosition"),
        Row<CWindowSizePropertyCommandFactory>("WindowSize"),
        Row<CWindowAbsolutePositionPropertyCommandFactory>("WindowAbsolutePosition"),
        Row<CWindowAbsoluteSizePropertyCommandFactory>("WindowAbsoluteSize"),
        Row<CWindowAbsoluteHeightPropertyCommandFactory>("WindowAbsoluteHeight"),
        Row<CWindowAbsoluteWidthPropertyCommandFactory>("WindowAbsoluteWidth"),
        Row<CWindowVisiblePropertyCommandFactory>("WindowVisible"),
        Row<CWindowNamePropertyCommandFactory>("WindowName"),
        Row<CWindowStyleClassNamePropertyCommandFactory>("WindowStyleClassName"),
        Row<CWindowResizeWithParentPropertyCommandFactory>("WindowResizeWithParent"),
        Row<CComponentTextPropertyCommandFactory>("ComponentText"),
        Row<CTextTextPropertyCommandFactory>("TextText"),
        Row<CTextColorPropertyCommandFactory>("TextColor"),
        Row<CTextTextAlignPropertyCommandFactory>("TextTextAlign"),
        Row<CTextBoxMaxLengthPropertyCommandFactory>("TextBoxMaxLength"),
        Row<CImageStretchPropertyCommandFactory>("ImageStretch"),
        Row<CImageImageNamePropertyCommandFactory>("ImageImageName"),
        Row<CBackImageImageNamePropertyCommandFactory>("BackImageImageName"),
        Row<CGaugeValuePropertyCommandFactory>("GaugeValue"),
        Row<CGaugeMinValuePropertyCommandFactory>("GaugeMinValue"),
        Row<CGaugeMaxValuePropertyCommandFactory>("GaugeMaxValue"),
        Row<CGaugeStepPropertyCommandFactory>("GaugeStep"),
        Row<CGaugeOrientationPropertyCommandFactory>("GaugeOrientation"),
        Row<CSliderValuePropertyCommandFactory>("SliderValue"),
        Row<CSliderMinValuePropertyCommandFactory>("SliderMinValue"),
        Row<CSliderMaxValuePropertyCommandFactory>("SliderMaxValue"),
        Row<CSliderStepPropertyCommandFactory>("SliderStep"),
        Row<CSliderMinAbsoluteOffsetPropertyCommandFactory>("SliderMinAbsoluteOffset"),
        Row<CSliderMaxAbsoluteOffsetPropertyCommandFactory>("SliderMaxAbsoluteOffset"),
        Row<CSliderOrientationPropertyCommandFactory>("SliderOrientation"),
        Row<CScrollBarScrollStepPropertyCommandFactory>("ScrollBarScrollStep"),
        Row<CButtonCreationCommandFactory>("Button"),
        Row<CURLButtonCreationCommandFactory>("URLButton"),
        Row<CRadioButtonCreationCommandFactory>("RadioButton"),
        Row<CCheckBoxCreationCommandFactory>("CheckBox"),
        Row<CImageCreationCommandFactory>("Image"),
        Row<CBackImageCreationCommandFactory>("BackImage"),
        Row<CFormCreationCommandFactory>("Form"),
        Row<CLinkedFormCreationCommandFactory>("LinkedForm"),
        Row<CInputBoxCreationCommandFactory>("InputBox"),
        Row<CMessageBoxCreationCommandFactory>("MessageBox"),
        Row<CPopupFormCreationCommandFactory>("PopupForm"),
        Row<CTextCreationCommandFactory>("Text"),
        Row<CGaugeCreationCommandFactory>("Gauge"),
        Row<CFrameCreationCommandFactory>("Frame"),
        Row<CScrollableFrameCreationCommandFactory>("ScrollableFrame"),
        Row<CComponentCreationCommandFactory>("Component"),
        Row<CSkinDisplayCreationCommandFactory>("SkinDisplay"),
        Row<CSliderCreationCommandFactory>("Slider"),
        Row<CTextBoxCreationCommandFactory>("TextBox"),
        Row<CScrollBarCreationCommandFactory>("ScrollBar"),
        Row<CGenericCreationCommandFactory>("GenericCreationCommand"),
    };
    return s_Keywords;
}
} // namespace

CGuiCommandInterpreter::CGuiCommandInterpreter() = default;

CGuiCommandInterpreter::~CGuiCommandInterpreter() = default;

bool CGuiCommandInterpreter::Start()
{
    // The engine interpreter goes first: when it fails, no GUI factory has been allocated yet and
    // there is nothing to undo here.
    if (!CCommandInterpreter::Start())
        return false;
    for (const SKeyword& Keyword : Keywords())
        RegisterCommandFactory(Keyword.m_Make(Base::CCRCString(Keyword.m_pKeyword)));
    return true;
}

void CGuiCommandInterpreter::Stop()
{
    CCommandInterpreter::Stop();
}

CGuiCommand* CGuiCommandInterpreter::ParseCommand(const Base::CString& _strLine)
{
    // As the engine interpreter parses, keeping the command when its Parse
    // fails a check (an invalid file name) so that it is not lost.
    std::vector<Base::CString> Words;
    // The line "GaugeStep 0.25" becomes the words "GaugeStep" and "0.25"; the first selects the
    // factory, the second is the argument.
    _strLine.Split(Words, " ");
    Base::CCommandFactory* pFactory =
        Words.empty() ? nullptr : GetCommandFactory(Base::CCRCString(Words.front()));
    // A line without words ends here too, so front() is not called on an empty list further down.
    if (!pFactory)
    {
        Base::CLogger::GetInstance().Log("Command " + _strLine + " does not exist", Base::LogLevel::Warning,
                                         GetLogCategory());
        return nullptr;
    }
    // Held by a unique_ptr so that an exception from Parse does not leak the command; the release
    // at the end passes ownership to the caller.
    std::unique_ptr<Base::CCommand> pCommand(pFactory->Create(Base::CCRCString(Words.front())));
    if (!pCommand)
        return nullptr;
    // The registry is shared with the other interpreters, so a line may name a command that is not
    // a GUI command. The static_cast in the return statement relies on this test.
    if (!pCommand->IsKindOf(CGuiCommand::StaticTypeId()))
    {
        // A rejected command goes back to the factory that made it, before the check is reported.
        pFactory->Destroy(pCommand.release());
        Base::FailCheck("!_bAssertIfNULL || (_bAssertIfNULL && p)", "Bad cast, object type is not this one");
    }
    // Parse expects the arguments alone, without the keyword.
    Words.erase(Words.begin());
    pCommand->Parse(Words);
    // Deleted directly by whoever holds it.
    pCommand->SetFactory(nullptr);
    return static_cast<CGuiCommand*>(pCommand.release());
}

} // namespace GUI
