/*
 * Keeps a program's parameters in a map by name and counts their users. GetParameter takes a
 * reference and makes the parameter on first use, ReleaseParameter gives one back, and
 * FindParameter only looks. Shutdown drops one reference from each parameter, and the destructor
 * deletes what is left, whatever its count.
 */
#include "engine/render/ShaderProgram.h"

#include "foundation/Assert.h"

namespace Engine
{
CShaderProgram::CShaderProgram(const Base::CString& _strName, const Base::CString& _strEntryPoint)
    : CProgram(_strName, _strEntryPoint)
{
}

CShaderProgram::~CShaderProgram()
{
    for (auto& entry : m_Parameters)
        delete entry.second;
}

void CShaderProgram::Shutdown()
{
    for (auto it = m_Parameters.begin(); it != m_Parameters.end();)
    {
        CShaderParameter* pParameter = it->second;
        pParameter->RemoveReference();
        // A parameter that someone still holds stays registered, so a later ReleaseParameter can
        // find and delete it. For example, after two GetParameter calls one reference is left
        // here.
        if (pParameter->IsReferenced())
        {
            ++it;
            continue;
        }
        delete pParameter;
        // erase returns the next entry, which keeps the loop valid after the removal.
        it = m_Parameters.erase(it);
    }
    m_Source.Release();
}

CShaderParameter* CShaderProgram::GetParameter(const Base::CString& _strName)
{
    const Base::CCRCString key(_strName);
    if (CShaderParameter* pParameter = FindParameter(key))
    {
        pParameter->AddReference();
        return pParameter;
    }
    CShaderParameter* pParameter = CreateParameter(_strName);
    ZK_CHECK(pParameter != nullptr, "The shader program made no parameter for " + _strName);
    // This is the caller's reference, to be returned with ReleaseParameter.
    pParameter->AddReference();
    m_Parameters[key] = pParameter;
    return pParameter;
}

CShaderParameter* CShaderProgram::FindParameter(const Base::CCRCString& _Name) const
{
    auto it = m_Parameters.find(_Name);
    return it == m_Parameters.end() ? nullptr : it->second;
}

void CShaderProgram::ReleaseParameter(CShaderParameter* _pParameter)
{
    if (!_pParameter)
        return;
    _pParameter->RemoveReference();
    if (_pParameter->IsReferenced())
        return;
    // The parameter does not know its name, so its entry is searched by pointer. The entry goes
    // before the delete, or the map would keep a dangling pointer.
    for (auto it = m_Parameters.begin(); it != m_Parameters.end(); ++it)
    {
        if (it->second == _pParameter)
        {
            m_Parameters.erase(it);
            break;
        }
    }
    delete _pParameter;
}
} // namespace Engine
