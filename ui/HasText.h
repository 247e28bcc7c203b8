#pragma once

// GUI::IHasText: the face of a window that shows a caption through a text
// child (a GUI::CText).

#include "foundation/String.h"
#include "foundation/TypeId.h"

namespace GUI
{
class CText;

class IHasText
{
    ZK_DECLARE_ROOT_TYPE(IHasText)

    virtual ~IHasText() = default;
    virtual void SetText(const Base::CString& _strText) = 0;
    // The text shown; the reference stays valid until the text changes.
    virtual const Base::CString& GetText() const = 0;
    virtual CText* GetTextComponent() const = 0;
};
} // namespace GUI
