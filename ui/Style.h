#pragma once

// GUI::CStyle: a style, the resource that a style sheet fills: named style
// classes (CStyleClass) looked up by the CRC of their name, and the handle of
// the component creation instruction file that goes with the sheet (its sets
// stay registered while the style holds it).
//
// GetDefaultStyle is the process-wide default style handle: the style most
// recently applied by the GUI manager. Every new window starts with a copy of
// it, and a window falls back on it when its own style lacks a class. It is
// released by CDefaultStyleManager's destructor, before the resource manager
// goes.

#include "engine/resources/Resource.h"
#include "engine/resources/ResourceHandle.h"
#include "foundation/CRCString.h"

#include <map>

namespace GUI
{
class CComponentCreationInstructionSet;
class CStyleClass;

class CStyle : public Engine::IResource
{
    ZK_DECLARE_TYPE(CStyle, Engine::IResource)

    CStyle();
    // Deletes every class, then releases the instruction file.
    ~CStyle() override;

    // The class of that name, or null.
    CStyleClass* FindClass(const Base::CCRCString& _Name) const;
    // Stores the class (taking ownership) under its own name; a class already
    // stored under that name is deleted and replaced.
    void AddClass(CStyleClass* _pClass);
    // Erases the entry of the class's name (the class is not deleted).
    void RemoveClass(CStyleClass* _pClass);
    size_t GetClassCount() const { return m_Classes.size(); }

    void
    SetCreationInstructionSet(const Engine::CTypedResourceHandle<CComponentCreationInstructionSet>& _Set);
    const Engine::CTypedResourceHandle<CComponentCreationInstructionSet>& GetCreationInstructionSet() const
    {
        return m_CreationInstructions;
    }

    const Base::CCRCString& GetStyleName() const { return m_Name; }
    void SetStyleName(const Base::CCRCString& _Name) { m_Name = _Name; }

private:
    Base::CCRCString m_Name;
    std::map<Base::CCRCString, CStyleClass*> m_Classes;
    Engine::CTypedResourceHandle<CComponentCreationInstructionSet> m_CreationInstructions;
};

// The process-wide default style handle (invalid until a style is applied).
Engine::CTypedResourceHandle<CStyle>& GetDefaultStyle();
} // namespace GUI
