/*
 * Owns a singly linked list of state classes, chained through their own next pointers, and
 * searches it for the look that fits a window's state bits.
 */
#include "ui/StyleClass.h"

#include "ui/StyleStateClass.h"

namespace GUI
{
CStyleClass::CStyleClass(const Base::CCRCString& _Name) : m_Name(_Name) {}

CStyleClass::~CStyleClass()
{
    while (m_pFirstStateClass)
    {
        // Read before the delete, which destroys the pointer.
        CStyleStateClass* pNext = m_pFirstStateClass->m_pNext;
        delete m_pFirstStateClass;
        m_pFirstStateClass = pNext;
    }
}

void CStyleClass::AddStateClass(CStyleStateClass* _pStateClass)
{
    if (!_pStateClass)
        return;
    // This overwrites the link, so the state class must not already be in a list.
    _pStateClass->m_pNext = m_pFirstStateClass;
    _pStateClass->m_pOwner = this;
    m_pFirstStateClass = _pStateClass;
}

const CStyleClass* CStyleClass::FindStateClass(uint32_t _uState) const
{
    if (_uState == 0 || !m_pFirstStateClass)
        return this;
    const CStyleStateClass* pCandidate = nullptr;
    bool bPartial = false;
    for (const CStyleStateClass* pState = m_pFirstStateClass; pState; pState = pState->GetNext())
    {
        const uint32_t uBits = pState->GetStates();
        if (uBits == _uState)
            return pState;
        // For state 3, a list of 1 and then 7 first takes 1 as a partial match, then 7, which
        // holds both bits.
        if ((!pCandidate || bPartial) && (uBits & _uState) == _uState)
        {
            pCandidate = pState;
        }
        else if (!pCandidate && (uBits & _uState) != 0)
        {
            pCandidate = pState;
            bPartial = true;
        }
    }
    return pCandidate ? static_cast<const CStyleClass*>(pCandidate) : this;
}
} // namespace GUI
