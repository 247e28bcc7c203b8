/*
 * Maps engine paths to names that exist on a case-sensitive file system. ResolveNativePath returns
 * the converted path at once when it exists; otherwise it rebuilds it component by component and
 * asks MatchInFolder for a missing one. MatchInFolder searches the listing that GetListing keeps
 * in a static map. All calls share that map without a lock, so they must come from one thread at a
 * time.
 */
#include "foundation/NativePath.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Base
{
namespace
{
bool Exists(const std::string& _strPath)
{
    struct stat info;
    // lstat does not follow links, so a link whose target is missing still counts as existing.
    return ::lstat(_strPath.c_str(), &info) == 0;
}

// Listings of folders, kept while the folder's modification time is unchanged.
struct SListing
{
    struct timespec m_Time;
    std::vector<std::string> m_Names;
};

const std::vector<std::string>* GetListing(const std::string& _strFolder)
{
    static std::map<std::string, SListing> s_Listings;

    const std::string strFolder = _strFolder.empty() ? std::string(".") : _strFolder;
    struct stat info;
    if (::stat(strFolder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    {
        // A folder that is gone loses its cached listing; null makes MatchInFolder keep the name
        // as given.
        s_Listings.erase(strFolder);
        return nullptr;
    }
    auto it = s_Listings.find(strFolder);
    if (it != s_Listings.end() && it->second.m_Time.tv_sec == info.st_mtim.tv_sec &&
        it->second.m_Time.tv_nsec == info.st_mtim.tv_nsec)
        return &it->second.m_Names;

    SListing listing;
    listing.m_Time = info.st_mtim;
    if (DIR* pDir = ::opendir(strFolder.c_str()))
    {
        while (const dirent* pEntry = ::readdir(pDir))
        {
            std::string strName = pEntry->d_name;
            if (strName != "." && strName != "..")
                listing.m_Names.push_back(std::move(strName));
        }
        ::closedir(pDir);
    }
    // readdir promises no order; sorting makes the choice between "A.txt" and "a.txt" repeatable.
    std::sort(listing.m_Names.begin(), listing.m_Names.end());
    SListing& stored = s_Listings[strFolder];
    stored = std::move(listing);
    // The pointer stays valid until this folder is read again or dropped; adding other folders to
    // a std::map does not move it.
    return &stored.m_Names;
}

// The entry of the folder whose name equals _strName without regard to case
// (ASCII letters), or the name itself when there is none.
std::string MatchInFolder(const std::string& _strFolder, const std::string& _strName)
{
    const std::vector<std::string>* pNames = GetListing(_strFolder);
    if (!pNames)
        return _strName;
    for (const std::string& strEntry : *pNames)
    {
        if (strEntry.size() == _strName.size() && ::strcasecmp(strEntry.c_str(), _strName.c_str()) == 0)
            return strEntry;
    }
    return _strName;
}
} // namespace

CString ToNativePath(const CString& _strPath)
{
    CString strResult(_strPath);
    std::replace(strResult.begin(), strResult.end(), '\\', '/');
    return strResult;
}

CString ResolveNativePath(const CString& _strPath)
{
    CString strNative = ToNativePath(_strPath);
    if (strNative.empty() || Exists(strNative))
        return strNative;

    // Walk the components; the prefix built so far is the folder of the next one.
    std::string strResolved;
    size_t uStart = 0;
    if (strNative[0] == '/')
    {
        strResolved = "/";
        uStart = 1;
    }
    // Once a component is missing, nothing below it can exist, so the rest is copied without
    // look-ups.
    bool bFolderExists = true;
    while (uStart <= strNative.size())
    {
        size_t uEnd = strNative.find('/', uStart);
        if (uEnd == std::string::npos)
            uEnd = strNative.size();
        std::string strComponent = strNative.substr(uStart, uEnd - uStart);
        const bool bLast = uEnd == strNative.size();

        // Empty components, "." and ".." are copied as they stand and leave bFolderExists
        // unchanged.
        if (!strComponent.empty() && strComponent != "." && strComponent != "..")
        {
            std::string strCandidate = strResolved + strComponent;
            if (bFolderExists && !Exists(strCandidate))
            {
                std::string strFolder = strResolved.empty() ? std::string(".") : strResolved;
                // If only "data/img.png" exists, "Data/Img.png" becomes "data/" in the first pass
                // and "data/img.png" in the second.
                strComponent = MatchInFolder(strFolder, strComponent);
                strCandidate = strResolved + strComponent;
            }
            bFolderExists = bFolderExists && Exists(strCandidate);
        }
        strResolved += strComponent;
        if (!bLast)
            strResolved += '/';
        uStart = uEnd + 1;
    }
    return CString(strResolved);
}
} // namespace Base
