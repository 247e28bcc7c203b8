/*
 * Turns a typed path into a loaded resource in two stages: Parse records the path or its refusal,
 * and Execute reports failures and loads. Parse logs nothing itself, so a refused path is kept for
 * the later message. The command holds the loaded handle until Undo releases it or another load
 * replaces it.
 */
#include "engine/resources/LoadResourceCommand.h"

#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceLoaderManager.h"
#include "engine/resources/ResourceLog.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/FileSystem.h"


namespace Engine
{
bool CLoadResourceCommand::Parse(const std::vector<Base::CString>& _Arguments)
{
    // Clears what an earlier Parse left, so that Execute cannot act on an old path or refusal.
    m_FileName = Base::CFileName();
    m_bPathRejected = false;
    m_strRejectedPath.Clear();
    if (_Arguments.empty() || _Arguments.front().IsEmpty())
        return false;
    if (!Base::CFileName::IsValidText(_Arguments.front()))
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
    // A missing manager or loader manager gives null here and ends in the same message as a file
    // without loader.
    const CResourceInfo* pInfo = pManager && pManager->GetLoaderManager()
                                     ? pManager->GetLoaderManager()->GetResourceInfo(m_FileName)
                                     : nullptr;
    if (!pInfo || !pInfo->m_pLoader)
    {
        LogResource("LoadResource: no loader found for file " + strPath, Base::LogLevel::Error);
        return false;
    }
    // A file that is not found is recognised by the empty base name of the returned file.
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
