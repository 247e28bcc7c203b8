#pragma once

// GUI::CStyleStateClass: the look of a style class for chosen window state
// bits. It carries the name of its class and inherits nothing from it: every
// property that its own entry does not name keeps the default of CStyleClass.

#include "ui/StyleClass.h"

namespace GUI
{
class CStyleStateClass : public CStyleClass
{
    ZK_DECLARE_TYPE(CStyleStateClass, CStyleClass)

    CStyleStateClass(const Base::CCRCString& _Name, uint32_t _uStates)
        : CStyleClass(_Name), m_uStates(_uStates)
    {
    }
    ~CStyleStateClass() override = default;

    uint32_t GetStates() const { return m_uStates; }
    CStyleStateClass* GetNext() const { return m_pNext; }
    CStyleClass* GetOwner() const { return m_pOwner; }

private:
    friend class CStyleClass;

    uint32_t m_uStates = 0;
    CStyleStateClass* m_pNext = nullptr;
    CStyleClass* m_pOwner = nullptr;
};
} // namespace GUI
