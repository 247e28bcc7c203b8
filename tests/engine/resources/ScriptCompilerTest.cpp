/*
 * Checks the script compiler's program cache and build sequence with a fake compiler and fake
 * programs that write their calls into one shared list. A test takes scripts from a started
 * resource manager, asks the compiler for a program and compares the list with the expected order
 * of calls. A counter of live programs shows when the compiler has deleted them. Both are static
 * and outlive a test, so the fixture clears the list at the start and checks at the end that the
 * counter is back at zero. The last test needs no compiler and checks the flags of a script
 * argument.
 */
#include "engine/app/EngineResourceRows.h"
#include "engine/resources/ScriptCompiler.h"

#include "engine/resources/ResourceManager.h"
#include "engine/resources/ScriptLoader.h"

#include "foundation/Logger.h"

#include "tests/support/CheckFailure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace
{
// Programs and compiler share this one list, so a comparison also proves the order between their
// calls.
std::vector<std::string>& CompilerCalls()
{
    static std::vector<std::string> s_Calls;
    return s_Calls;
}

class CFakeProgram : public CProgram
{
    ZK_DECLARE_TYPE(CFakeProgram, CProgram)

    CFakeProgram(const Base::CString& _strName, const Base::CString& _strEntryPoint)
        : CProgram(_strName, _strEntryPoint)
    {
        ++LiveCount();
    }
    ~CFakeProgram() override { --LiveCount(); }

    bool LoadObject(const CTypedResourceHandle<CObjectScript>& _Script) override
    {
        CompilerCalls().push_back("LoadObject " + _Script->GetSource());
        // Object scripts become compiled here, without a call of Compile.
        SetCompiled(true);
        return true;
    }
    bool Compile() override
    {
        CompilerCalls().push_back("Compile " + GetName());
        SetCompiled(true);
        return true;
    }
    bool Call(const std::vector<CScriptArgument>*, int32_t, int32_t) override { return true; }
    void Shutdown() override { CompilerCalls().push_back("Shutdown " + GetName()); }
    // Runs only when SetEntryPoint brings a different name, not for the entry point given at
    // construction.
    void OnEntryPointChanged(const Base::CString& _strOld, const Base::CString& _strNew) override
    {
        CompilerCalls().push_back("EntryPoint " + _strOld + " -> " + _strNew);
    }

    // Programs constructed and not yet destroyed. Zero after a release or a shutdown proves that
    // the compiler deleted what CreateProgram gave it.
    static int& LiveCount()
    {
        static int s_iLive = 0;
        return s_iLive;
    }
};

// Records what Build sees: the pending sources, in order.
class CFakeCompiler : public CScriptCompiler
{
    ZK_DECLARE_TYPE(CFakeCompiler, CScriptCompiler)

    void Build(CProgram* _pProgram) override
    {
        // The line holds the source texts, not the file names: scripts a.zk "A" and b.zk "B" give
        // "Build Level A B".
        std::string strLine = "Build " + _pProgram->GetName();
        for (const auto& source : GetSources())
            strLine += " " + source.second->GetSource();
        CompilerCalls().push_back(strLine);
    }
    CProgram* CreateProgram(const Base::CString& _strName, const Base::CString& _strEntryPoint) override
    {
        CompilerCalls().push_back("Create " + _strName + " [" + _strEntryPoint + "]");
        // The compiler owns the new program and deletes it at the last release or in Shutdown.
        return new CFakeProgram(_strName, _strEntryPoint);
    }
};

class ScriptCompilerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CompilerCalls().clear();
        ASSERT_TRUE(m_Manager.Start());
    }
    void TearDown() override
    {
        // Must come before the count, since it deletes programs that a failed test left behind.
        // After the shutdown test this is a second call, on an emptied compiler.
        m_Compiler.Shutdown();
        EXPECT_EQ(CFakeProgram::LiveCount(), 0);
    }

    // A source script named after its file, holding _strText.
    CTypedResourceHandle<CSourceScript> Source(const std::string& _strPath, const std::string& _strText)
    {
        CTypedResourceHandle<CSourceScript> script = m_Manager.GetResource<CSourceScript>(_strPath);
        // Build orders and merges sources by this file name, so a script without it would not take
        // its proper place.
        script->SetFileName(Base::CFileName(_strPath));
        script->SetSource(_strText);
        return script;
    }

    CTypedResourceHandle<CScriptProject> Project(const std::string& _strName,
                                                 const std::vector<CTypedResourceHandle<CSourceScript>>& _Scripts)
    {
        CTypedResourceHandle<CScriptProject> project = m_Manager.GetResource<CScriptProject>(_strName);
        for (const auto& script : _Scripts)
            project->AddScript(script);
        return project;
    }

    // Declared before the compiler, so it is destroyed after it and outlives any script handle the
    // compiler holds.
    CResourceManager m_Manager{GetEngineResourceRows()};
    CFakeCompiler m_Compiler;
};
} // namespace

TEST_F(ScriptCompilerTest, SameProjectTwiceSharesOneProgramUntilTheLastRelease)
{
    CTypedResourceHandle<CScriptProject> project = Project("Game", {Source("Scripts\\a.zk", "A")});
    CProgram* pFirst = m_Compiler.GetProgram(project);
    CProgram* pSecond = m_Compiler.GetProgram(project);
    ASSERT_EQ(pFirst, pSecond);
    EXPECT_EQ(pFirst->GetReferenceCount(), 2u);
    // The second request adds no call. The brackets are empty because the project sets no entry
    // point.
    EXPECT_EQ(CompilerCalls(), (std::vector<std::string>{"Create Game []", "Build Game A", "Compile Game"}));
    EXPECT_TRUE(m_Compiler.GetSources().empty());

    m_Compiler.ReleaseProgram(pFirst);
    // Two requests made two references, so the first release leaves one and the program stays in
    // the cache.
    EXPECT_EQ(m_Compiler.FindProgram("Game"), pFirst);
    EXPECT_EQ(CFakeProgram::LiveCount(), 1);
    m_Compiler.ReleaseProgram(pSecond);
    EXPECT_EQ(m_Compiler.FindProgram("Game"), nullptr);
    EXPECT_EQ(CFakeProgram::LiveCount(), 0);
    EXPECT_EQ(CompilerCalls().back(), "Shutdown Game");
    m_Compiler.ReleaseProgram(nullptr);
}

TEST_F(ScriptCompilerTest, BuildSeesEachFileOnceInFileNameOrder)
{
    CTypedResourceHandle<CSourceScript> a = Source("Scripts\\a.zk", "A");
    CTypedResourceHandle<CSourceScript> b = Source("Scripts\\b.zk", "B");
    // The project keeps the repeated b as a third entry; dropping it is left to the compiler.
    CTypedResourceHandle<CScriptProject> project = Project("Level", {b, a, b});
    ASSERT_EQ(project->GetScripts().size(), 3u);
    CProgram* pProgram = m_Compiler.GetProgram(project);
    // Entry 0 is the Create call, so the build is entry 1.
    EXPECT_EQ(CompilerCalls()[1], "Build Level A B");

    // The build emptied the pending sources, so a is new again; the second add is refused as a
    // duplicate.
    EXPECT_TRUE(m_Compiler.AddSource(a));
    EXPECT_FALSE(m_Compiler.AddSource(a));
    m_Compiler.ReleaseProgram(pProgram);
}

TEST_F(ScriptCompilerTest, ProgramsFromSingleScriptsAreBuiltOrLoadedAndCachedByName)
{
    CTypedResourceHandle<CSourceScript> source = Source("Shaders\\Default.pssource", "text");
    source->SetEntryPoint("PixelMain");
    CTypedResourceHandle<CObjectScript> object = m_Manager.GetResource<CObjectScript>("Shaders\\Default.psobject");
    object->SetSource("object text");

    CProgram* pSource = m_Compiler.GetProgram("Default", source);
    // The name alone is the cache key: "Default" exists, so the object script is ignored and
    // nothing is loaded.
    CProgram* pAgain = m_Compiler.GetProgram("Default", object);
    CProgram* pObject = m_Compiler.GetProgram("Precompiled", object);
    EXPECT_EQ(pSource, pAgain);
    EXPECT_NE(pSource, pObject);
    EXPECT_EQ(pSource->GetEntryPoint(), "PixelMain");
    EXPECT_EQ(CompilerCalls(), (std::vector<std::string>{"Create Default [PixelMain]", "Build Default text", "Compile Default",
                                                 "Create Precompiled []", "LoadObject object text"}));
    EXPECT_TRUE(pObject->IsCompiled());
    // pSource and pAgain are one program with two references, so both must be released.
    m_Compiler.ReleaseProgram(pSource);
    m_Compiler.ReleaseProgram(pAgain);
    m_Compiler.ReleaseProgram(pObject);
}

TEST_F(ScriptCompilerTest, EntryPointDefaultsToMainAndChangesCallTheHook)
{
    // Made without the compiler, on the stack, so it is gone before TearDown counts live programs.
    CFakeProgram program("P", "");
    EXPECT_EQ(program.GetEntryPoint(), "main");
    program.SetEntryPoint("main");
    EXPECT_TRUE(CompilerCalls().empty());
    program.SetEntryPoint("InitScripts");
    program.SetEntryPoint("InitScripts");
    EXPECT_EQ(program.GetEntryPoint(), "InitScripts");
    EXPECT_EQ(CompilerCalls(), (std::vector<std::string>{"EntryPoint main -> InitScripts"}));
}

TEST_F(ScriptCompilerTest, ShutdownLogsProgramsStillReferencedAndDeletesThem)
{
    CProgram* pProgram = m_Compiler.GetProgram(Project("Held", {Source("Scripts\\a.zk", "A")}));
    ASSERT_NE(pProgram, nullptr);
    // The log is shared by all tests, so only growth from this point shows that Shutdown logged
    // something.
    const size_t uLogs = Base::CLogger::GetInstance().GetLogs().size();
    // Deletes the program although one reference is left; pProgram dangles from here on and must
    // not be released.
    m_Compiler.Shutdown();
    EXPECT_EQ(CFakeProgram::LiveCount(), 0);
    EXPECT_TRUE(m_Compiler.GetPrograms().empty());
    const auto& logs = Base::CLogger::GetInstance().GetLogs();
    ASSERT_GT(logs.size(), uLogs);
    EXPECT_NE(logs.back().m_strText.find("Held is still referenced 1"), std::string::npos);
    EXPECT_EQ(logs.back().m_uLevel, Base::LogLevel::Error);
}

TEST(ScriptArgumentTest, FlagTests)
{
    CScriptArgument argument;
    argument.m_uKind = 0x508;
    EXPECT_TRUE(argument.IsClass());
    EXPECT_TRUE(argument.IsReference());
    EXPECT_FALSE(argument.IsPointer());
    EXPECT_FALSE(argument.IsArithmetic());
    // 0x508 and 0x208 both contain 0x008, yet only the second is a pointer, so IsPointer cannot
    // rest on that bit alone.
    argument.m_uKind = 0x208;
    EXPECT_TRUE(argument.IsPointer());
    argument.m_uKind = 0xA0;
    EXPECT_TRUE(argument.IsArithmetic());
}
