// A test tool of the start-up figures (bench/StartupFigures.sh): opens every
// level of a profile the game made, so that the figures can start any level
// from the menus. The profile is read and written back by the game's own save
// format (towerdefense/formats/PvkSaveLoader.h) through the resource manager,
// as the game writes it; each level named gets a record (never played), as a
// level the story or a won level unlocked has.
//
//     unlock_levels SAVE LEVEL...
//
// SAVE is the profile's file (Saves/<name>.pvkvunsave in the user folder),
// each LEVEL a level's file as the progressions name it
// ("Data/Levels/C01/C01.tvklevel").

#include "towerdefense/formats/ResourceRows.h"
#include "towerdefense/formats/TDSaveData.h"

#include "engine/app/EngineResourceRows.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/CRCString.h"
#include "foundation/FileName.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "unlock_levels SAVE LEVEL...\n");
        return 2;
    }
    int iResult = 0;
    Engine::CResourceManager manager(Engine::GetEngineResourceRows());
    manager.SetCheckLevel(Engine::ResourceCheck::None);
    if (!manager.Start())
        return 1;
    manager.SetDeferredLoading(false);
    Game::RegisterLoaderRows(manager, TD::GetLoaderRows());
    Game::RegisterSaverRows(manager, TD::GetSaverRows());
    {
        const Base::CFileName save{Base::CString(argv[1])};
        const Engine::CTypedResourceHandle<TD::CTDSaveData> data = manager.LoadResource(save);
        if (!data.IsValid() || !data->IsLoaded())
        {
            std::fprintf(stderr, "unlock_levels: %s is no profile\n", argv[1]);
            iResult = 1;
        }
        else
        {
            for (int i = 2; i < argc; ++i)
            {
                // The level's id as the game keys it (its file name's text).
                const uint32_t uId = Base::CCRCString(Base::CFileName(Base::CString(argv[i])).GetFullFileName()).GetValue();
                bool bKnown = false;
                for (const TD::CTDSaveData::CLevelRecord& record : data->m_LevelRecords)
                    bKnown = bKnown || record.uLevelId == uId;
                if (!bKnown)
                {
                    TD::CTDSaveData::CLevelRecord record;
                    record.uLevelId = uId;
                    data->m_LevelRecords.push_back(record);
                }
            }
            if (manager.SaveResource(data, save) == Base::CCRC32::Null())
            {
                std::fprintf(stderr, "unlock_levels: %s is not written\n", argv[1]);
                iResult = 1;
            }
        }
    }
    Game::UnregisterLoaderRows(manager, TD::GetLoaderRows());
    Game::UnregisterSaverRows(manager, TD::GetSaverRows());
    manager.Stop();
    return iResult;
}
