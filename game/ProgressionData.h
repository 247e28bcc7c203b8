#pragma once

// Game::CProgressionStepData ("tvkprogressionstep") and Game::CProgressionData
// ("tvkprogression"): the data of one step of a progression (its text ids, its
// preview and the file of the step itself) and the ordered list of the steps of
// a progression.

#include "engine/render/Material.h"
#include "engine/resources/Resource.h"
#include "engine/resources/ResourceHandle.h"

#include "foundation/FileName.h"
#include "foundation/String.h"

#include <cstdint>
#include <vector>

namespace Game
{
class CProgressionStepData : public Engine::IResource
{
    ZK_DECLARE_TYPE(CProgressionStepData, Engine::IResource)

    CProgressionStepData() = default;
    ~CProgressionStepData() override = default;
    static CProgressionStepData* CreateResource() { return new CProgressionStepData(); }

    const Base::CString& GetNameIdentifier() const { return m_strNameIdentifier; }
    void SetNameIdentifier(const Base::CString& _strIdentifier) { m_strNameIdentifier = _strIdentifier; }
    const Base::CString& GetDescriptionIdentifier() const { return m_strDescriptionIdentifier; }
    void SetDescriptionIdentifier(const Base::CString& _strIdentifier)
    {
        m_strDescriptionIdentifier = _strIdentifier;
    }
    const Engine::CTypedResourceHandle<Engine::CMaterial>& GetPreview() const { return m_Preview; }
    void SetPreview(const Engine::CTypedResourceHandle<Engine::CMaterial>& _Preview) { m_Preview = _Preview; }
    // The file of the step itself (a level, or a category's progression).
    const Base::CFileName& GetStepFileName() const { return m_StepFileName; }
    void SetStepFileName(const Base::CFileName& _FileName) { m_StepFileName = _FileName; }

private:
    Base::CString m_strNameIdentifier;
    Base::CString m_strDescriptionIdentifier;
    Engine::CTypedResourceHandle<Engine::CMaterial> m_Preview;
    Base::CFileName m_StepFileName;
};

class CProgressionData : public Engine::IResource
{
    ZK_DECLARE_TYPE(CProgressionData, Engine::IResource)

    using StepHandle = Engine::CTypedResourceHandle<CProgressionStepData>;

    CProgressionData() = default;
    ~CProgressionData() override = default;
    static CProgressionData* CreateResource() { return new CProgressionData(); }

    void Add(const StepHandle& _Step) { m_Steps.push_back(_Step); }
    uint32_t GetCount() const { return uint32_t(m_Steps.size()); }
    // Index below the count (the caller checks).
    const StepHandle& Get(uint32_t _uIndex) const { return m_Steps[_uIndex]; }

private:
    std::vector<StepHandle> m_Steps;
};
} // namespace Game
