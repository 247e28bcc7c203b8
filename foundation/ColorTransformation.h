#pragma once

// Base::CColorTransformation: a per-channel multiply and add applied to an RGBA
// colour, each result clamped to [0, 1]. A new transformation multiplies by
// (1, 1, 1, 1) and adds (0, 0, 0, 0), so it leaves colours unchanged.
//
// Text form: the add colour, ";", the multiply colour, each as four "%f"
// numbers separated by blanks ("0.000000 0.000000 0.000000 0.000000;1.000000 ...").

#include "foundation/Color.h"
#include "foundation/String.h"
#include "foundation/TypeId.h"

namespace Base
{
class CColorTransformation
{
    ZK_DECLARE_ROOT_TYPE(CColorTransformation)

    CColorTransformation() = default;
    virtual ~CColorTransformation() = default;

    void SetAddColor(const Maths::CColor& _Color) { m_AddColor = _Color; }
    void SetMultiplyColor(const Maths::CColor& _Color) { m_MultiplyColor = _Color; }
    const Maths::CColor& GetAddColor() const { return m_AddColor; }
    const Maths::CColor& GetMultiplyColor() const { return m_MultiplyColor; }

    // Each channel: multiply x colour + add, cut to at most 1, then to at least 0.
    Maths::CColor Apply(const Maths::CColor& _Color) const;

    // Reads the text form back. A text without ";" is malformed: the
    // transformation is left unchanged and the result is false. Missing numbers
    // within a colour read as 0.
    bool Parse(const CString& _strText);

private:
    Maths::CColor m_AddColor{0.0f, 0.0f, 0.0f, 0.0f};
    Maths::CColor m_MultiplyColor{1.0f, 1.0f, 1.0f, 1.0f};
};

// The add colour's text, ";", the multiply colour's text.
CString ConvertToString(const CColorTransformation& _Transformation);
} // namespace Base
