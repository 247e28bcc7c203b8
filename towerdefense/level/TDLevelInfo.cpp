/*
 * Forwards the level step's getters to its level data, with an empty name, an empty text or 0 as
 * the answer while the data handle is not valid. The handle is tested at each call, so a later
 * call can give the real value.
 */
#include "towerdefense/level/TDLevelInfo.h"

namespace TD
{
namespace
{
// The getters return references, so the fallback has to outlive the call: one static object, made
// on first use.
const Base::CFileName& EmptyFileName()
{
    static const Base::CFileName s_Empty;
    return s_Empty;
}

const Base::CString& EmptyText()
{
    static const Base::CString s_Empty;
    return s_Empty;
}
} // namespace

const Base::CFileName& CTDLevelInfo::GetMenuRtcName() const
{
    return m_LevelInfoData.IsValid() ? m_LevelInfoData->GetMenuRtcName() : EmptyFileName();
}

uint32_t CTDLevelInfo::GetCowCount() const
{
    return m_LevelInfoData.IsValid() ? m_LevelInfoData->GetCowCount() : 0;
}

const Base::CString& CTDLevelInfo::GetCategory() const
{
    return m_LevelInfoData.IsValid() ? m_LevelInfoData->GetCategory() : EmptyText();
}

const Base::CString& CTDLevelInfo::GetWinRtcIdentifier() const
{
    return m_LevelInfoData.IsValid() ? m_LevelInfoData->GetWinRtcIdentifier() : EmptyText();
}

const Base::CString& CTDLevelInfo::GetLoseRtcIdentifier() const
{
    return m_LevelInfoData.IsValid() ? m_LevelInfoData->GetLoseRtcIdentifier() : EmptyText();
}

const Base::CFileName& CTDLevelInfo::GetLevelUnlocked() const
{
    return m_LevelInfoData.IsValid() ? m_LevelInfoData->GetLevelUnlocked() : EmptyFileName();
}
} // namespace TD
