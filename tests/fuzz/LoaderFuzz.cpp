/*
 * Drives one input through a format's loader and saver. ReadInChosenFormat picks an extension from
 * the input's first word, and LoadAndSave looks up its loader and saver, reads the bytes and
 * returns the saved text, which is then loaded once more. Refusals are absorbed by Attempt, so
 * they need a live FuzzSupport::CInput, declared before the CManager so that stopping the manager
 * is covered too.
 */
#include "tests/fuzz/LoaderFuzz.h"

#include "tests/fuzz/FuzzSupport.h"

#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderManager.h"
#include "engine/resources/ResourceSaver.h"
#include "engine/resources/ResourceSaverManager.h"

#include "foundation/Buffer.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

namespace LoaderFuzz
{
CManager::CManager()
{
    if (!m_Manager.Start())
        FuzzSupport::Abort("the resource manager does not start");
}

CManager::~CManager()
{
    // Attempt also keeps a refusal from leaving the destructor, which would terminate the process
    // without this message.
    if (!FuzzSupport::Attempt([this] { m_Manager.Stop(); }))
        FuzzSupport::Abort("resources were left behind");
}

std::string NameFor(const std::string& _strExtension)
{
    return "<fuzz>." + _strExtension;
}

std::optional<std::string> LoadAndSave(Engine::CResourceManager& _Manager, const std::string& _strExtension,
                                       const std::string& _strName, const uint8_t* _pData, size_t _uSize)
{
    Engine::CResourceInfo* pLoaderInfo = _Manager.GetLoaderManager()->GetResourceInfo(_strExtension.c_str());
    if (!pLoaderInfo || !pLoaderInfo->m_pLoader)
        FuzzSupport::Abort("a format has no loader");
    Engine::CResourceInfo* pSaverInfo = _Manager.GetSaverManager()->GetResourceInfo(_strExtension.c_str());
    Engine::CResourceSaver* pSaver = pSaverInfo ? pSaverInfo->m_pSaver : nullptr;

    const Base::CBuffer data = FuzzSupport::ToBuffer(_pData, _uSize);
    Base::CBuffer written;
    const bool bRead = FuzzSupport::Attempt(
        [&]
        {
            // The handle lives only inside the lambda, so it is released on success and on refusal
            // alike, before the manager stops. A refused save also makes the result empty, even
            // though the load succeeded.
            Engine::CResourceHandle handle = pLoaderInfo->m_pLoader->CreateHandle(_strName);
            Base::CStreamReader reader(data);
            pLoaderInfo->m_pLoader->Load(handle, reader, data.GetSize());
            if (pSaver)
            {
                Base::CStreamWriter writer(written);
                pSaver->Save(handle, writer);
                writer.Flush();
            }
        });
    if (!bRead || !pSaver)
        return std::nullopt;
    return FuzzSupport::ToString(written);
}

const std::string& ChooseFormat(std::span<const std::string> _Extensions, const uint8_t* _pData,
                                size_t _uSize)
{
    if (_Extensions.empty())
        FuzzSupport::Abort("a target without formats");
    // The first word, as far as a name goes.
    size_t uLength = 0;
    // Stops at the first space, control byte or end of input, and at 64 bytes, so an empty input
    // gives an empty word. The returned reference points into _Extensions, which must outlive its
    // use.
    while (uLength < _uSize && uLength < 64 && _pData[uLength] > ' ')
        ++uLength;
    const std::string strWord(reinterpret_cast<const char*>(_pData), uLength);
    uint32_t uHash = 2166136261u;
    for (const std::string& strExtension : _Extensions)
        if (strWord == strExtension)
            return strExtension;
    for (const char cByte : strWord)
        uHash = (uHash ^ uint8_t(cByte)) * 16777619u;
    // An empty word leaves the hash at its start value: with eight extensions, 2166136261 % 8
    // picks index 5.
    return _Extensions[uHash % _Extensions.size()];
}

std::string NameFormat(const std::string& _strText, const std::string& _strExtension)
{
    // A text shorter than four characters simply compares unequal. For "tvkship", "ROOT {" becomes
    // "tvkship {".
    if (_strText.compare(0, 4, "ROOT") != 0)
        return _strText;
    return _strExtension + _strText.substr(4);
}

void ReadInChosenFormat(Engine::CResourceManager& _Manager, std::span<const std::string> _Extensions,
                        const uint8_t* _pData, size_t _uSize)
{
    const std::string& strExtension = ChooseFormat(_Extensions, _pData, _uSize);
    const std::optional<std::string> written =
        LoadAndSave(_Manager, strExtension, NameFor(strExtension), _pData, _uSize);
    // What a saver wrote is read again. It may be refused: a writer may order
    // keys its own way, and a child named like a key may then be found before
    // the key.
    if (written)
        LoadAndSave(_Manager, strExtension, NameFor(strExtension) + "again",
                    reinterpret_cast<const uint8_t*>(written->data()), written->size());
}
} // namespace LoaderFuzz
