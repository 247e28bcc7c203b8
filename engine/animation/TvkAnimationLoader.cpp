/*
 * Converts an animation between its resource and a text tree holding a length, joint keys and
 * timed messages. Loading is strict about keys, where each property must be present, and lenient
 * about messages, whose time and parameters may be missing. Message types are numbers in memory
 * but names in the file, so both directions need the current animation player to translate them,
 * though only when there are messages. Loading also lets the player's handlers work on each
 * message before it is stored.
 */
#include "engine/animation/TvkAnimationLoader.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationMessageHandler.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/AnimationServices.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkDocument.h"
#include "foundation/Conversions.h"
#include "foundation/MathsConversions.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

#include <vector>

namespace Engine
{
namespace
{
// Puts the name of the missing node in the error text, so that a broken file can be traced to the
// property at fault.
const CTvkNode* FindRequired(const CTvkNode* _pParent, const char* _pName)
{
    const CTvkNode* pPropertyNode = _pParent->FindNode(_pName);
    ZK_CHECK_AS(pPropertyNode, "pPropertyNode",
                Base::CString("Cannot Find ") + _pName + " node in animation");
    return pPropertyNode;
}

// The value of a required node of at least _uCount numbers.
const Base::CString& FindNumbers(const CTvkNode* _pParent, const char* _pName, size_t _uCount)
{
    const CTvkNode* pPropertyNode = FindRequired(_pParent, _pName);
    std::vector<Base::CString> Words;
    pPropertyNode->GetValue().Split(Words, " ");
    // Counts words only and does not test whether they are numbers. The check is needed because
    // missing numbers would otherwise be read without any error.
    ZK_CHECK_AS(Words.size() >= _uCount, "Words.GetSize() >= uCount",
                Base::CString(_pName) + " node in animation needs " +
                    Base::ConvertToString(uint32_t(_uCount)) + " numbers");
    return pPropertyNode->GetValue();
}

CAnimationPlayer* GetAnimationPlayer()
{
    IAnimationServices* pServices = IAnimationServices::GetCurrent();
    // Missing services and services without a player both end up as null, so the one check below
    // covers both.
    CAnimationPlayer* pPlayer = pServices ? pServices->GetAnimationPlayer() : nullptr;
    ZK_CHECK(pPlayer != nullptr, "No animation player to resolve message types");
    return pPlayer;
}

// Blanks and tabs (read back as blanks) end the parameter list; commas split it.
bool ReadsBack(const Base::CString& _strParameter)
{
    // Load splits at blanks first and uses only the second word, then splits that at commas. A
    // parameter "a b" would come back as "a", and "a,b" as two parameters.
    return !_strParameter.ContainsAny(" \t,");
}
} // namespace

CResourceHandle CTvkAnimationLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CAnimation>(_strName);
}

void CTvkAnimationLoader::Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader,
                               uint32_t /*_uSize*/)
{
    CAnimation* pAnimation = Base::DynamicCast<CAnimation>(_Handle.Get(), true);
    ZK_CHECK(pAnimation != nullptr, "An animation is loaded into no resource");
    CTvkDocument Document;
    Document.Read(_Reader);
    const CTvkNode* pRoot = Document.GetRoot();

    pAnimation->SetLength(Base::ConvertToFloat(FindRequired(pRoot, "Length")->GetValue()));

    // Without this node the animation simply has no keys. The children are walked directly, so
    // their names and the KeyCount value written by the saver play no part in loading.
    if (const CTvkNode* pKeys = pRoot->FindNode("Keys"))
    {
        // One object serves all keys. The four fields below are assigned on each pass from
        // required nodes, so none of them carries over from the previous key.
        CAnimationKey Key;
        for (const CTvkNode* pKey = pKeys->GetFirstChild(); pKey; pKey = pKey->GetNextSibling())
        {
            Key.m_JointName = Base::CHierarchicalName(FindRequired(pKey, "JointName")->GetValue());
            Key.m_fTime = Base::ConvertToFloat(FindRequired(pKey, "Time")->GetValue());
            Key.m_Transformation = Maths::ConvertToMatrix(FindNumbers(pKey, "Transformation", 16));
            Key.m_Color = Maths::ConvertToColor(FindNumbers(pKey, "Color", 4));
            pAnimation->AddKey(Key);
        }
    }

    if (const CTvkNode* pMessages = pRoot->FindNode("Messages"))
    {
        // Fetched at the first message and then reused, so an animation without messages can be
        // loaded when there is no player.
        CAnimationPlayer* pPlayer = nullptr;
        for (const CTvkNode* pNode = pMessages->GetFirstChild(); pNode; pNode = pNode->GetNextSibling())
        {
            if (!pPlayer)
                pPlayer = GetAnimationPlayer();
            CAnimationMessage Message;
            std::vector<Base::CString> Words;
            pNode->GetValue().Split(Words, " ");
            // The value "Foo a,b 7" gives the type Foo and the parameters a and b; the third word
            // is ignored. A node without words still becomes a message, its type looked up with an
            // empty name.
            Message.m_iMessageTypeID = pPlayer->GetMessageTypeID(Words.empty() ? Base::CString() : Words[0]);
            if (Words.size() >= 2)
                Words[1].Split(Message.m_ParamArray, ",");
            // Optional, unlike the time of a key: without it the message keeps the time it was
            // constructed with.
            if (const CTvkNode* pTime = pNode->FindNode("Time"))
                Message.m_fTime = Base::ConvertToFloat(pTime->GetValue());
            // Each handler of the matching type is called, not just the first. This happens before
            // AddMessage, so a change made through the pointer is part of the message that the
            // animation receives.
            for (uint32_t i = 0; i < pPlayer->GetMessageHandlerCount(); ++i)
            {
                CAnimationMessageHandler* pHandler = pPlayer->GetMessageHandler(i);
                if (pHandler->GetMessageTypeId() == Message.m_iMessageTypeID)
                    pHandler->PreProcess(&Message);
            }
            pAnimation->AddMessage(Message);
        }
    }
}

// Builds the whole tree in memory first and touches the writer only in the last statement, after
// every parameter has been checked.
void CTvkAnimationSaver::Save(const CResourceHandle& _Handle, Base::CStreamWriter& _Writer)
{
    const CAnimation* pAnimation = Base::DynamicCast<CAnimation>(_Handle.Get(), true);
    ZK_CHECK(pAnimation != nullptr, "Cannot save an empty animation handle");
    CTvkDocument Document;
    CTvkNode* pRoot = Document.GetRoot();
    pRoot->AddChild("Length")->SetValueFloat(pAnimation->GetLength());
    pRoot->AddChild("KeyCount")->SetValueUInt(pAnimation->GetKeyCount());
    CTvkNode* pKeys = pRoot->AddChild("Keys");
    for (uint32_t i = 0; i < pAnimation->GetKeyCount(); ++i)
    {
        const CAnimationKey& Key = pAnimation->GetKey(i);
        // The number makes names such as Key0 and Key1 distinct for a reader of the file; the
        // order of the nodes is what keeps the order of the keys.
        CTvkNode* pKey = pKeys->AddChild("Key" + Base::ConvertToString(i));
        pKey->AddChild("Time")->SetValueFloat(Key.m_fTime);
        pKey->AddChild("JointName", Key.m_JointName.GetString());
        pKey->AddChild("Transformation", Maths::ConvertToString(Key.m_Transformation));
        pKey->AddChild("Color", Maths::ConvertToString(Key.m_Color));
    }
    // Leaves out the node when there is nothing to put in it, so saving such an animation needs no
    // player either.
    if (pAnimation->GetMessageCount() > 0)
    {
        const CAnimationPlayer* pPlayer = GetAnimationPlayer();
        CTvkNode* pMessages = pRoot->AddChild("Messages");
        for (uint32_t i = 0; i < pAnimation->GetMessageCount(); ++i)
        {
            const CAnimationMessage& Message = pAnimation->GetMessage(i);
            Base::CString strValue = pPlayer->GetMessageName(Message.m_iMessageTypeID);
            for (size_t uParam = 0; uParam < Message.m_ParamArray.size(); ++uParam)
            {
                const Base::CString& strParam = Message.m_ParamArray[uParam];
                // Checked before it is joined to the text, where a separator inside a parameter
                // could no longer be told from a real one.
                ZK_CHECK_AS(ReadsBack(strParam), "!strParam.ContainsAny(\" \\t,\")",
                            "Animation message parameter '" + strParam + "' holds a blank or a comma");
                // One blank sets the parameters off from the type name and commas separate them:
                // Foo with a, b and c becomes "Foo a,b,c", which Load splits the same way.
                strValue += uParam == 0 ? ' ' : ',';
                strValue += strParam;
            }
            CTvkNode* pMessage = pMessages->AddChild("Message" + Base::ConvertToString(i), strValue);
            pMessage->AddChild("Time")->SetValueFloat(Message.m_fTime);
        }
    }
    Document.Write(_Writer);
}
} // namespace Engine
