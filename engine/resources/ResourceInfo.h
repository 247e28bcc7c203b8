#pragma once

// Engine::CResourceInfo: the registration record of one file extension in the
// loader or saver registry (ResourceLoaderManager.h, ResourceSaverManager.h).
// It holds the values written into the header of such files and owns the loader
// and the saver that serve the extension (either may be null).

#include "foundation/String.h"
#include "foundation/Uncopyable.h"

namespace Engine
{
class CResourceLoader;
class CResourceSaver;

namespace ResourceEncoding
{
enum Type : int
{
    Text = 0,
    Binary = 1
};
}

class CResourceInfo : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CResourceInfo, Base::IUncopyable)

    // Takes ownership of the loader and the saver.
    CResourceInfo(int _iEncoding, const Base::CString& _strFormat, const Base::CString& _strTypeName,
                  int _iVersion, bool _bHasHeader, CResourceLoader* _pLoader, CResourceSaver* _pSaver);
    // Deletes the loader and the saver.
    ~CResourceInfo() override;

    bool HasHeader() const { return m_bHasHeader; }
    bool IsBinary() const { return m_iEncoding == ResourceEncoding::Binary; }

    // Family written into the header's format field ("tvk", "pvk", or empty for
    // files without header).
    Base::CString m_strFormat;
    // Written into the header's type field ("material", "masterfile", ...).
    Base::CString m_strTypeName;
    // The header's minor version (the major version is 1).
    int m_iVersion;
    // 0 text ('A'), 1 binary ('B').
    int m_iEncoding;
    CResourceLoader* m_pLoader;
    CResourceSaver* m_pSaver;
    // Files of this extension begin with the resource header.
    bool m_bHasHeader;
};
} // namespace Engine
