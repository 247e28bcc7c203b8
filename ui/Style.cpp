/*
 * Keeps style classes in a map that owns them, keyed by name, beside the handle of the instruction
 * file, and holds the one default style handle.
 */
#include "ui/Style.h"

#include "ui/ComponentCreationInstructionSet.h"
#include "ui/StyleClass.h"

namespace GUI
{
CStyle::CStyle() = default;

CStyle::~CStyle()
{
    for (auto& entry : m_Classes)
        delete entry.second;
    m_Classes.clear();
    m_CreationInstructions.Release();
}

void CStyle::SetCreationInstructionSet(
    const Engine::CTypedResourceHandle<CComponentCreationInstructionSet>& _Set)
{
    m_CreationInstructions = _Set;
}

CStyleClass* CStyle::FindClass(const Base::CCRCString& _Name) const
{
    const auto it = m_Classes.find(_Name);
    return it != m_Classes.end() ? it->second : nullptr;
}

void CStyle::AddClass(CStyleClass* _pClass)
{
    if (!_pClass)
        return;
    CStyleClass*& pEntry = m_Classes[_pClass->GetName()];
    // Adding the object already stored must not delete it. For a new name the entry is null, which
    // delete accepts.
    if (pEntry != _pClass)
        delete pEntry;
    pEntry = _pClass;
}

void CStyle::RemoveClass(CStyleClass* _pClass)
{
    // Only the map's pointer goes, so the destructor no longer reaches that class.
    if (_pClass)
        m_Classes.erase(_pClass->GetName());
}

Engine::CTypedResourceHandle<CStyle>& GetDefaultStyle()
{
    static Engine::CTypedResourceHandle<CStyle> s_DefaultStyle;
    return s_DefaultStyle;
}
} // namespace GUI
