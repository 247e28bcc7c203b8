#pragma once

// The property commands: one line of an instruction set that sets one
// property of the current window (the window the creation walk made most
// recently).
//
// A line's words are joined back with single blanks (giving the text after
// the keyword exactly as written) and converted once, when the line is
// parsed, by the value kind of its keyword:
//
//   number      leading decimal number (C locale), else 0
//   unsigned    decimal, "-1" gives 4294967295, too large 4294967295, else 0
//   flag        true exactly when the upper-cased text is "TRUE"
//   pair        the first two words as numbers ("x y"; an empty word reads 0)
//   colour      the first four words as numbers ("r g b a")
//   alignment   "RightAligned", "Centered", "Justified", else LeftAligned
//   orientation "TopToBottom", "BottomToTop", "LeftToRight", "RightToLeft",
//               else LeftToRight
//   name        the CRC of the whole text (blanks included)
//   text        the whole text
//   file name   the file name of the whole text (an invalid one fails the
//               file name's check)
//
// A pair or colour with missing words reads them as 0 and logs a Warning.
// Running the command casts the current window to the class its keyword needs
// (a window of another class fails the check "Bad cast, object type is not
// this one") and calls one setter with the stored value.
//
// Each keyword has its command class, named after it (the keyword
// "WindowPosition" has CWindowPositionPropertyCommand and
// CWindowPositionPropertyCommandFactory); the classes differ only in their
// description (a struct naming the keyword, the value kind, the window class
// and the setter).

#include "ui/BackImage.h"
#include "ui/Component.h"
#include "ui/Gauge.h"
#include "ui/GuiCommand.h"
#include "ui/GuiCommandContext.h"
#include "ui/GuiLog.h"
#include "ui/Image.h"
#include "ui/Orientation.h"
#include "ui/ScrollBar.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/TextAlign.h"
#include "ui/TextBox.h"
#include "ui/TypedGuiCommandFactory.h"
#include "ui/Window.h"

#include "foundation/2DVector.h"
#include "foundation/Assert.h"
#include "foundation/Color.h"
#include "foundation/FileName.h"

#include <vector>

namespace GUI
{
// The value kinds: each reads its value from the text after the keyword.
namespace PropertyValue
{
struct SNumber
{
    using Type = float;
    static Type Read(const Base::CString& _strText, const char* _pKeyword);
};
struct SUnsigned
{
    using Type = uint32_t;
    static Type Read(const Base::CString& _strText, const char* _pKeyword);
};
struct SFlag
{
    using Type = bool;
    static Type Read(const Base::CString& _strText, const char* _pKeyword);
};
struct SPair
{
    using Type = Maths::CFloat2;
    static Type Read(const Base::CString& _strText, const char* _pKeyword);
};
struct SColor
{
    using Type = Maths::CColor;
    static Type Read(const Base::CString& _strText, const char* _pKeyword);
};
struct SAlignment
{
    using Type = uint32_t;
    static Type Read(const Base::CString& _strText, const char* _pKeyword);
};
struct SOrientation
{
    using Type = uint32_t;
    static Type Read(const Base::CString& _strText, const char* _pKeyword);
};
struct SName
{
    using Type = Base::CCRCString;
    static Type Read(const Base::CString& _strText, const char* _pKeyword);
};
struct SText
{
    using Type = Base::CString;
    static Type Read(const Base::CString& _strText, const char* _pKeyword);
};
struct SFileName
{
    using Type = Base::CFileName;
    static Type Read(const Base::CString& _strText, const char* _pKeyword);
};
} // namespace PropertyValue

// TProperty describes one keyword:
//   static constexpr const char* Keyword;
//   using Value = <a kind of PropertyValue>;
//   using Window = <the window class it needs>;
//   static void Apply(Window&, const Value::Type&);
template <class TProperty> class CTypedPropertyCommand : public CGuiCommand
{
    ZK_DECLARE_TYPE(CTypedPropertyCommand, CGuiCommand)

    using Value = typename TProperty::Value::Type;
    using Window = typename TProperty::Window;

    explicit CTypedPropertyCommand(const Base::CCRCString& _Keyword) : CGuiCommand(_Keyword), m_Value() {}
    ~CTypedPropertyCommand() override = default;

    bool Parse(const std::vector<Base::CString>& _Words) override
    {
        Base::CString strText;
        for (size_t i = 0; i < _Words.size(); ++i)
        {
            if (i > 0)
                strText += ' ';
            strText += _Words[i];
        }
        m_Value = TProperty::Value::Read(strText, TProperty::Keyword);
        return true;
    }
    void OnExecuted() override {}
    bool Execute() override { return false; }
    void Undo() override {}

    using CGuiCommand::Execute;
    bool Execute(CGuiCommandContext& _Context) override
    {
        Window* pWindow = Base::DynamicCast<Window>(_Context.GetCurrentWindow(), true);
        if (!pWindow)
        {
            LogGui(Base::CString("The property line ") + TProperty::Keyword + " has no window to act on",
                   Base::LogLevel::Warning);
            return false;
        }
        TProperty::Apply(*pWindow, m_Value);
        return true;
    }
    bool IsPropertyCommand() const override { return true; }

    const Value& GetValue() const { return m_Value; }

private:
    Value m_Value;
};

namespace Property
{
#define ZK_GUI_PROPERTY(Name, ValueKind, WindowClass, Call)                                                  \
    struct S##Name                                                                                           \
    {                                                                                                        \
        static constexpr const char* Keyword = #Name;                                                        \
        using Value = PropertyValue::ValueKind;                                                              \
        using Window = WindowClass;                                                                          \
        static void Apply(Window& _Window, const Value::Type& _Value) { Call; }                              \
    };

ZK_GUI_PROPERTY(WindowPosition, SPair, CWindow, _Window.SetPosition(_Value))
ZK_GUI_PROPERTY(WindowSize, SPair, CWindow, _Window.SetSize(Maths::CSize2f(_Value.x, _Value.y)))
ZK_GUI_PROPERTY(WindowAbsolutePosition, SPair, CWindow, _Window.SetAbsolutePosition(_Value))
ZK_GUI_PROPERTY(WindowAbsoluteSize, SPair, CWindow,
                _Window.SetAbsoluteSize(Maths::CSize2f(_Value.x, _Value.y)))
ZK_GUI_PROPERTY(WindowAbsoluteHeight, SNumber, CWindow, _Window.SetAbsoluteHeight(_Value))
ZK_GUI_PROPERTY(WindowAbsoluteWidth, SNumber, CWindow, _Window.SetAbsoluteWidth(_Value))
ZK_GUI_PROPERTY(WindowVisible, SFlag, CWindow, _Window.SetVisible(_Value))
ZK_GUI_PROPERTY(WindowName, SName, CWindow, _Window.SetName(_Value))
ZK_GUI_PROPERTY(WindowStyleClassName, SName, CWindow, _Window.SetStyleClassName(_Value))
ZK_GUI_PROPERTY(WindowResizeWithParent, SFlag, CWindow, _Window.SetResizeWithParent(_Value))
ZK_GUI_PROPERTY(ComponentText, SText, CComponent, static_cast<IHasText&>(_Window).SetText(_Value))
ZK_GUI_PROPERTY(TextText, SText, CText, _Window.SetText(_Value))
ZK_GUI_PROPERTY(TextColor, SColor, CText, _Window.SetColor(_Value))
ZK_GUI_PROPERTY(TextTextAlign, SAlignment, CText, _Window.SetTextAlign(_Value))
ZK_GUI_PROPERTY(TextBoxMaxLength, SUnsigned, CTextBox, _Window.SetMaxLength(_Value))
ZK_GUI_PROPERTY(ImageStretch, SFlag, CImage, _Window.SetStretch(_Value))
ZK_GUI_PROPERTY(ImageImageName, SFileName, CImage, _Window.SetImageName(_Value))
ZK_GUI_PROPERTY(BackImageImageName, SFileName, CBackImage, _Window.SetImageName(_Value))
ZK_GUI_PROPERTY(GaugeValue, SNumber, CGauge, _Window.SetValue(_Value))
ZK_GUI_PROPERTY(GaugeMinValue, SNumber, CGauge, _Window.SetMinValue(_Value))
ZK_GUI_PROPERTY(GaugeMaxValue, SNumber, CGauge, _Window.SetMaxValue(_Value))
ZK_GUI_PROPERTY(GaugeStep, SNumber, CGauge, _Window.SetStep(_Value))
ZK_GUI_PROPERTY(GaugeOrientation, SOrientation, CGauge, _Window.SetOrientation(_Value))
ZK_GUI_PROPERTY(SliderValue, SNumber, CSlider, _Window.SetValue(_Value))
ZK_GUI_PROPERTY(SliderMinValue, SNumber, CSlider, _Window.SetMinValue(_Value))
ZK_GUI_PROPERTY(SliderMaxValue, SNumber, CSlider, _Window.SetMaxValue(_Value))
ZK_GUI_PROPERTY(SliderStep, SNumber, CSlider, _Window.SetStep(_Value))
ZK_GUI_PROPERTY(SliderMinAbsoluteOffset, SNumber, CSlider, _Window.SetMinAbsoluteOffset(_Value))
ZK_GUI_PROPERTY(SliderMaxAbsoluteOffset, SNumber, CSlider, _Window.SetMaxAbsoluteOffset(_Value))
ZK_GUI_PROPERTY(SliderOrientation, SOrientation, CSlider, _Window.SetOrientation(_Value))
ZK_GUI_PROPERTY(ScrollBarScrollStep, SNumber, CScrollBar, _Window.SetScrollStep(_Value))

#undef ZK_GUI_PROPERTY
} // namespace Property

#define ZK_GUI_PROPERTY_COMMAND(Name)                                                                        \
    using C##Name##PropertyCommand = CTypedPropertyCommand<Property::S##Name>;                               \
    using C##Name##PropertyCommandFactory = CTypedGuiCommandFactory<C##Name##PropertyCommand>;

ZK_GUI_PROPERTY_COMMAND(WindowPosition)
ZK_GUI_PROPERTY_COMMAND(WindowSize)
ZK_GUI_PROPERTY_COMMAND(WindowAbsolutePosition)
ZK_GUI_PROPERTY_COMMAND(WindowAbsoluteSize)
ZK_GUI_PROPERTY_COMMAND(WindowAbsoluteHeight)
ZK_GUI_PROPERTY_COMMAND(WindowAbsoluteWidth)
ZK_GUI_PROPERTY_COMMAND(WindowVisible)
ZK_GUI_PROPERTY_COMMAND(WindowName)
ZK_GUI_PROPERTY_COMMAND(WindowStyleClassName)
ZK_GUI_PROPERTY_COMMAND(WindowResizeWithParent)
ZK_GUI_PROPERTY_COMMAND(ComponentText)
ZK_GUI_PROPERTY_COMMAND(TextText)
ZK_GUI_PROPERTY_COMMAND(TextColor)
ZK_GUI_PROPERTY_COMMAND(TextTextAlign)
ZK_GUI_PROPERTY_COMMAND(TextBoxMaxLength)
ZK_GUI_PROPERTY_COMMAND(ImageStretch)
ZK_GUI_PROPERTY_COMMAND(ImageImageName)
ZK_GUI_PROPERTY_COMMAND(BackImageImageName)
ZK_GUI_PROPERTY_COMMAND(GaugeValue)
ZK_GUI_PROPERTY_COMMAND(GaugeMinValue)
ZK_GUI_PROPERTY_COMMAND(GaugeMaxValue)
ZK_GUI_PROPERTY_COMMAND(GaugeStep)
ZK_GUI_PROPERTY_COMMAND(GaugeOrientation)
ZK_GUI_PROPERTY_COMMAND(SliderValue)
ZK_GUI_PROPERTY_COMMAND(SliderMinValue)
ZK_GUI_PROPERTY_COMMAND(SliderMaxValue)
ZK_GUI_PROPERTY_COMMAND(SliderStep)
ZK_GUI_PROPERTY_COMMAND(SliderMinAbsoluteOffset)
ZK_GUI_PROPERTY_COMMAND(SliderMaxAbsoluteOffset)
ZK_GUI_PROPERTY_COMMAND(SliderOrientation)
ZK_GUI_PROPERTY_COMMAND(ScrollBarScrollStep)

#undef ZK_GUI_PROPERTY_COMMAND
} // namespace GUI
