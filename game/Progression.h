#pragma once

// Game::CProgression and Game::CProgressionStep: an ordered list of steps that
// the player unlocks one after another (the story line's levels, the challenge
// categories), built from a progression data resource, with a current index
// and an over flag.
//
// Steps are created locked and rebuilt whenever the data is set (at once when
// it is loaded, else when its load ends); rebuilding keeps the current index
// and the over flag. Reads past the last step answer null with a warning.

#include "game/ProgressionData.h"

#include "engine/resources/ResourceHandle.h"

#include "foundation/Event.h"

#include <cstdint>
#include <vector>

namespace Game
{
class CProgressionStep
{
    ZK_DECLARE_ROOT_TYPE(CProgressionStep)

    explicit CProgressionStep(const Engine::CTypedResourceHandle<CProgressionStepData>& _Data) : m_Data(_Data) {}
    CProgressionStep(const CProgressionStep&) = delete;
    CProgressionStep& operator=(const CProgressionStep&) = delete;
    virtual ~CProgressionStep() = default;

    bool IsLocked() const { return m_bLocked; }
    void Lock() { m_bLocked = true; }
    void Unlock() { m_bLocked = false; }

    // The text of the name (description) id in the current language; the empty
    // text when the id is empty or there is no localizer.
    const Base::CString& GetLocalizedName() const;
    const Base::CString& GetLocalizedDescription() const;
    // The preview's file name, or the empty file name without a preview.
    const Base::CFileName& GetPreviewName() const;
    // The file of the step itself (empty while the data is not loaded).
    const Base::CFileName& GetStepFileName() const;

    const Engine::CTypedResourceHandle<CProgressionStepData>& GetData() const { return m_Data; }

private:
    Engine::CTypedResourceHandle<CProgressionStepData> m_Data;
    bool m_bLocked = true;
};

class CProgression
{
    ZK_DECLARE_ROOT_TYPE(CProgression)

    using DataHandle = Engine::CTypedResourceHandle<CProgressionData>;

    CProgression();
    CProgression(const CProgression&) = delete;
    CProgression& operator=(const CProgression&) = delete;
    // Deletes the steps and releases the data.
    virtual ~CProgression();

    // Keeps the data; rebuilds now when it is loaded, else when its load ends.
    void SetData(const DataHandle& _Data);
    const DataHandle& GetData() const { return m_Data; }
    // Deletes the steps and creates one locked step per entry of the data.
    virtual void Rebuild();

    uint32_t GetCount() const { return uint32_t(m_Steps.size()); }
    // The step at the index; null (and a warning) past the last step.
    CProgressionStep* GetStep(uint32_t _uIndex) const;
    // The step at the current index, or null when it is past the last step.
    CProgressionStep* GetCurrentStep() const;
    uint32_t GetCurrentIndex() const { return m_uCurrentIndex; }
    // Current index = the index, over = false.
    void SetCurrent(uint32_t _uIndex);
    // Moves to the next step and unlocks it, or, on the last step, sets the
    // over flag and stays there.
    void Progress();
    bool IsOver() const { return m_bOver; }
    // True when every step is locked (also without steps).
    bool AreLocked() const;
    // The index of the first step whose step file name equals the name
    // exactly (full text), or -1.
    int32_t GetIndexOf(const Base::CFileName& _FileName) const;
    // Makes the last unlocked step current (0 when none is unlocked) and
    // clears the over flag; returns the step count.
    uint32_t SelectLastUnlocked();
    // Over, with the last step current.
    void Finish();

protected:
    // A new step over the step data; a plain CProgressionStep here.
    virtual CProgressionStep* CreateStep(const CProgressionData::StepHandle& _Data);
    void DeleteSteps();

private:
    void OnDataLoaded() { Rebuild(); }

    Base::CEventMemberSubscriber<CProgression, void()> m_DataLoadedSubscriber;
    uint32_t m_uCurrentIndex = 0;
    std::vector<CProgressionStep*> m_Steps;
    DataHandle m_Data;
    bool m_bOver = false;
    bool m_bSubscribed = false;
};
} // namespace Game
