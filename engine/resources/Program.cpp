/*
 * Holds a program's name and entry point, and reports a changed entry point to the derived class
 * through a hook.
 */
#include "engine/resources/Program.h"

namespace Engine
{
CProgram::CProgram(const Base::CString& _strName, const Base::CString& _strEntryPoint)
    : m_strName(_strName), m_strEntryPoint(_strEntryPoint)
{
}

const Base::CString& CProgram::GetDefaultEntryPoint()
{
    static const Base::CString s_strMain("main");
    return s_strMain;
}

const Base::CString& CProgram::GetEntryPoint() const
{
    return m_strEntryPoint.IsEmpty() ? GetDefaultEntryPoint() : m_strEntryPoint;
}

void CProgram::SetEntryPoint(const Base::CString& _strEntryPoint)
{
    if (_strEntryPoint == GetEntryPoint())
        return;
    // This must be a copy: GetEntryPoint may return a reference to m_strEntryPoint, which the next
    // line overwrites.
    const Base::CString strOld = GetEntryPoint();
    m_strEntryPoint = _strEntryPoint;
    OnEntryPointChanged(strOld, _strEntryPoint);
}
} // namespace Engine
