/*
 * Binds C++ skills, achievements, profiles and their managers to the script engine, one registrar
 * per script type. Each type is declared before any signature that names it, because AngelScript
 * resolves the names in a declaration when it is registered. The order of the blocks therefore
 * matters: achievements come before their manager, and profiles before theirs.
 */
#include "game/GameLayerScriptAPI.h"

#include "game/Achievement.h"
#include "game/Profile.h"
#include "game/ProfileManager.h"
#include "game/ScriptAPIRegistrar.h"
#include "game/Skill.h"

#include "scripting/AngelScriptCompiler.h"

namespace Game
{
namespace
{
using MaterialHandle = Engine::CTypedResourceHandle<Engine::CMaterial>;

// The preview as scripts hold it: the material handle. An achievement without
// a preview fails the check that GetPreviewMaterial makes.
const MaterialHandle& GetPreviewMaterial(const CAchievement* _pAchievement)
{
    // The result is unused: the call is here for its check, which has to run before the handle
    // goes out to a script.
    _pAchievement->GetPreviewMaterial();
    return _pAchievement->GetPreview();
}
} // namespace

void RegisterGameLayerScriptAPI(Scripting::CAngelScriptCompiler& _Compiler)
{
    AS::asIScriptEngine* pEngine = _Compiler.GetEngine();

    // The script name differs from the C++ one: scripts see CSkill as CEngineSkill, and every
    // declaration string must use that spelling.
    CScriptAPIRegistrar<CSkill> skill(_Compiler, "CEngineSkill");
    skill.ReferenceType();
    // The handler's signature takes a CEngineSkill handle, so this must follow the ReferenceType
    // call above.
    RegisterScriptHandler<CSkill::TriggeredSignature>(pEngine, "void SkillEvent (CEngineSkill@)",
                                                      "CSkillEventHandler");
    skill.Method("void Activate()", &CSkill::Activate);
    skill.Method("void Deactivate()", &CSkill::Deactivate);
    skill.Method("bool IsActive() const", &CSkill::IsActive);

    CScriptAPIRegistrar<CAchievement> achievement(_Compiler, "CAchievement");
    achievement.ReferenceType();
    // Must stand between the type and its methods: the signature names CAchievement, and the two
    // event methods below name CAchievementEventHandler.
    RegisterScriptHandler<CAchievement::UnlockedSignature>(pEngine, "void AchievementEvent(CAchievement@)",
                                                           "CAchievementEventHandler");
    achievement.Method("void Unlock()", &CAchievement::Unlock);
    achievement.Method("void Lock()", &CAchievement::Lock);
    achievement.Method("bool IsLocked()const", &CAchievement::IsLocked);
    achievement.Method("const CString& GetName()const", &CAchievement::GetName);
    achievement.Method("const CString& GetLocalizedName()const", &CAchievement::GetLocalizedName);
    achievement.Method("const CString& GetLocalizedDescription()const",
                       &CAchievement::GetLocalizedDescription);
    // Bound as a free function that receives the achievement as its first argument, so that
    // scripts get the material handle from GetPreview instead of what the C++ method of the same
    // name returns.
    achievement.Function("const CMaterial& GetPreviewMaterial()const", &GetPreviewMaterial);
    achievement.Method("uint GetID()const", &CAchievement::GetID);
    achievement.Method("void AddAchievementNeeded(CAchievement@ _pAchievement)",
                       &CAchievement::AddAchievementNeeded);
    // The @+ is AngelScript's auto handle: the engine releases the argument's reference itself
    // after the call, so C++ code that keeps the handler has to hold a reference of its own.
    achievement.Method("void RegisterToEventUnlocked(CAchievementEventHandler@+)",
                       &CAchievement::RegisterToEventUnlocked);
    achievement.Method("void UnregisterFromEventUnlocked(CAchievementEventHandler@+)",
                       &CAchievement::UnregisterFromEventUnlocked);

    CScriptAPIRegistrar<CAchievementManager> achievements(_Compiler, "CAchievementManager");
    achievements.ReferenceType();
    // The string must match the C++ method's parameters in number, order and type: three strings,
    // then a file name. Changing the method means changing this text too.
    achievements.Method("CAchievement@ CreateAchievement(const CString&in, const CString&in, const "
                        "CString&in, const CFileName&in)",
                        &CAchievementManager::CreateAchievement);
    achievements.Method("void DestroyAchievement(CAchievement@)", &CAchievementManager::DestroyAchievement);
    achievements.Method("CAchievement@ GetAchievementByName(const CString&in)",
                        &CAchievementManager::GetAchievementByName);
    achievements.Method("uint GetAchievementCount()const", &CAchievementManager::GetAchievementCount);
    achievements.Method("CAchievement@ GetAchievementByIndex(uint)",
                        &CAchievementManager::GetAchievementByIndex);
    achievements.Method("CAchievement@ GetAchievementByID(uint)", &CAchievementManager::GetAchievementByID);

    // Scripts know the interface IProfile as CProfile; the type has to exist before
    // GetCurrentProfile below can return a handle to it.
    CScriptAPIRegistrar<IProfile> profile(_Compiler, "CProfile");
    profile.ReferenceType();
    // Virtual: each kind of profile answers with its own name.
    profile.Method("const CString& GetName() const", &IProfile::GetName);

    CScriptAPIRegistrar<CProfileManager> profiles(_Compiler, "CProfileManager");
    profiles.ReferenceType();
    profiles.Method("uint32 GetProfileCount() const", &CProfileManager::GetProfileCount);
    profiles.Method("bool DoesProfileExist(const CString&in) const", &CProfileManager::DoesProfileExist);
    profiles.Method("CProfile@ GetCurrentProfile() const", &CProfileManager::GetCurrentProfile);
}
} // namespace Game
