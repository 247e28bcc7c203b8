/*
 * Answers lookups by id and by name over two data resources, the parameters and the paths. Lookups
 * by id go through one shared check that fails with a descriptive message, while lookups by name
 * scan the loaded entries and fall back to a default. Data that is not loaded counts as zero
 * entries, so a scan by name then finds nothing and takes the fallback.
 */
#include "game/GameParamsManager.h"

#include "foundation/Assert.h"
#include "foundation/Conversions.h"
#include "foundation/Logger.h"

namespace Game
{
namespace
{
// The data when it is loaded and holds the id; otherwise a failed check naming the id.
template <class TData>
TData& CheckedData(const Engine::CTypedResourceHandle<TData>& _Data, uint32_t _uId, const char* _pWhat)
{
    TData* pData = _Data.Get();
    // The order of the tests matters: the pointer is tested before it is used, and the count is
    // read only from loaded data. With 3 entries, ids 0 to 2 pass; id 3 fails with "No game
    // parameter of id 3 (3 entries)" when the caller passes "game parameter".
    const bool bFound = pData && pData->IsLoaded() && _uId < pData->GetCount();
    ZK_CHECK_AS(bFound, "_uId < GetCount()",
                Base::CString("No ") + _pWhat + " of id " + Base::ConvertToString(_uId) +
                    (pData && pData->IsLoaded() ? Base::CString(" (") + Base::ConvertToString(pData->GetCount()) +
                                                      " entries)"
                                                : Base::CString(" (the data is not loaded)")));
    return *pData;
}

template <class TData> uint32_t LoadedCount(const Engine::CTypedResourceHandle<TData>& _Data)
{
    const TData* pData = _Data.Get();
    return pData && pData->IsLoaded() ? pData->GetCount() : 0;
}
} // namespace

uint32_t CGameParamsManager::GetCount() const
{
    return LoadedCount(m_Data);
}

CGameParamsData& CGameParamsManager::Entry(uint32_t _uId) const
{
    return CheckedData(m_Data, _uId, "game parameter");
}

float CGameParamsManager::GetParam(uint32_t _uId) const
{
    // The id serves twice: Entry checks it, then GetValue indexes with it unchecked.
    return Entry(_uId).GetValue(_uId);
}

float CGameParamsManager::GetParamByName(const Base::CString& _strName) const
{
    // A count above zero also proves that the handle holds loaded data, so the loop can
    // dereference m_Data without a test of its own.
    const uint32_t uCount = GetCount();
    for (uint32_t i = 0; i < uCount; ++i)
    {
        if (m_Data->GetName(i) == _strName)
            return m_Data->GetValue(i);
    }
    return 1.0f;
}

void CGameParamsManager::SetParam(uint32_t _uId, float _fValue)
{
    // Writes into the data resource itself, so whoever else holds that resource reads the new
    // value.
    Entry(_uId).SetValue(_uId, _fValue);
}

void CGameParamsManager::AddParam(const Base::CString& _strName, float _fValue)
{
    // Only the handle is tested, not whether the data has loaded. The new entry goes to the end,
    // so with 3 entries present it gets id 3 and the existing ids keep their meaning.
    ZK_CHECK(m_Data.IsValid(), "No game parameter data to add to");
    m_Data->Add(_strName, _fValue);
}

uint32_t CGameResourcePathManager::GetCount() const
{
    return LoadedCount(m_Data);
}

const Base::CFileName& CGameResourcePathManager::GetPath(uint32_t _uId) const
{
    return CheckedData(m_Data, _uId, "game resource path").GetPath(_uId);
}

const Base::CFileName& CGameResourcePathManager::GetPathByName(const Base::CString& _strName) const
{
    const uint32_t uCount = GetCount();
    for (uint32_t i = 0; i < uCount; ++i)
    {
        if (m_Data->GetName(i) == _strName)
            return m_Data->GetPath(i);
    }
    Base::CLogger::GetInstance().Log("No game resource path named " + _strName, Base::LogLevel::Warning);
    // Static because the method returns a reference, which must outlive the call.
    static const Base::CFileName s_Empty;
    return s_Empty;
}

void CGameResourcePathManager::AddPath(const Base::CString& _strName, const Base::CFileName& _Path)
{
    ZK_CHECK(m_Data.IsValid(), "No game resource path data to add to");
    m_Data->Add(_strName, _Path);
}
} // namespace Game
