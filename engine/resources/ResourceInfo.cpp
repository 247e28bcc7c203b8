/*
 * Stores the values of a registration record and deletes the loader and saver it owns.
 */
#include "engine/resources/ResourceInfo.h"

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceSaver.h"

namespace Engine
{
CResourceInfo::CResourceInfo(int _iEncoding, const Base::CString& _strFormat,
                             const Base::CString& _strTypeName, int _iVersion, bool _bHasHeader,
                             CResourceLoader* _pLoader, CResourceSaver* _pSaver)
    : m_strFormat(_strFormat), m_strTypeName(_strTypeName), m_iVersion(_iVersion), m_iEncoding(_iEncoding),
      m_pLoader(_pLoader), m_pSaver(_pSaver), m_bHasHeader(_bHasHeader)
{
}

// Defined here because the header only forward-declares both classes, and delete needs their full
// types; a null pointer is harmless.
CResourceInfo::~CResourceInfo()
{
    delete m_pLoader;
    delete m_pSaver;
}
} // namespace Engine
