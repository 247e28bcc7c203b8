// The animation import: keys and messages from the animation parser, with the
// SWF files that "Import" and "SetAnimation" messages name imported on the way.

#include "engine/swf/import/SwfImporter.h"

#include "engine/resources/ResourceManager.h"
#include "engine/swf/SwfAnimationParser.h"
#include "engine/swf/import/SwfImportSupport.h"

namespace Engine
{
namespace
{
// The type ids of the handlers whose messages name a file to import
// (CImportHandler, CSetAnimationHandler).
constexpr int32_t ImportMessageTypeID = 2;
constexpr int32_t SetAnimationMessageTypeID = 4;

// The message's first parameter as a file name, when it names a SWF file.
bool GetSwfParameter(const CAnimationMessage& _Message, Base::CFileName& _FileName)
{
    if (_Message.m_ParamArray.empty())
        return false;
    _FileName = Base::CFileName(_Message.m_ParamArray[0]);
    return _FileName.GetExtension().GetString().ToUpper() == "SWF";
}

// Takes the name out of the set when the import ends, however it ends.
class CInProgress
{
public:
    CInProgress(std::set<Base::CString>& _Set, const Base::CString& _strKey) : m_Set(_Set), m_strKey(_strKey)
    {
        m_bInserted = m_Set.insert(m_strKey).second;
    }
    CInProgress(const CInProgress&) = delete;
    CInProgress& operator=(const CInProgress&) = delete;
    ~CInProgress()
    {
        if (m_bInserted)
            m_Set.erase(m_strKey);
    }

private:
    std::set<Base::CString>& m_Set;
    Base::CString m_strKey;
    bool m_bInserted = false;
};
} // namespace

CTypedResourceHandle<CAnimation> CSwfImporter::ImportAnimation(CSwfAnimationImporterOptions& _Options)
{
    CResourceManager& manager = SwfImport::GetManager();
    const Base::CString strName = _Options.m_FileName.GetFullFileName();
    CTypedResourceHandle<CAnimation> animation = manager.GetResource<CAnimation>(strName);
    const CInProgress inProgress(m_AnimationsInProgress, CResourceManager::MakeKey(strName));

    std::vector<CAnimationKey> keys;
    std::vector<CAnimationMessage> messages;
    uint32_t uFrameCount = 0;
    float fFrameRate = 1.0f;
    {
        Swf::CSwfAnimationParser parser;
        SwfImport::ParseFile(_Options.m_FileName, parser);
        parser.GetKeys(keys);
        parser.GetMessages(messages);
        uFrameCount = parser.GetFrameCount();
        fFrameRate = parser.GetFrameRate();
    }

    animation->SetLength(float(double(uFrameCount) / fFrameRate));
    for (const CAnimationKey& key : keys)
        animation->AddKey(key);

    for (CAnimationMessage& message : messages)
    {
        Base::CFileName nested;
        if (message.m_iMessageTypeID == ImportMessageTypeID && GetSwfParameter(message, nested))
        {
            nested.SetExtension(_Options.m_SkinExtension);
            _Options.m_SkinOptions.m_FileName = nested;
            message.m_ResourceUsed = manager.ImportResource(_Options.m_SkinOptions);
            message.m_ParamArray[0] = nested.GetFullFileName();
        }
        else if (message.m_iMessageTypeID == SetAnimationMessageTypeID && GetSwfParameter(message, nested))
        {
            nested.SetExtension(_Options.m_AnimationExtension);
            const Base::CString strNested = nested.GetFullFileName();
            if (m_AnimationsInProgress.count(CResourceManager::MakeKey(strNested)) != 0)
            {
                // A file already being imported (a cycle of SetAnimation
                // messages) is taken as it is registered.
                message.m_ResourceUsed = manager.GetResource<CAnimation>(strNested);
            }
            else
            {
                CSwfAnimationImporterOptions options(_Options);
                options.m_FileName = nested;
                message.m_ResourceUsed = manager.ImportResource(options);
            }
            message.m_ParamArray[0] = strNested;
        }
        animation->AddMessage(message);
    }
    return animation;
}
} // namespace Engine
