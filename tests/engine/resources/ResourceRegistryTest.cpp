/*
 * Checks the tables that tie a file extension to its loader, saver or importer, and who frees the
 * entries. The engine's rows are handed to the managers at Start, tests add and replace entries by
 * hand, and lookups go by the exact extension. Importers are made on first use through a create
 * function shared by all SWF factories, so the test that sets it also clears it. The last test
 * runs the console command from request to undo and checks how many references each step leaves.
 */
#include "tests/engine/resources/ResourceTestSupport.h"

#include "engine/app/EngineResourceRows.h"
#include "engine/resources/LoadResourceCommand.h"
#include "engine/resources/PvkMasterFileLoader.h"
#include "engine/resources/ResourceImporterManager.h"
#include "engine/resources/ResourceLoaderFactory.h"
#include "engine/resources/SwfImporterFactory.h"

#include "foundation/CommandInterpreter.h"
#include "foundation/Logger.h"

using namespace Engine;
using namespace ResourceTest;

namespace
{
// Counts destructor calls, so a test can tell when a registry frees a loader it owns. It is shared
// by the whole file and has to be reset before use.
int g_iDeletedLoaders = 0;

class CCountedLoader : public CFakeLoader
{
public:
    ~CCountedLoader() override { ++g_iDeletedLoaders; }
};
} // namespace

// Each folder brings its rows; the engine's lists keep the registration order.
TEST(ResourceRegistries, EngineRowsInRegistrationOrder)
{
    // Joins the extensions with single spaces, so that one string comparison checks both content
    // and order.
    const auto extensions = [](auto _Rows)
    {
        std::string strList;
        for (const auto& row : _Rows)
            strList += std::string(strList.empty() ? "" : " ") + row.m_pExtension;
        return strList;
    };
    EXPECT_EQ(extensions(GetEngineLoaderRows()),
              "pvkproj tvkmaterial tvkskin tvkanimation tvkcompositecontroller tvk2dcollision tvkfont pssource "
              "psobject vssource vsobject tvksoundmixdata tvklocalizedtexts tvkvfx tvkrtc tvktrail pvkmasterfile wav "
              "ogg bmp dds jpg png tga ttf");
    EXPECT_EQ(extensions(GetEngineSaverRows()), "tvkmaterial tvkskin tvkanimation tvkcompositecontroller "
                                                "tvk2dcollision tvkfont tvksoundmixdata pvkmasterfile");
}

TEST(ResourceRegistries, EngineRows)
{
    CResourceLoaderManager loaders;
    CResourceSaverManager savers;
    ASSERT_TRUE(loaders.Start(GetEngineLoaderRows()));
    ASSERT_TRUE(savers.Start(GetEngineSaverRows()));
    EXPECT_EQ(loaders.GetInfos().size(), 25u);
    EXPECT_EQ(savers.GetInfos().size(), 8u);

    // Lookups by the extension after the last dot, letter case kept.
    EXPECT_NE(loaders.GetResourceInfo(Base::CFileName("Data/Textures/Cow.png")), nullptr);
    EXPECT_EQ(loaders.GetResourceInfo(Base::CFileName("Data/Textures/Cow.PNG")), nullptr);
    // The dot in the folder name must not be taken for the start of the extension; only the last
    // one counts.
    EXPECT_EQ(loaders.GetResourceInfo(Base::CFileName("Data.v2/Cow.png")), loaders.GetResourceInfo("png"));
    EXPECT_EQ(loaders.GetResourceInfo(Base::CFileName()), nullptr);
    // Starts as true to show that HasLoader writes false when it finds nothing, instead of leaving
    // the old value.
    bool bHeader = true;
    EXPECT_FALSE(loaders.HasLoader(Base::CFileName(), &bHeader));
    EXPECT_FALSE(bHeader);

    EXPECT_TRUE(loaders.HasLoader(Base::CFileName("Shaders/Default.pssource")));
    EXPECT_FALSE(savers.HasSaver(Base::CFileName("Shaders/Default.pssource")));
    EXPECT_TRUE(loaders.HasLoader(Base::CFileName("a.tvkmaterial"), &bHeader));
    EXPECT_TRUE(bHeader);
    EXPECT_TRUE(savers.HasSaver(Base::CFileName("a.tvkmaterial")));

    const CResourceInfo* pProject = loaders.GetResourceInfo("pvkproj");
    ASSERT_NE(pProject, nullptr);
    // The extension is the format followed by the type name: "pvk" and "proj" give "pvkproj". An
    // ordinary format such as ttf leaves the first part empty.
    EXPECT_EQ(pProject->m_strFormat, "pvk");
    EXPECT_EQ(pProject->m_strTypeName, "proj");
    EXPECT_EQ(pProject->m_iEncoding, 0);
    EXPECT_FALSE(pProject->m_bHasHeader);

    const CResourceInfo* pMaster = loaders.GetResourceInfo("pvkmasterfile");
    ASSERT_NE(pMaster, nullptr);
    EXPECT_TRUE(pMaster->IsBinary());
    EXPECT_TRUE(pMaster->m_bHasHeader);
    EXPECT_EQ(pMaster->m_iVersion, 1);
    EXPECT_TRUE(pMaster->m_pLoader && pMaster->m_pLoader->IsKindOf(CPvkMasterFileLoader::StaticTypeId()));
    // Loaders and savers have separate entries for the same extension, so the loader's entry has
    // no saver and the saver has to be looked up in the other manager.
    EXPECT_EQ(pMaster->m_pSaver, nullptr);
    EXPECT_TRUE(
        savers.GetResourceInfo("pvkmasterfile")->m_pSaver->IsKindOf(CPvkMasterFileSaver::StaticTypeId()));
    EXPECT_EQ(loaders.GetResourceInfo("ttf")->m_strFormat, "");

    // Stop removes the engine's rows only, also after one was unregistered.
    loaders.RegisterLoader("custom",
                           new CResourceInfo(0, "tvk", "custom", 1, true, new CFakeLoader(), nullptr));
    loaders.UnregisterLoader("png");
    loaders.Stop();
    savers.Stop();
    // Of 25 engine rows and one custom entry, png was removed by hand and Stop removed the other
    // 24, which leaves the custom one.
    EXPECT_EQ(loaders.GetInfos().size(), 1u);
    EXPECT_NE(loaders.GetResourceInfo("custom"), nullptr);
    EXPECT_TRUE(savers.GetInfos().empty());
}

// The rows come from the manager's maker: a manager given none loads and saves
// nothing, one given the engine's registers them all at Start.
TEST(ResourceRegistries, AManagerRegistersTheRowsItIsGiven)
{
    CResourceManager bare;
    ASSERT_TRUE(bare.Start());
    EXPECT_TRUE(bare.GetLoaderManager()->GetInfos().empty());
    EXPECT_TRUE(bare.GetSaverManager()->GetInfos().empty());
    bare.Stop();

    CResourceManager engine(GetEngineResourceRows());
    ASSERT_TRUE(engine.Start());
    EXPECT_EQ(engine.GetLoaderManager()->GetInfos().size(), GetEngineLoaderRows().size());
    EXPECT_EQ(engine.GetSaverManager()->GetInfos().size(), GetEngineSaverRows().size());
    engine.Stop();
}

TEST(ResourceRegistries, RegisterReplacesAndFrees)
{
    // Starts from zero even if the tests are run several times in one process.
    g_iDeletedLoaders = 0;
    CResourceLoaderManager loaders;
    loaders.RegisterLoader("x", new CResourceInfo(0, "tvk", "first", 1, true, new CCountedLoader(), nullptr));
    CResourceInfo* pSecond = new CResourceInfo(0, "tvk", "second", 1, true, new CCountedLoader(), nullptr);
    loaders.RegisterLoader("x", pSecond);
    // Registering the same extension again deletes the first entry, and its loader with it.
    EXPECT_EQ(g_iDeletedLoaders, 1);
    EXPECT_EQ(loaders.GetResourceInfo("x"), pSecond);

    loaders.UnregisterLoader("missing");
    EXPECT_TRUE(LoggedAt("not registered", Base::LogLevel::Warning));

    // RemoveLoader takes the entry out without freeing it and hands it to the caller. The count
    // therefore stays at 1 until the delete below, which destroys the loader as well.
    CResourceInfo* pRemoved = loaders.RemoveLoader("x");
    EXPECT_EQ(pRemoved, pSecond);
    EXPECT_EQ(loaders.GetResourceInfo("x"), nullptr);
    EXPECT_EQ(g_iDeletedLoaders, 1);
    delete pRemoved;
    EXPECT_EQ(g_iDeletedLoaders, 2);
}

TEST(ResourceRegistries, Factories)
{
    CPvkMasterFileLoaderFactory factory("pvkmasterfile");
    EXPECT_EQ(factory.GetKey(), Base::CCRCString("pvkmasterfile"));
    EXPECT_TRUE(factory.IsKindOf(CResourceLoaderFactory::StaticTypeId()));
    EXPECT_TRUE(factory.IsKindOf(CPvkMasterFileLoaderFactory::StaticTypeId()));
    // Each loader class gives its factory template a type of its own, so factories for different
    // loaders are not mistaken for each other.
    EXPECT_FALSE(factory.IsKindOf(CTypedResourceLoaderFactory<CFakeLoader>::StaticTypeId()));
    CResourceLoader* pLoader = factory.Create("ignored");
    EXPECT_TRUE(pLoader->IsKindOf(CPvkMasterFileLoader::StaticTypeId()));
    factory.Destroy(pLoader);
    // Destroying null is allowed and does nothing that a caller would have to guard against.
    factory.Destroy(nullptr);
}

TEST(ResourceImporters, OneImporterPerExtensionMadeOnFirstUse)
{
    struct CCountingImporter : public CResourceImporter
    {
        CResourceHandle Import(CResourceImporterOptions&) override { return CResourceHandle(); }
    };
    // Static, because a lambda without captures can still reach it.
    static int s_iMade = 0;
    s_iMade = 0;
    CSwfImporterFactory::SetCreateFunction(
        []() -> CResourceImporter*
        {
            ++s_iMade;
            return new CCountingImporter();
        });

    CResourceImporterManager importers;
    // Start brings in the SWF factory by itself; the test registers none before asking for an
    // importer.
    ASSERT_TRUE(importers.Start());
    CResourceImporterOptions swf(Base::CFileName("Art/Cow.swf"));
    CResourceImporter* pFirst = importers.GetImporter(swf);
    ASSERT_NE(pFirst, nullptr);
    // The second request returns the importer made by the first, and the create function ran just
    // once.
    EXPECT_EQ(importers.GetImporter(swf), pFirst);
    EXPECT_EQ(s_iMade, 1);
    CResourceImporterOptions png(Base::CFileName("Art/Cow.png"));
    EXPECT_EQ(importers.GetImporter(png), nullptr);
    CResourceImporterOptions upper(Base::CFileName("Art/Cow.SWF"));
    // Extensions keep their letter case here too, so "SWF" does not find "swf".
    EXPECT_EQ(importers.GetImporter(upper), nullptr);

    importers.Stop();
    EXPECT_EQ(importers.GetFactoryCount(), 0u);
    EXPECT_EQ(importers.GetImporterCount(), 0u);
    // The create function outlives the manager. Clearing it keeps the local lambda from being used
    // later and sets up the next step.
    CSwfImporterFactory::SetCreateFunction(nullptr);

    // Without the SWF pipeline the factory makes nothing.
    ASSERT_TRUE(importers.Start());
    // The factory is registered again but has no create function, so the answer is null, the same
    // as for an unknown extension.
    EXPECT_EQ(importers.GetImporter(swf), nullptr);

    // Replacing a factory frees the old one with its importer; unregistering
    // hands the factory back.
    importers.RegisterImporterFactory("swf", new CSwfImporterFactory("swf"));
    EXPECT_EQ(importers.GetImporterCount(), 0u);
    // Ownership passes to the caller here, which is why the factory is deleted by hand below.
    CResourceImporterFactory* pFactory = importers.UnregisterImporter("swf");
    ASSERT_NE(pFactory, nullptr);
    EXPECT_EQ(importers.GetFactoryCount(), 0u);
    delete pFactory;
    // Nothing is registered under this name any more, so the call only logs a warning.
    importers.UnregisterImporterFactory("swf");
    EXPECT_TRUE(LoggedAt("not registered", Base::LogLevel::Warning));
}

TEST_F(CResourceManagerTest, LoadResourceCommand)
{
    // The manager registered the command at its start.
    Base::CCommandInterpreter interpreter;
    interpreter.Start();
    interpreter.SetHistoryLimit(4);
    ASSERT_NE(Base::CCommandInterpreter::GetCommandFactory("LoadResource"), nullptr);

    WriteFile(PathOf("Params.fake"), "params");
    // The command uses the first word after its name as the path and leaves the rest of the line
    // alone.
    ASSERT_TRUE(interpreter.ExecuteCommand("LoadResource " + PathOf("Params.fake") + " ignored words"));
    CResourceHandle loaded = m_pManager->GetResource(FileOf("Params.fake").GetFullFileName());
    ASSERT_TRUE(loaded.IsValid());
    EXPECT_EQ(loaded.Get()->GetReferenceCount(), 3u) << "this handle, the command's and the queued request's";
    Drain();
    EXPECT_TRUE(loaded.Get()->IsLoaded());
    // Serving the request gives up its reference: 3 becomes 2, and the command keeps its own so
    // that it can be undone.
    EXPECT_EQ(loaded.Get()->GetReferenceCount(), 2u);
    interpreter.UndoCommand();
    EXPECT_EQ(loaded.Get()->GetReferenceCount(), 1u) << "the undo released the command's handle";
    loaded.Release();
    EXPECT_EQ(m_pManager->GetResourceCount(), 0u);

    // Lines that cannot load fail cleanly.
    for (const std::string& strLine :
         {std::string("LoadResource"), "LoadResource " + PathOf("bad?name.fake"),
          "LoadResource " + PathOf("noext"), "LoadResource " + PathOf("a.unknown"),
          "LoadResource " + PathOf("a.png"), "LoadResource " + PathOf("missing.fake")})
    {
        // A bad line is answered with false and a log entry, never with a failed check, so a
        // typing mistake does not raise an error in the program.
        EXPECT_NO_CHECK_FAILURE(EXPECT_FALSE(interpreter.ExecuteCommand(strLine)) << strLine);
    }
    EXPECT_EQ(m_pManager->GetResourceCount(), 0u);
    // None of the failed lines may leave a request behind, or a later Update would fail on it.
    EXPECT_EQ(m_pManager->GetQueuedLoadCount(), 0u);
    EXPECT_TRUE(LoggedAt("no loader found", Base::LogLevel::Error));
    EXPECT_TRUE(LoggedAt("is not a valid file name", Base::LogLevel::Error));
    interpreter.Stop();
}
