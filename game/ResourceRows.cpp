/*
 * Holds the game layer's loader and saver tables and applies such tables to the resource manager's
 * registries, keyed by file extension. Registering turns a row into a record with its header
 * values and the loader or saver that a temporary factory made; unregistering needs only the row's
 * extension. The same header values serve when a text resource is written: the document overload
 * serializes to memory and passes the text to the string overload, which joins header and data in
 * one buffer before it replaces the file.
 */
#include "game/ResourceRows.h"

#include "game/TvkGameParamsLoader.h"
#include "game/TvkModifierLoader.h"
#include "game/TvkProgressionStepLoader.h"

#include "scripting/AngelScriptObjectLoader.h"
#include "scripting/AngelScriptSourceLoader.h"

#include "engine/resources/ResourceHeader.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceLoaderManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/ResourceSaverManager.h"
#include "engine/resources/TvkDocument.h"

#include "foundation/Buffer.h"
#include "foundation/CRC32.h"
#include "foundation/File.h"
#include "foundation/StreamWriter.h"

#include <memory>

namespace Game
{
namespace
{
constexpr int Text = Engine::ResourceEncoding::Text;

// The columns are extension, format, type name, encoding, whether the file has a header, and
// factory function. The spans handed out point straight at this table, which lives as long as the
// program.
const SLoaderRow g_GameLayerLoaders[] = {
    // The script rows: files without header (script sources and compiled
    // script objects).
    {"zkass", "", "zkass", Text, false, &MakeLoaderFactory<Scripting::CAngelScriptSourceLoaderFactory>},
    {"zkaso", "", "zkaso", Text, false, &MakeLoaderFactory<Scripting::CAngelScriptObjectLoaderFactory>},
    {"tvkmodifier", "tvk", "modifier", Text, true, &MakeLoaderFactory<CTvkModifierLoaderFactory>},
    {"tvkgameparams", "tvk", "gameparams", Text, true, &MakeLoaderFactory<CTvkGameParamsLoaderFactory>},
    {"tvkgameresourcepaths", "tvk", "gameresourcepaths", Text, true,
     &MakeLoaderFactory<CTvkGameResourcePathsLoaderFactory>},
    {"tvkprogression", "tvk", "progression", Text, true, &MakeLoaderFactory<CTvkProgressionDataLoaderFactory>},
    {"tvkprogressionstep", "tvk", "progressionstep", Text, true,
     &MakeLoaderFactory<CTvkProgressionStepLoaderFactory>},
};

// The header columns equal those of the loader row for the same extension, so a saved modifier
// carries the values its loader is registered with.
const SSaverRow g_GameLayerSavers[] = {
    {"tvkmodifier", "tvk", "modifier", Text, true, &MakeSaverFactory<CTvkModifierSaverFactory>},
};

template <class TFactory>
Engine::CResourceInfo* MakeRecord(const Engine::SResourceRow<TFactory>& _Row, const Base::CCRCString& _Key)
{
    // The type is whatever pointer Create returns, found without calling it, so one template
    // serves both tables. It stays null for a row without a factory function.
    decltype(std::declval<TFactory&>().Create(_Key)) pObject = nullptr;
    if (_Row.m_pMakeFactory)
    {
        // Only the loader or saver outlives this step.
        std::unique_ptr<TFactory> pFactory(_Row.m_pMakeFactory(_Key));
        pObject = pFactory->Create(_Key);
    }
    Engine::CResourceLoader* pLoader = nullptr;
    Engine::CResourceSaver* pSaver = nullptr;
    // The choice is made at compile time because a saver pointer would not compile as a loader. A
    // loader row fills pLoader and leaves pSaver null, a saver row the reverse.
    if constexpr (std::is_convertible_v<decltype(pObject), Engine::CResourceLoader*>)
        pLoader = pObject;
    else
        pSaver = pObject;
    return new Engine::CResourceInfo(_Row.m_iEncoding, _Row.m_pFormat, _Row.m_pTypeName, 1, _Row.m_bHasHeader,
                                     pLoader, pSaver);
}

Engine::CResourceLoaderManager& Loaders(Engine::CResourceManager& _Manager)
{
    Engine::CResourceLoaderManager* pLoaders = _Manager.GetLoaderManager();
    // Registering without a registry is treated as an error, while the unregister functions just
    // return.
    ZK_CHECK(pLoaders, "The resource manager has no loader registry (not started)");
    return *pLoaders;
}

Engine::CResourceSaverManager& Savers(Engine::CResourceManager& _Manager)
{
    Engine::CResourceSaverManager* pSavers = _Manager.GetSaverManager();
    ZK_CHECK(pSavers, "The resource manager has no saver registry (not started)");
    return *pSavers;
}
} // namespace

std::span<const SLoaderRow> GetGameLayerLoaderRows()
{
    return g_GameLayerLoaders;
}

std::span<const SSaverRow> GetGameLayerSaverRows()
{
    return g_GameLayerSavers;
}

void RegisterLoaderRows(Engine::CResourceManager& _Manager, std::span<const SLoaderRow> _Rows)
{
    Engine::CResourceLoaderManager& loaders = Loaders(_Manager);
    for (const SLoaderRow& row : _Rows)
    {
        // One key serves both the factory and the registry, so the loader is made for the
        // extension it is registered under.
        const Base::CCRCString key(row.m_pExtension);
        loaders.RegisterLoader(key, MakeRecord(row, key));
    }
}

void RegisterSaverRows(Engine::CResourceManager& _Manager, std::span<const SSaverRow> _Rows)
{
    Engine::CResourceSaverManager& savers = Savers(_Manager);
    for (const SSaverRow& row : _Rows)
    {
        const Base::CCRCString key(row.m_pExtension);
        savers.RegisterSaver(key, MakeRecord(row, key));
    }
}

void UnregisterLoaderRows(Engine::CResourceManager& _Manager, std::span<const SLoaderRow> _Rows)
{
    Engine::CResourceLoaderManager* pLoaders = _Manager.GetLoaderManager();
    if (!pLoaders)
        return;
    // The key is computed again from the extension and equals the one used to register, so no
    // record pointers have to be kept in between.
    for (const SLoaderRow& row : _Rows)
        pLoaders->UnregisterLoader(Base::CCRCString(row.m_pExtension));
}

void UnregisterSaverRows(Engine::CResourceManager& _Manager, std::span<const SSaverRow> _Rows)
{
    Engine::CResourceSaverManager* pSavers = _Manager.GetSaverManager();
    if (!pSavers)
        return;
    for (const SSaverRow& row : _Rows)
        pSavers->UnregisterSaver(Base::CCRCString(row.m_pExtension));
}

const SLoaderRow* FindRow(std::span<const SLoaderRow> _Rows, const Base::CString& _strExtension)
{
    for (const SLoaderRow& row : _Rows)
    {
        // The whole text is compared, so "tvkprogression" does not match the "tvkprogressionstep"
        // row. The result points into the caller's table and is valid only as long as that table.
        if (_strExtension == row.m_pExtension)
            return &row;
    }
    return nullptr;
}

bool WriteTextResource(const Base::CString& _strData, const SLoaderRow& _Row, const Base::CFileName& _Path)
{
    Base::CBuffer data;
    data.Append(reinterpret_cast<const uint8_t*>(_strData.data()), _strData.GetLength());
    // This local record only carries the row's values to the header, so it needs no loader or
    // saver.
    const Engine::CResourceInfo info(_Row.m_iEncoding, _Row.m_pFormat, _Row.m_pTypeName, 1, _Row.m_bHasHeader,
                                     nullptr, nullptr);
    Base::CBuffer file;
    {
        Base::CStreamWriter writer(file);
        if (info.m_bHasHeader)
        {
            Engine::CResourceHeader header(false);
            header.Fill(info);
            // Length and CRC cover the data alone: 10 bytes of text give a length of 10, whatever
            // the header takes. Both must be set before the header is written, as it precedes the
            // data.
            header.SetDataLength(data.GetSize());
            header.SetDataCRC(Base::CCRC32(data));
            header.Write(writer);
        }
        writer.Write(data);
        // The flush and the end of the block finish the writer before the buffer is read for the
        // file.
        writer.Flush();
    }
    return Base::ReplaceFile(_Path.GetFullFileName(), file.GetData(), file.GetSize());
}

bool WriteTextResource(const Engine::CTvkDocument& _Document, const SLoaderRow& _Row,
                       const Base::CFileName& _Path)
{
    Base::CBuffer data;
    bool bWritten = true;
    {
        Base::CStreamWriter writer(data);
        bWritten = _Document.Write(writer);
        writer.Flush();
    }
    // A refused value ends the call before the disk is touched, so a file already at the path
    // stays as it was.
    if (!bWritten)
        return false;
    // The size is passed along, so the text does not depend on a closing zero in the buffer.
    return WriteTextResource(Base::CString(reinterpret_cast<const char*>(data.GetData()), data.GetSize()), _Row,
                             _Path);
}
} // namespace Game
