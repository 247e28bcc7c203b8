/*
 * Fills a script project from a text tree: it first gives the resource the name found in the tree,
 * then loads each listed script through the resource manager and appends it. CreateHandle supplies
 * the project resource that Load expects in its handle.
 */
#include "engine/resources/ScriptProjectLoader.h"

#include "engine/resources/ResourceManager.h"
#include "engine/resources/ScriptProject.h"
#include "engine/resources/TvkDocument.h"

namespace Engine
{
void CScriptProjectLoader::Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t /*_uSize*/)
{
    CTypedResourceHandle<CScriptProject> project(_Handle);
    CTvkDocument document;
    document.Read(_Reader);
    const CTvkNode* pRoot = document.GetRoot();

    // Without "Name" the project keeps its path name rather than taking the empty key.
    if (const CTvkNode* pName = pRoot->FindNode("Name"); pName && !pName->GetValue().IsEmpty())
        GetResourceManager().RenameResource(project, pName->GetValue());

    // FindNode searches all descendants, so the first "Files" in document order counts even when
    // nested; without one, no script is added.
    if (const CTvkNode* pFiles = pRoot->FindNode("Files"))
    {
        for (const CTvkNode* pFile = pFiles->GetFirstChild(); pFile; pFile = pFile->GetNextSibling())
        {
            const Base::CFileName fileName = pFile->GetValueString();
            project->AddScript(CTypedResourceHandle<CSourceScript>(GetResourceManager().LoadResource(fileName)));
        }
    }
}

CResourceHandle CScriptProjectLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CScriptProject>(_strName);
}
} // namespace Engine
