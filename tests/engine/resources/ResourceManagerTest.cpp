/*
 * Follows a resource through its life in the manager: a request by name gives a reference-counted
 * handle, the request waits in a queue, Update serves that queue step by step, and releasing the
 * last reference deletes the resource. The fake loaders log their calls in Calls() and put the
 * text they read into m_strText, so a test can check what was loaded, how often and in which
 * order. Drain is used where only the end state matters, single Update calls where the steps in
 * between do. Tests that stop the manager start it again and register the fakes anew.
 */
#include "tests/engine/resources/ResourceTestSupport.h"

#include "engine/resources/MasterFileData.h"
#include "engine/resources/ResourceImporterManager.h"

#include "foundation/Exception.h"
#include "foundation/Logger.h"
#include "foundation/NativePath.h"

#include <filesystem>
#include <functional>

using namespace Engine;
using namespace ResourceTest;

TEST_F(CResourceManagerTest, DeferredLoadsQueueOneRequestAndAnnounceOnce)
{
    WriteFile(PathOf("a.fake"), "alpha");
    CResourceHandle first = m_pManager->LoadResource(FileOf("a.fake"));
    CResourceHandle second = m_pManager->LoadResource(FileOf("a.fake"));
    ASSERT_TRUE(first.IsValid());
    EXPECT_TRUE(first == second);
    // The second call finds the resource already requested, so two handles share one queue entry.
    EXPECT_EQ(m_pManager->GetQueuedLoadCount(), 1u);
    EXPECT_TRUE(m_pManager->HasPendingLoads());

    // The plain pointer stays valid because first and second hold references until the test ends.
    CFakeResource* pResource = CTypedResourceHandle<CFakeResource>(first).Get();
    CLoadedCounter counter;
    pResource->RegisterToEventLoaded(&counter);
    EXPECT_FALSE(pResource->IsLoaded());
    EXPECT_EQ(pResource->m_strText, "");

    m_pManager->Update(0.0f);
    EXPECT_TRUE(pResource->IsLoaded());
    EXPECT_EQ(pResource->m_strText, "alpha");
    EXPECT_EQ(counter.m_iCount, 1);
    EXPECT_FALSE(m_pManager->HasPendingLoads());
    // An Update with an empty queue must neither call the loader again nor repeat the event, so
    // both counts stay at 1.
    m_pManager->Update(0.0f);
    EXPECT_EQ(counter.m_iCount, 1);
    EXPECT_EQ(Calls().size(), 1u);
    // The counter is declared after the handles and so is destroyed before them. Unregistering it
    // first keeps the resource from pointing at a listener that is gone.
    pResource->UnregisterFromEventLoaded(&counter);
}

TEST_F(CResourceManagerTest, ImmediateLoadWhenDeferralIsOff)
{
    WriteFile(PathOf("a.fake"), "now");
    // With deferral off the loader runs inside LoadResource, so the text is there without any
    // Update and nothing enters the queue.
    m_pManager->SetDeferredLoading(false);
    CTypedResourceHandle<CFakeResource> handle = m_pManager->LoadResource(FileOf("a.fake"));
    EXPECT_TRUE(handle->IsLoaded());
    EXPECT_EQ(handle->m_strText, "now");
    EXPECT_EQ(m_pManager->GetQueuedLoadCount(), 0u);
    EXPECT_FALSE(m_pManager->HasPendingLoads());
}

TEST_F(CResourceManagerTest, OtherCaseAndSlashesNameTheSameResource)
{
    std::filesystem::create_directories(PathOf("Sub"));
    WriteFile(PathOf("Sub/Mixed.fake"), "x");
    // The first request sets the spelling that the resource keeps; the second differs in case and
    // in slashes but leads to the same entry.
    CResourceHandle first = m_pManager->LoadResource(Base::CFileName(m_strDir + "\\Sub\\Mixed.fake"));
    Base::CString strUpper = Base::CString(m_strDir + "/SUB/MIXED.fake");
    CResourceHandle second = m_pManager->LoadResource(Base::CFileName(strUpper));
    EXPECT_TRUE(first == second);
    EXPECT_EQ(m_pManager->GetResourceCount(), 1u);
    // The first name stays, with backslashes.
    Base::CString strExpected(m_strDir + "\\Sub\\Mixed.fake");
    // The directory part may itself contain forward slashes, so the whole expected name is
    // converted and not just the part written here.
    std::replace(strExpected.begin(), strExpected.end(), '/', '\\');
    EXPECT_EQ(first.Get()->GetName(), strExpected);
    // The file is found although the last request spelled it in capitals.
    Drain();
    EXPECT_EQ(CTypedResourceHandle<CFakeResource>(first)->m_strText, "x");
}

TEST_F(CResourceManagerTest, NestedLoadsGoFirstAndTheParentIsAnnouncedLast)
{
    WriteFile(PathOf("one.fake"), "1");
    WriteFile(PathOf("two.fake"), "2");
    // The parent file lists one path per line, and the children keep that order: index 0 is
    // one.fake, index 1 is two.fake.
    WriteFile(PathOf("parent.nest"), PathOf("one.fake") + "\n" + PathOf("two.fake") + "\n");

    CTypedResourceHandle<CFakeResource> parent = m_pManager->LoadResource(FileOf("parent.nest"));
    CLoadedCounter counter;
    parent->RegisterToEventLoaded(&counter);

    m_pManager->Update(0.0f); // runs the parent's loader, which queues [two, one] in front of it
    ASSERT_EQ(parent->m_Children.size(), 2u);
    // The parent stays queued behind its children, which gives 2 + 1 = 3 entries. Its own text has
    // been read, but it is not announced while they wait.
    EXPECT_EQ(m_pManager->GetQueuedLoadCount(), 3u);
    EXPECT_EQ(counter.m_iCount, 0);

    // Each nested request goes to the very front, so the later one overtakes the earlier: the
    // queue is two, one, parent, and each Update takes one entry off it.
    m_pManager->Update(0.0f);
    EXPECT_TRUE(parent->m_Children[1].Get()->IsLoaded()) << "the second request is served first";
    EXPECT_FALSE(parent->m_Children[0].Get()->IsLoaded());
    m_pManager->Update(0.0f);
    EXPECT_TRUE(parent->m_Children[0].Get()->IsLoaded());
    EXPECT_EQ(counter.m_iCount, 0);
    // The fourth Update reaches the parent with no child left before it. It only announces the
    // parent; the loader is not run again, as the three logged calls below show.
    m_pManager->Update(0.0f);
    EXPECT_EQ(counter.m_iCount, 1);
    EXPECT_TRUE(parent->IsLoaded());
    EXPECT_EQ(m_pManager->GetQueuedLoadCount(), 0u);

    // The log lists the parent first because its loader ran first, although it was announced last.
    // The number after a name is the size: each child file holds one character, hence the 1.
    const std::vector<std::string> expected = {"Load " + parent->GetName() + " " +
                                                   std::to_string(parent->m_uSize),
                                               "Load " + parent->m_Children[1].Get()->GetName() + " 1",
                                               "Load " + parent->m_Children[0].Get()->GetName() + " 1"};
    EXPECT_EQ(Calls(), expected);
    parent->UnregisterFromEventLoaded(&counter);
}

TEST_F(CResourceManagerTest, ReleaseDeletesAndReloadMakesANewResource)
{
    WriteFile(PathOf("a.fake"), "a");
    // A queued request holds a reference of its own. Loading at once leaves this handle as the
    // only one, so that Release really deletes the resource.
    m_pManager->SetDeferredLoading(false);
    CResourceHandle handle = m_pManager->LoadResource(FileOf("a.fake"));
    EXPECT_EQ(CFakeResource::LiveCount(), 1);
    handle.Release();
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(CFakeResource::LiveCount(), 0);
    EXPECT_EQ(m_pManager->GetResourceCount(), 0u);

    // The old resource is gone, so the same name leads to a new object and a second loader call
    // instead of a lookup.
    CTypedResourceHandle<CFakeResource> again = m_pManager->LoadResource(FileOf("a.fake"));
    EXPECT_EQ(again->m_strText, "a");
    EXPECT_EQ(Calls().size(), 2u) << "loaded a second time";
}

TEST_F(CResourceManagerTest, HandleCopiesKeepTheCountExact)
{
    // The typed GetResource makes the resource when the name is not held yet, without a file or a
    // load, and this handle is its first reference.
    CTypedResourceHandle<CFakeResource> handle = m_pManager->GetResource<CFakeResource>("thing");
    IResource* pResource = handle.Get();
    EXPECT_EQ(pResource->GetReferenceCount(), 1u);
    {
        CResourceHandle copy(handle);
        CResourceHandle assigned;
        assigned = copy;
        // The three references are handle, copy and assigned.
        EXPECT_EQ(pResource->GetReferenceCount(), 3u);
        // Self-assignment keeps the count (through a reference, so that no
        // compiler flags the statement itself).
        CResourceHandle& self = assigned;
        assigned = self;
        // Both sides already refer to the same resource, so one reference is given up and one is
        // taken, and the count stays at 3.
        copy = handle;
        EXPECT_EQ(pResource->GetReferenceCount(), 3u);
        // Assigning an empty handle gives up the old reference and takes none: 3 becomes 2.
        assigned = CResourceHandle();
        EXPECT_EQ(pResource->GetReferenceCount(), 2u);
    }
    // Self-assignment is tried again with a single reference left. If the handle let go of it
    // before taking a new one, the count would reach 0 and the resource would be deleted under it.
    CResourceHandle& self = handle;
    handle = self;
    // Leaving the block destroyed copy and assigned, which brings the count back to 1.
    EXPECT_EQ(pResource->GetReferenceCount(), 1u);
    EXPECT_TRUE(handle.IsValid());
    EXPECT_EQ(handle.Get(), pResource);

    CResourceHandle invalid;
    EXPECT_FALSE(invalid.IsValid());
    // Empty handles are equal to each other, differ from a valid one and sort before it, so
    // comparisons need no check for validity first.
    EXPECT_TRUE(invalid != handle);
    EXPECT_TRUE(invalid == CResourceHandle());
    EXPECT_TRUE(invalid < handle);
    // Converting an empty handle to a typed one is allowed and gives a null pointer; the class is
    // a matter only for a handle that holds something.
    EXPECT_EQ(CTypedResourceHandle<CFakeResource>(invalid).Get(), nullptr);
    EXPECT_TRUE(handle.IsKindOf(CResourceHandle::StaticTypeId()));
    // The question is about the class of the handle, not of the resource: a typed handle is also a
    // plain one, but a plain handle is not a typed one.
    EXPECT_FALSE(invalid.IsKindOf(CTypedResourceHandle<CFakeResource>::StaticTypeId()));
}

TEST_F(CResourceManagerTest, GetResourceFindsOnlyWhatExists)
{
    // The untyped GetResource only looks a name up. An unknown name gives an invalid handle and
    // leaves no entry behind, unlike the typed form used below.
    EXPECT_FALSE(m_pManager->GetResource("nothing").IsValid());
    EXPECT_EQ(m_pManager->GetResourceCount(), 0u);

    CTypedResourceHandle<CFakeResource> created = m_pManager->GetResource<CFakeResource>("Some\\Name");
    EXPECT_EQ(created->GetName(), "Some\\Name");
    // A resource that was only made has had no load requested and has no file name, even if its
    // name looks like a path.
    EXPECT_FALSE(created->IsLoadRequested());
    EXPECT_FALSE(created->GetFileName().IsValid());
    CResourceHandle found = m_pManager->GetResource("some\\NAME");
    EXPECT_TRUE(found == created);
    // With the name already held, the typed form returns the existing resource whatever the case
    // of the letters.
    EXPECT_EQ(m_pManager->GetResource<CFakeResource>("SOME\\name").Get(), created.Get());
}

TEST_F(CResourceManagerTest, GetResourceOfAnotherClassIsABadCast)
{
    CTypedResourceHandle<CFakeResource> fake = m_pManager->GetResource<CFakeResource>("shared");
    // Names are compared without regard to case, so "SHARED" finds the fake resource and the
    // request for another class must fail instead of making a second entry.
    EXPECT_CHECK_FAILS(m_pManager->GetResource<COtherResource>("SHARED"),
                       "Bad cast, object type is not this one");
    EXPECT_EQ(m_pManager->GetResourceCount(), 1u);
    // The failed cast must not leave a reference behind, or the resource would outlive its last
    // handle.
    EXPECT_EQ(fake.Get()->GetReferenceCount(), 1u);
    // The same for a loader of another class asked for a name already held.
    WriteFile(PathOf("x.other"), "");
    EXPECT_CHECK_FAILS(m_pManager->GetResource<COtherResource>("shared"), "Bad cast");
}

TEST_F(CResourceManagerTest, StopWithALiveHandleFails)
{
    CResourceHandle handle = m_pManager->GetResource<CFakeResource>("alive");
    // The handle still holds a reference, so Stop must report the resource instead of deleting it
    // under its user.
    EXPECT_CHECK_FAILS(m_pManager->Stop(), "Some resources haven't been released!!");
    handle.Release();
    // Leaves a running manager with the fakes registered, as the test found it.
    m_pManager->Start();
    RegisterFakes();
}

TEST_F(CResourceManagerTest, StopDropsTheLoadsStillQueued)
{
    // A quit while loading: the only reference left is the queued request's.
    WriteFile(PathOf("a.fake"), "a");
    m_pManager->LoadResource(FileOf("a.fake"));
    EXPECT_EQ(CFakeResource::LiveCount(), 1);
    // Stop has to empty the queue before it looks for unreleased resources; otherwise the
    // reference held by the request would cause the failure that the test above expects.
    EXPECT_NO_CHECK_FAILURE(m_pManager->Stop());
    EXPECT_EQ(CFakeResource::LiveCount(), 0);
    EXPECT_EQ(m_pManager->GetQueuedLoadCount(), 0u);
    EXPECT_TRUE(Calls().empty()) << "nothing was loaded";
    m_pManager->Start();
    RegisterFakes();
}

TEST_F(CResourceManagerTest, StreamingSharesOneFileClosedAfterTheLastRelease)
{
    WriteFile(PathOf("music.stream"), "samples");
    CTypedResourceHandle<CFakeResource> first = m_pManager->StreamResource(FileOf("music.stream"));
    // The other spelling finds the resource already streaming, so no second file is opened.
    CTypedResourceHandle<CFakeResource> second = m_pManager->StreamResource(FileOf("MUSIC.stream"));
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(m_pManager->GetStreamCount(), 1u);
    EXPECT_EQ(Calls().size(), 1u) << "opened once";
    EXPECT_TRUE(first->IsStreamed());
    EXPECT_TRUE(first->IsLoadRequested());
    // A streamed resource counts as requested but not as loaded; its content comes through
    // m_pStreamReader, which still stands at the start of the 7 bytes.
    EXPECT_FALSE(first->IsLoaded());
    EXPECT_EQ(first->m_pStreamReader->Read(7), "samples");

    first.Release();
    // The stream belongs to the resource and not to a handle, so it stays open as long as the
    // second handle lives.
    EXPECT_EQ(m_pManager->GetStreamCount(), 1u);
    second.Release();
    EXPECT_EQ(m_pManager->GetStreamCount(), 0u);
}

TEST_F(CResourceManagerTest, StreamingErrors)
{
    // A file that cannot be opened streams nothing, with a warning.
    CTypedResourceHandle<CFakeResource> missing = m_pManager->StreamResource(FileOf("missing.stream"));
    EXPECT_TRUE(missing->IsStreamed());
    EXPECT_TRUE(missing->m_pStreamReader->IsEndOfStream());
    EXPECT_TRUE(LoggedAt("for streaming", Base::LogLevel::Warning));
    missing.Release();

    EXPECT_CHECK_FAILS(m_pManager->StreamResource(FileOf("a.unknown")), "No loader for this type of file");
    // The file exists, so the failure comes from the loader's lack of streaming and not from
    // opening the file.
    WriteFile(PathOf("a.fake"), "");
    EXPECT_CHECK_FAILS(m_pManager->StreamResource(FileOf("a.fake")),
                       "Cannot stream resource " + Base::CFileName(PathOf("a.fake")).GetFullFileName() +
                           ".\nThis type of resource does not support streaming.");
}

TEST_F(CResourceManagerTest, LoadErrors)
{
    EXPECT_CHECK_FAILS(m_pManager->LoadResource(FileOf("a.unknown")), "No loader Found for file ");
    // A registered extension without a loader.
    m_pManager->GetLoaderManager()->RegisterLoader(
        "noloader", new Engine::CResourceInfo(1, "", "noloader", 1, false, nullptr, nullptr));
    EXPECT_CHECK_FAILS(m_pManager->LoadResource(FileOf("a.noloader")), "pInfo && pInfo->m_pLoader failed");
    Base::CStreamReader reader;
    // A load from a stream has no file extension to go by, so the loader is looked up by the type
    // name passed in.
    EXPECT_CHECK_FAILS(m_pManager->LoadResource("thing", reader, Base::CCRCString("nope"), 0),
                       "No loader found for this stream (trying to load thing)");
    // The three requests failed before a resource was entered, so no half-made entries remain.
    EXPECT_EQ(m_pManager->GetResourceCount(), 0u);

    // A missing file fails in the Update that serves it.
    CResourceHandle handle = m_pManager->LoadResource(FileOf("missing.fake"));
    EXPECT_CHECK_FAILS(m_pManager->Update(0.0f), "Can't open file " + PathOf("missing.fake"));
    // The failure left the manager serving nothing: the next load queues at the back.
    WriteFile(PathOf("b.fake"), "b");
    CResourceHandle other = m_pManager->LoadResource(FileOf("b.fake"));
    Drain();
    EXPECT_TRUE(other.Get()->IsLoaded());
}

TEST_F(CResourceManagerTest, AtCheckLevelTwoPathsStayInsideTheGameFolder)
{
    // The fixture's manager is replaced by one started at the check level that this test needs.
    TearDown();
    StartManager(Engine::ResourceCheck::UseMasterFile);
    // Immediate loading makes a failure to open a file show up in LoadResource itself, where it
    // can be told apart from a refused path.
    m_pManager->SetDeferredLoading(false);
    m_pManager->SetUserFolder(Base::CDirName(Base::CString(m_strDir + "/user")));
    const std::string strOutside = m_strDir + "/outside.fake";
    // The file exists, so a path that leads to it can only fail because of the path check.
    WriteFile(strOutside, "secret");
    std::filesystem::create_directories(m_strDir + "/user/Saves");
    WriteFile(m_strDir + "/user/Saves/a.fake", "save");

    // Refused, naming the path: a ".." segment anywhere, an absolute path
    // outside the user folder.
    const auto refusal = [](const std::function<void()>& _Load)
    {
        try
        {
            _Load();
        }
        catch (const Base::CException& exception)
        {
            return std::string(exception.GetMessage());
        }
        return std::string("not refused");
    };
    // A ".." segment is enough for a refusal, wherever the path ends up: "Data/Sub/../../x.fake"
    // comes out as x.fake, still inside the folder, and is refused all the same. The last two
    // paths begin in the user folder but climb out of it.
    for (const std::string& strPath :
         {std::string("Data\\..\\..\\..\\outside.fake"), std::string("Data/Sub/../../x.fake"), strOutside,
          m_strDir + "/user/../outside.fake", m_strDir + "/user/Saves/../../outside.fake"})
    {
        const Base::CFileName path{Base::CString(strPath)};
        const std::string strExpected =
            "The resource path " + Base::ToNativePath(path.GetFullFileName()) + " leaves the game's folder";
        EXPECT_EQ(refusal([&] { m_pManager->LoadResource(path); }), strExpected);
        // Streaming has to apply the same check with the same message, or it would be a way around
        // the one in LoadResource.
        EXPECT_EQ(refusal([&] { m_pManager->StreamResource(path); }), strExpected);
    }
    // The check comes before the resource is entered, so refused paths leave nothing in the
    // manager.
    EXPECT_EQ(m_pManager->GetResourceCount(), 0u);

    // Accepted: a relative path (here a missing file: the open fails after the
    // check) and a save in the user folder.
    EXPECT_CHECK_FAILS(m_pManager->LoadResource(Base::CFileName("Data\\missing.fake")), "Can't open file");
    // This path is absolute too, but it lies below the folder given to SetUserFolder and has no
    // ".." segment.
    CResourceHandle save =
        m_pManager->LoadResource(Base::CFileName(Base::CString(m_strDir + "/user/Saves/a.fake")));
    EXPECT_TRUE(save.Get()->IsLoaded());
    save.Release();

    // Unchecked (-unsafe), the path is not looked at.
    m_pManager->SetCheckLevel(Engine::ResourceCheck::None);
    // The same path was refused in the loop above; only the check level has changed.
    CResourceHandle unchecked =
        m_pManager->LoadResource(Base::CFileName(Base::CString(m_strDir + "/user/../outside.fake")));
    EXPECT_TRUE(unchecked.Get()->IsLoaded());
}

TEST_F(CResourceManagerTest, StreamRequestsGoToTheLoaderDirectly)
{
    Base::CBuffer buffer;
    buffer.Assign("payload", 7);
    Base::CStreamReader reader(buffer);
    // The type name "fake" picks the loader in place of a file extension, and the size of 4 limits
    // the read: of the 7 bytes in the buffer only "payl" arrives.
    CTypedResourceHandle<CFakeResource> handle = m_pManager->LoadResource("from memory", reader, "fake", 4);
    EXPECT_FALSE(handle->IsLoaded());
    Drain();
    EXPECT_TRUE(handle->IsLoaded());
    EXPECT_EQ(handle->m_strText, "payl");
    // The name given to a stream load is just a name and does not become a file name.
    EXPECT_FALSE(handle->GetFileName().IsValid());
}

TEST_F(CResourceManagerTest, RenameOntoAHeldNameIsRefused)
{
    CTypedResourceHandle<CFakeResource> project = m_pManager->GetResource<CFakeResource>("Old");
    CTypedResourceHandle<CFakeResource> holder = m_pManager->GetResource<CFakeResource>("Target");

    // The name stays with the resource that holds it; the renamed one keeps
    // its name and key, so every live resource stays reachable by name.
    m_pManager->RenameResource(project, "target");
    EXPECT_EQ(project->GetName(), "Old");
    EXPECT_EQ(m_pManager->GetResource("OLD").Get(), project.Get());
    EXPECT_EQ(m_pManager->GetResource("TARGET").Get(), holder.Get());
    // The lookups above returned temporary handles, and the refused rename kept none, so project
    // holds the only reference.
    EXPECT_EQ(project.Get()->GetReferenceCount(), 1u);

    // Releasing the renamed one leaves the holder found by its name; a load
    // of that name finds the same object, never a second one.
    project.Release();
    EXPECT_EQ(m_pManager->GetResource<CFakeResource>("Target").Get(), holder.Get());
    EXPECT_EQ(m_pManager->GetResourceCount(), 1u);

    // A free name is taken; renaming to the same name in other case does nothing.
    m_pManager->RenameResource(holder, "Moved");
    EXPECT_EQ(holder->GetName(), "Moved");
    // The old key goes away with the rename; a lookup by it must not find the resource any more.
    EXPECT_FALSE(m_pManager->GetResource("Target").IsValid());
    m_pManager->RenameResource(holder, "MOVED");
    // "MOVED" gives the same key as "Moved", so the first spelling stays.
    EXPECT_EQ(holder->GetName(), "Moved");
    holder.Release();
    EXPECT_EQ(m_pManager->GetResourceCount(), 0u);
}

TEST_F(CResourceManagerTest, SaveWritesAndRecordsTheMasterFile)
{
    CTypedResourceHandle<CFakeResource> handle = m_pManager->GetResource<CFakeResource>("doc");
    handle->m_strText = "saved text";
    const Base::CCRC32 crc = m_pManager->SaveResource(handle, FileOf("doc.fake"));
    // The returned CRC covers exactly the bytes written, here the 10 characters of "saved text".
    EXPECT_EQ(crc, Base::CCRC32("saved text", 10));
    EXPECT_EQ(ReadFile(PathOf("doc.fake")), "saved text");
    // A successful save also makes the target the resource's file name, which it did not have
    // before.
    EXPECT_EQ(handle->GetFileName(), FileOf("doc.fake"));
    // No file with "~" added to its name may remain next to the saved one.
    EXPECT_FALSE(std::filesystem::exists(PathOf("doc.fake~")));

    EXPECT_CHECK_FAILS(m_pManager->SaveResource(handle, FileOf("doc.nest")),
                       "No Saver for this type of file");
    EXPECT_CHECK_FAILS(m_pManager->SaveResource(handle, FileOf("doc.unknown")),
                       "!pResourceInfo || pResourceInfo->m_pSaver != NULL failed");
}

TEST_F(CResourceManagerTest, FailedSaveChangesNothing)
{
    CTypedResourceHandle<CFakeResource> handle = m_pManager->GetResource<CFakeResource>("doc");
    handle->m_strText = "new";
    const Base::CFileName good = FileOf("doc.fake");
    // The first save gives the resource a file name, so that the failed one below has something it
    // could wrongly replace.
    m_pManager->SaveResource(handle, good);
    EXPECT_EQ(handle->GetFileName(), good);

    const Base::CFileName bad(m_strDir + "/missing/folder/doc.fake");
    // A write that fails is reported by the null CRC and in the log, not by an exception, so
    // callers have to look at the return value.
    EXPECT_EQ(m_pManager->SaveResource(handle, bad), Base::CCRC32::Null());
    EXPECT_EQ(handle->GetFileName(), good);
    // Saving does not create folders that are missing on the way to the file.
    EXPECT_FALSE(std::filesystem::exists(m_strDir + "/missing"));
    EXPECT_TRUE(LoggedAt("could not be saved", Base::LogLevel::Error));
    // The file is named as the system names it.
    EXPECT_TRUE(LoggedAt("Cannot write file " + m_strDir + "/missing/folder/doc.fake", Base::LogLevel::Error));
}

TEST_F(CResourceManagerTest, ImportMapsTheImportedResource)
{
    class CFakeImporter : public CResourceImporter
    {
    public:
        CResourceHandle Import(CResourceImporterOptions& _Options) override
        {
            ++m_iImports;
            // The resource is named after the file without its extension, so movie.imp becomes
            // "movie". A repeated import finds that name and returns the same resource.
            CResourceHandle handle = CResourceManager::GetInstance()->GetResource<CFakeResource>(
                _Options.m_FileName.GetFileNameNoExt());
            return handle;
        }
        int m_iImports = 0;
    };
    class CFakeImporterFactory : public CResourceImporterFactory
    {
    public:
        using CResourceImporterFactory::CResourceImporterFactory;
        CResourceImporter* Create() override { return new CFakeImporter(); }
    };
    m_pManager->GetImporterManager()->RegisterImporterFactory("imp", new CFakeImporterFactory("imp"));

    CResourceImporterOptions options(FileOf("movie.imp"));
    CResourceHandle first = m_pManager->ImportResource(options);
    CResourceHandle second = m_pManager->ImportResource(options);
    EXPECT_TRUE(first == second);
    EXPECT_EQ(m_pManager->GetResource("MOVIE").Get(), first.Get());
    // Two imports used one importer: the manager keeps the one that the factory made for the
    // first.
    EXPECT_EQ(m_pManager->GetImporterManager()->GetImporterCount(), 1u);

    CResourceImporterOptions png(FileOf("picture.png"));
    EXPECT_CHECK_FAILS(m_pManager->ImportResource(png), "No Importer for this type of file");
    m_pManager->GetImporterManager()->UnregisterImporterFactory("imp");
}

TEST_F(CResourceManagerTest, UncheckedLoadIgnoresABadHeaderCRC)
{
    Base::CBuffer header;
    {
        // A text header announcing data whose CRC does not match.
        Base::CStreamWriter writer(header);
        writer.Write(Base::CString("ZKA\r\ntvk\r\nfake\r\n1 1\r\n\r\n4\r\n1\r\n"));
    }
    // One more line is appended after the header bytes, followed by the data itself. With checks
    // off the loader sees only "data".
    WriteFile(PathOf("bad.tvkfake"),
              std::string(reinterpret_cast<const char*>(header.GetData()), header.GetSize()) + "0\r\ndata");
    m_pManager->SetDeferredLoading(false);
    m_pManager->SetCheckLevel(ResourceCheck::None);
    CTypedResourceHandle<CFakeResource> loaded = m_pManager->LoadResource(FileOf("bad.tvkfake"));
    EXPECT_EQ(loaded->m_strText, "data");
    // Without this release the next LoadResource would find the loaded resource and never read the
    // file again.
    loaded.Release();

    m_pManager->SetCheckLevel(ResourceCheck::DataCRC);
    EXPECT_CHECK_FAILS(m_pManager->LoadResource(FileOf("bad.tvkfake")), "Header CRC does not match");
}

// A resource made in memory and entered as loaded is what LoadResource of its
// name answers, with no loader for its extension and no file.
TEST_F(CResourceManagerTest, AResourceEnteredAsLoadedIsLoadedWithoutAFile)
{
    CTypedResourceHandle<CFakeResource> made = m_pManager->GetResource<CFakeResource>("Mem\\Made.nothing");
    made->m_strText = "in memory";
    CLoadedCounter counter;
    made->RegisterToEventLoaded(&counter);
    // The first call marks the resource as loaded and raises the event; the second finds it loaded
    // and does nothing, so the counter stays at 1.
    m_pManager->SetLoaded(made);
    m_pManager->SetLoaded(made);
    EXPECT_EQ(counter.m_iCount, 1);
    EXPECT_TRUE(made->IsLoaded());
    made->UnregisterFromEventLoaded(&counter);

    // Both modes must give the same answer: a resource that is already loaded is neither queued
    // nor passed to a loader, even when asked for by another spelling.
    for (bool bDeferred : {true, false})
    {
        m_pManager->SetDeferredLoading(bDeferred);
        CTypedResourceHandle<CFakeResource> loaded = m_pManager->LoadResource(Base::CFileName("mem/MADE.nothing"));
        EXPECT_EQ(loaded.Get(), made.Get());
        EXPECT_EQ(loaded->m_strText, "in memory");
        EXPECT_EQ(m_pManager->GetQueuedLoadCount(), 0u);
    }
    EXPECT_TRUE(Calls().empty());
    // A resource that is only made (not entered) still needs a loader.
    CResourceHandle other = m_pManager->GetResource<CFakeResource>("other.nothing");
    EXPECT_CHECK_FAILS(m_pManager->LoadResource(Base::CFileName("other.nothing")), "No loader Found");
    // An empty handle has no resource to mark and is refused with a failure.
    EXPECT_CHECK_FAILS(m_pManager->SetLoaded(CResourceHandle()), "valid handle");
}
