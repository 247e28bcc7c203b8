/*
 * Prepares and runs the messages that need a resource: playing a sound, importing data and setting
 * an animation. PreProcess checks the parameter count, completes the optional parameters where
 * there are some and stores the loaded resource in the message; Process then checks that the
 * resource is there, so PreProcess has to come first. Only the sound handler goes on to act in
 * Process.
 */
#include "engine/animation/AnimationMessageHandler.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationServices.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundPlayer.h"
#include "foundation/Assert.h"
#include "foundation/FileName.h"

namespace Engine
{
namespace
{
// m_ResourceUsed := the resource of parameter 0, which must resolve.
void ResolveResource(CAnimationMessage* _pMessage)
{
    CResourceManager* pManager = CResourceManager::GetInstance();
    ZK_CHECK(pManager != nullptr, "No resource manager to resolve animation messages");
    // Callers check the parameter count first, since index 0 must exist here.
    const Base::CString& strPath = _pMessage->m_ParamArray[0];
    _pMessage->m_ResourceUsed = pManager->LoadResource(Base::CFileName(strPath));
    ZK_CHECK_AS(_pMessage->m_ResourceUsed.IsValid(), "_pMessage->m_ResourceUsed.IsValidHandle()",
                "Resource '" + strPath + "' referenced in animation message not found");
}

// SWF files are resolved by the SWF importer, not by a loader.
bool NamesSwfFile(const Base::CString& _strPath)
{
    return Base::CFileName(_strPath).GetExtension().GetString().ToUpper() == "SWF";
}

void CheckPreProcessed(const CAnimationMessage& _message)
{
    // In Import and SetAnimation an SWF path skips ResolveResource, so such a message passes here
    // only once something else has set m_ResourceUsed.
    ZK_CHECK_AS(_message.m_ResourceUsed.IsValid(), "_message.m_ResourceUsed.IsValidHandle()",
                "PreProcess has not been called");
}
} // namespace

void CPlaySoundHandler::PreProcess(CAnimationMessage* _pMessage)
{
    ZK_CHECK_AS(_pMessage->m_ParamArray.size() == 1, "_pMessage->m_ParamArray.GetSize() == 1",
                "PlaySound message param should be <Relative Sound Path>");
    ResolveResource(_pMessage);
}

void CPlaySoundHandler::Process(const CAnimationMessage& _message)
{
    CheckPreProcessed(_message);
    IAnimationServices* pServices = IAnimationServices::GetCurrent();
    // Both the services and the player may be missing, and then the sound is skipped without an
    // error.
    CSoundPlayer* pSoundPlayer = pServices ? pServices->GetSoundPlayer() : nullptr;
    if (pSoundPlayer)
        pSoundPlayer->Play(CTypedResourceHandle<CSound>(_message.m_ResourceUsed), false, 0.0f);
}

void CImportHandler::PreProcess(CAnimationMessage* _pMessage)
{
    ZK_CHECK_AS(_pMessage->m_ParamArray.size() >= 2, "_pMessage->m_ParamArray.GetSize() >= 2",
                "Import message params should be <Data to import> <Leaf name to plug on><Unique Name for the "
                "imported Skin>");
    // Later readers can count on a third entry: {"a", "b"} becomes {"a", "b", ""}.
    if (_pMessage->m_ParamArray.size() == 2)
        _pMessage->m_ParamArray.emplace_back();
    if (!NamesSwfFile(_pMessage->m_ParamArray[0]))
        ResolveResource(_pMessage);
}

void CImportHandler::Process(const CAnimationMessage& _message)
{
    CheckPreProcessed(_message);
}

void CSetAnimationHandler::PreProcess(CAnimationMessage* _pMessage)
{
    std::vector<Base::CString>& Params = _pMessage->m_ParamArray;
    ZK_CHECK_AS(
        Params.size() >= 1, "_pMessage->m_ParamArray.GetSize() >= 1",
        "SetAnimation message param should be <Relative Animation Path><true/false for loop><true/false "
        "for destruction at the end><Name of the importedSkin>");
    // The three steps run in this order so that each one feeds the next: {"walk"} grows to
    // {"walk", "false", "true", ""}, while {"walk", "true"} enters at the second step and keeps
    // its own loop value.
    if (Params.size() == 1)
        Params.emplace_back("false");
    if (Params.size() == 2)
        Params.emplace_back("true");
    if (Params.size() == 3)
        Params.emplace_back();
    if (!NamesSwfFile(Params[0]))
        ResolveResource(_pMessage);
}

void CSetAnimationHandler::Process(const CAnimationMessage& _message)
{
    CheckPreProcessed(_message);
}
} // namespace Engine
