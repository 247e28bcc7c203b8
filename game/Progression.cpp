/*
 * Builds step objects from a progression data resource and moves a current index and an over flag
 * along them. SetData either rebuilds at once or waits for the data's loaded event, whose handler
 * runs the same Rebuild; m_bSubscribed records that wait and has to match the registration on the
 * data in m_Data. The index is kept apart from the steps and may lie past them, so readers compare
 * it with the step count.
 */
#include "game/Progression.h"

#include "engine/app/Application.h"
#include "engine/resources/Localizer.h"

#include "foundation/Conversions.h"
#include "foundation/Logger.h"

namespace Game
{
namespace
{
const Base::CString& LocalizeProgressionText(const Base::CString& _strIdentifier)
{
    // The function returns a reference, so the fallback text has to outlive the call.
    static const Base::CString s_Empty;
    if (_strIdentifier.IsEmpty())
        return s_Empty;
    Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    Engine::CLocalizer* pLocalizer = pApplication ? pApplication->GetLocalizer() : nullptr;
    return pLocalizer ? pLocalizer->LocalizeText(_strIdentifier) : s_Empty;
}

const Base::CFileName& EmptyFileName()
{
    static const Base::CFileName s_Empty;
    return s_Empty;
}
} // namespace

const Base::CString& CProgressionStep::GetLocalizedName() const
{
    static const Base::CString s_Empty;
    return m_Data.IsValid() ? LocalizeProgressionText(m_Data->GetNameIdentifier()) : s_Empty;
}

const Base::CString& CProgressionStep::GetLocalizedDescription() const
{
    static const Base::CString s_Empty;
    return m_Data.IsValid() ? LocalizeProgressionText(m_Data->GetDescriptionIdentifier()) : s_Empty;
}

const Base::CFileName& CProgressionStep::GetPreviewName() const
{
    if (!m_Data.IsValid() || !m_Data->GetPreview().IsValid())
        return EmptyFileName();
    return m_Data->GetPreview()->GetFileName();
}

const Base::CFileName& CProgressionStep::GetStepFileName() const
{
    return m_Data.IsValid() ? m_Data->GetStepFileName() : EmptyFileName();
}

CProgression::CProgression() : m_DataLoadedSubscriber(this, &CProgression::OnDataLoaded) {}

CProgression::~CProgression()
{
    // Other handles may keep the data alive, and its event would then call a subscriber that no
    // longer exists.
    if (m_bSubscribed && m_Data.IsValid())
        m_Data->UnregisterFromEventLoaded(&m_DataLoadedSubscriber);
    DeleteSteps();
}

void CProgression::SetData(const DataHandle& _Data)
{
    // This has to come before the handle is overwritten, while the old data can still be reached.
    if (m_bSubscribed && m_Data.IsValid())
        m_Data->UnregisterFromEventLoaded(&m_DataLoadedSubscriber);
    m_bSubscribed = false;
    m_Data = _Data;
    if (!m_Data.IsValid())
        return;
    if (m_Data->IsLoaded())
    {
        Rebuild();
        return;
    }
    m_Data->RegisterToEventLoaded(&m_DataLoadedSubscriber);
    m_bSubscribed = true;
}

void CProgression::Rebuild()
{
    // A direct call while the load is pending also ends the wait, so the load does not rebuild a
    // second time.
    if (m_bSubscribed && m_Data.IsValid())
        m_Data->UnregisterFromEventLoaded(&m_DataLoadedSubscriber);
    m_bSubscribed = false;
    // Step pointers handed out earlier dangle from here on, and the lock states go with the old
    // steps.
    DeleteSteps();
    if (!m_Data.IsValid())
        return;
    const uint32_t uCount = m_Data->GetCount();
    for (uint32_t i = 0; i < uCount; ++i)
        m_Steps.push_back(CreateStep(m_Data->Get(i)));
}

CProgressionStep* CProgression::CreateStep(const CProgressionData::StepHandle& _Data)
{
    return new CProgressionStep(_Data);
}

void CProgression::DeleteSteps()
{
    for (CProgressionStep* pStep : m_Steps)
        delete pStep;
    m_Steps.clear();
}

CProgressionStep* CProgression::GetStep(uint32_t _uIndex) const
{
    if (_uIndex >= m_Steps.size())
    {
        Base::CLogger::GetInstance().Log("No progression step " + Base::ConvertToString(_uIndex) + " (" +
                                             Base::ConvertToString(GetCount()) + " steps)",
                                         Base::LogLevel::Warning);
        return nullptr;
    }
    return m_Steps[_uIndex];
}

CProgressionStep* CProgression::GetCurrentStep() const
{
    return m_uCurrentIndex < m_Steps.size() ? m_Steps[m_uCurrentIndex] : nullptr;
}

void CProgression::SetCurrent(uint32_t _uIndex)
{
    // There is no range check: an index set before the data is loaded is kept, and GetCurrentStep
    // answers null until that step exists.
    m_uCurrentIndex = _uIndex;
    m_bOver = false;
}

void CProgression::Progress()
{
    // With 3 steps, index 1 moves to 2 and unlocks that step; the next call finds 3 < 3 false and
    // only sets the flag. Without steps the first call already ends the progression.
    if (m_uCurrentIndex + 1 < m_Steps.size())
    {
        ++m_uCurrentIndex;
        m_Steps[m_uCurrentIndex]->Unlock();
    }
    else
    {
        m_bOver = true;
    }
}

bool CProgression::AreLocked() const
{
    for (const CProgressionStep* pStep : m_Steps)
    {
        if (!pStep->IsLocked())
            return false;
    }
    return true;
}

int32_t CProgression::GetIndexOf(const Base::CFileName& _FileName) const
{
    for (size_t i = 0; i < m_Steps.size(); ++i)
    {
        if (m_Steps[i]->GetStepFileName() == _FileName)
            return int32_t(i);
    }
    return -1;
}

uint32_t CProgression::SelectLastUnlocked()
{
    uint32_t uIndex = 0;
    // The scan does not stop at a locked step: unlocked, locked, unlocked selects index 2.
    for (size_t i = 0; i < m_Steps.size(); ++i)
    {
        if (!m_Steps[i]->IsLocked())
            uIndex = uint32_t(i);
    }
    m_uCurrentIndex = uIndex;
    m_bOver = false;
    return GetCount();
}

void CProgression::Finish()
{
    m_bOver = true;
    // Without steps, GetCount() - 1 would wrap round to 4294967295.
    m_uCurrentIndex = m_Steps.empty() ? 0 : GetCount() - 1;
}
} // namespace Game
