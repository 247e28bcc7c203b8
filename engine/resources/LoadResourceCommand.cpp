#include "engine/resources/LoadResourceCommand.h"

#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceLoaderManager.h"
#include "engine/resources/ResourceLog.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/DirName.h"
#include "foundation/Extension.h"
#include "foundation/FileSystem.h"

#include <algorithm>

namespace Engine
{
namespace
{
// Whether CFileName accepts the text, decided without building one (an invalid
// name fails the file name's check, which would stop the program).
bool IsValidFileNameText(const Base::CString& _strPath)
{
    if (_strPath.IsEmpty())
        return false;
    Base::CString strSlashed(_strPath);
    std::replace(strSlashed.begin(), strSlashed.end(), '/', '\\');
    const std::string::size_type uSeparator = strSlashed.rfind('\\');
    const std::string::size_type uNameStart = uSeparator == std::string::npos ? 0 : uSeparator + 1;
    if (!Base::CDirName::IsValidText(Base::CString(strSlashed.substr(0, uNameStart))))
        return false;
    const std::string::size_type uDot = _strPath.rfind('.');
    if (uDot == std::string::npos || uDot < uNameStart)
        return false;
    if (!Base::CExtension::IsValidText(Base::CString(_strPath.substr(uDot + 1))))
        return false;
    const Base::CString strName(_strPath.substr(uNameStart, uDot - uNameStart));
    return !strName.IsEmpty() && !strName.ContainsAny("?%*|\"<>.\\:");
}
} // namespace

bool CLoadResourceCommand::Parse(const std::vector<Base::CString>& _Arguments)
{
    m_FileName = Base::CFileName();
    m_bPathRejected = false;
    m_strRejectedPath.Clear();
    if (_Arguments.empty() || _Arguments.front().IsEmpty())
        return false;
    if (!IsValidFileNameText(_Arguments.front()))
    {
        m_bPathRejected = true;
        m_strRejectedPath = _Arguments.front();
        return false;
    }
    m_FileName = Base::CFileName(_Arguments.front());
    return true;
}

bool CLoadResourceCommand::Execute()
{
    if (m_bPathRejected)
    {
        LogResource("LoadResource: \"" + m_strRejectedPath + "\" is not a valid file name",
                    Base::LogLevel::Error);
        return false;
    }
    if (!m_FileName.IsValid())
    {
        LogResource("LoadResource: no file name given", Base::LogLevel::Error);
        return false;
    }
    const Base::CString strPath = m_FileName.GetFullFileName();
    CResourceManager* pManager = CResourceManager::GetInstance();
    const CResourceInfo* pInfo = pManager && pManager->GetLoaderManager()
                                     ? pManager->GetLoaderManager()->GetResourceInfo(m_FileName)
                                     : nullptr;
    if (!pInfo || !pInfo->m_pLoader)
    {
        LogResource("LoadResource: no loader found for file " + strPath, Base::LogLevel::Error);
        return false;
    }
    if (Base::GetFileSystem().GetFile(m_FileName).GetFileName().GetFileNameNoExt().IsEmpty())
    {
        LogResource("LoadResource: file " + strPath + " does not exist", Base::LogLevel::Error);
        return false;
    }
    m_Handle = pManager->LoadResource(m_FileName);
    return m_Handle.IsValid();
}

void CLoadResourceCommand::Undo()
{
    m_Handle.Release();
}
} // namespace Engine
