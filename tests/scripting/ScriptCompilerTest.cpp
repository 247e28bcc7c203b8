// The compiler: include directives, sections and compile messages; the script
// loaders.

#include "tests/scripting/ScriptTestSupport.h"

#include "engine/resources/Script.h"

#include <filesystem>

using namespace ScriptTest;

namespace
{
// "<section> (<row>, <column>): INFO: |WARNING: |ERROR: <message>" with numbers.
bool IsCompileMessage(const std::string& _strText, const std::string& _strSection)
{
    // The blank and bracket belong to the prefix, so a section whose name merely begins the same
    // way is not accepted.
    if (!_strText.starts_with(_strSection + " ("))
        return false;
    size_t uPosition = _strSection.size() + 2;
    // The first round reads the row up to ", " and the second the column up to "): ". In "a.zkass
    // (2, 37): ERROR: x" the position goes from 9 to 12 and then to 17, where the prefix starts.
    for (const char* pSeparator : {", ", "): "})
    {
        // No digits at all or digits up to the end of the text both fail. The end has to be tested
        // before compare, which throws for a position beyond the text.
        const size_t uDigits = _strText.find_first_not_of("0123456789", uPosition);
        if (uDigits == uPosition || uDigits == std::string::npos ||
            _strText.compare(uDigits, std::char_traits<char>::length(pSeparator), pSeparator) != 0)
            return false;
        uPosition = uDigits + std::char_traits<char>::length(pSeparator);
    }
    for (const char* pPrefix : {"INFO: ", "WARNING: ", "ERROR: "})
    {
        // A known prefix is not enough: at least one character of message must follow it.
        if (_strText.compare(uPosition, std::char_traits<char>::length(pPrefix), pPrefix) == 0)
            return _strText.size() > uPosition + std::char_traits<char>::length(pPrefix);
    }
    return false;
}
} // namespace

TEST_F(CScriptTest, IncludeDirectiveIsBlankedInPlace)
{
    Write("b.zkass", "int fromB = 3;\n");
    // The same file with the directive blanked by hand, in another folder.
    Write("a.zkass", "#include \"b.zkass\" // the include\nvoid main() { fromB = 1; int x = ; }\n");
    std::filesystem::create_directories(m_strDir + "/reference");
    Write("reference/a.zkass", "                   // the include\nvoid main() { fromB = 1; int x = ; }\n");
    Write("reference/b.zkass", "int fromB = 3;\n");

    Scripting::CAngelScriptProgram* pProgram = Build({"a.zkass"}, "included");
    EXPECT_FALSE(pProgram->IsCompiled());
    // Taken before the second build, so that each list holds the messages of one build.
    const std::vector<std::string> messages = TakeMessages();
    // The blanked copy no longer pulls in b.zkass, so the reference names it as a second source.
    // The messages can be equal because a section is named without its folder.
    Scripting::CAngelScriptProgram* pReference = Build({"reference/a.zkass", "reference/b.zkass"}, "reference");
    EXPECT_FALSE(pReference->IsCompiled());
    EXPECT_EQ(messages, TakeMessages());

    // "<section> (<row>, <column>): <prefix><message>", errors logged as errors, the rest as information.
    ASSERT_FALSE(messages.empty());
    bool bError = false;
    for (const std::string& strMessage : messages)
    {
        EXPECT_TRUE(IsCompileMessage(strMessage, "a.zkass") || IsCompileMessage(strMessage, "b.zkass"))
            << strMessage;
        const bool bIsError = strMessage.find(": ERROR: ") != std::string::npos;
        EXPECT_EQ(m_Log.Count((bIsError ? "[Error] " : "[Information] ") + strMessage), 2)
            << strMessage; // both builds
        // The error must still be reported in row 2. Had the directive's line been removed instead
        // of blanked, it would move to row 1.
        bError = bError || (strMessage.starts_with("a.zkass (2, ") && bIsError);
    }
    EXPECT_TRUE(bError) << m_Log.All();
}

TEST_F(CScriptTest, IncludeCases)
{
    struct SCase
    {
        const char* m_pName;
        // Written as a.zkass; b.zkass declares fromB unless broken.
        std::string m_strMain;
        bool m_bCompiles;
        // b.zkass holds an error: an include that reaches it shows in the messages.
        bool m_bBrokenB;
    };
    const std::string strAbsolute = m_strDir + "/lib/d.zkass";
    // The cases that fail use a broken b.zkass. Their own line already stops the build, and the
    // absence of any message from b.zkass shows that the directive was not followed.
    const SCase cases[] = {
        {"self include and the same include twice",
         "#include \"a.zkass\"\n#include \"b.zkass\"\n#include \"b.zkass\"\nvoid main() { fromB = fromC; }\n", true,
         false},
        {"include in a subfolder, whose own include is relative to it",
         "#include \"sub/c.zkass\"\nvoid main() { fromSubC = fromSubD; }\n", true, false},
        {"absolute include used as it is", "#include \"" + strAbsolute + "\"\nvoid main() { fromD = 1; }\n", true,
         false},
        {"directive after a function, at the top level", "void main() { fromB = 1; }\n#include \"b.zkass\"\n", true,
         false},
        {"directive inside a function body", "void main() {\n#include \"b.zkass\"\n}\n", false, true},
        {"directive after an unfinished statement", "int x\n#include \"b.zkass\"\n;\nvoid main() {}\n", false, true},
        {"blank between # and include", "# include \"b.zkass\"\nvoid main() {}\n", false, true},
        {"comment before the name", "#include /* b */ \"b.zkass\"\nvoid main() {}\n", false, true},
        {"angle brackets", "#include <b.zkass>\nvoid main() {}\n", false, true},
        {"empty name", "#include \"\"\nvoid main() {}\n", false, true},
        {"another directive", "#pragma once\nvoid main() {}\n", false, true},
    };
    std::filesystem::create_directories(m_strDir + "/sub");
    std::filesystem::create_directories(m_strDir + "/lib");
    // This name has to be looked up in sub, the folder of the including file: the test's main
    // folder holds no d.zkass.
    Write("sub/c.zkass", "#include \"d.zkass\"\nint fromSubC;\n");
    Write("sub/d.zkass", "int fromSubD;\n");
    Write("lib/d.zkass", "int fromD;\n");
    // c.zkass includes b.zkass, and in the cases that compile b.zkass includes c.zkass. The circle
    // has to end by itself, and it is also how fromC reaches a.zkass.
    Write("c.zkass", "#include \"b.zkass\"\nint fromC;\n");
    int iProgram = 0;
    for (const SCase& test : cases)
    {
        Write("b.zkass", test.m_bBrokenB ? "int fromB = ;\n" : "#include \"c.zkass\"\nint fromB;\n");
        Write("a.zkass", test.m_strMain);
        Scripting::CAngelScriptProgram* pProgram = Build({"a.zkass"}, "case" + std::to_string(iProgram++));
        EXPECT_EQ(pProgram->IsCompiled(), test.m_bCompiles) << test.m_pName << "\n" << m_Log.All();
        // Runs for every case. A working b.zkass gives no messages, and a broken one would show
        // its error here if it had been included.
        for (const std::string& strMessage : TakeMessages())
            EXPECT_FALSE(strMessage.starts_with("b.zkass")) << test.m_pName << ": " << strMessage;
        Release(pProgram);
        // Keeps the log printed by a later failure to the case that failed.
        m_Log.Clear();
    }
}

TEST_F(CScriptTest, IncludesAreReadAtOnceDuringTheBuild)
{
    Write("b.zkass", "int fromB = 7;\n");
    Write("a.zkass", "#include \"b.zkass\"\nint Get() { return fromB; }\n");
    // Loading is deferred, and nothing has read b.zkass yet.
    ASSERT_TRUE(m_pManager->IsDeferredLoading());
    Scripting::CAngelScriptProgram* pProgram = Build({"a.zkass"});
    ASSERT_TRUE(pProgram->IsCompiled()) << m_Log.All();
    // The build reads its includes at once but must leave the manager's deferred mode as it found
    // it, with no load left in the queue.
    EXPECT_TRUE(m_pManager->IsDeferredLoading());
    EXPECT_EQ(m_pManager->GetQueuedLoadCount(), 0u);

    // A project source that another source includes is added once.
    Write("c.zkass", "#include \"d.zkass\"\nint Sum() { return fromD + 1; }\n");
    Write("d.zkass", "int fromD = 1;\n");
    // The two orders differ in what comes first: here the include brings in d.zkass before the
    // project lists it, below the project has added it already. Adding it twice would declare
    // fromD twice and fail the compilation.
    Scripting::CAngelScriptProgram* pBoth = Build({"c.zkass", "d.zkass"}, "both");
    EXPECT_TRUE(pBoth->IsCompiled()) << m_Log.All();
    Scripting::CAngelScriptProgram* pReversed = Build({"d.zkass", "c.zkass"}, "reversed");
    EXPECT_TRUE(pReversed->IsCompiled()) << m_Log.All();
}

TEST_F(CScriptTest, SourcesThatAreNotLoadedFailTheBuild)
{
    // A project source that was only queued.
    Write("a.zkass", "void main() {}\n");
    Engine::CTypedResourceHandle<Engine::CScriptProject> project =
        m_pManager->GetResource<Engine::CScriptProject>("queued");
    // Under deferred loading this call just queues the file, so the project holds a script without
    // its text.
    project->AddScript(m_pManager->LoadResource(Base::CFileName(m_strDir + "/a.zkass")));
    EXPECT_CHECK_FAILS(m_pCompiler->GetProgram(project), "is not loaded");
    // The same call fails again in the same way, this time checked for the file's name in the
    // message.
    EXPECT_CHECK_FAILS(m_pCompiler->GetProgram(project), "a.zkass is not loaded");
    // A refused project leaves nothing behind: neither a program nor a source is registered.
    EXPECT_TRUE(m_pCompiler->GetPrograms().empty());
    EXPECT_TRUE(m_pCompiler->GetSources().empty());
    EXPECT_TRUE(m_pManager->IsDeferredLoading());

    // An include that was only queued before the build is read at once.
    Write("b.zkass", "int fromB;\n");
    Write("c.zkass", "#include \"b.zkass\"\nvoid main() { fromB = 1; }\n");
    // The handle is kept to watch the queued resource itself. It is loaded after the build, so the
    // include used this resource and not a second one for the same file.
    const Engine::CResourceHandle queued = m_pManager->LoadResource(Base::CFileName(m_strDir + "/b.zkass"));
    ASSERT_FALSE(queued.Get()->IsLoaded());
    EXPECT_TRUE(Build({"c.zkass"}, "include")->IsCompiled()) << m_Log.All();
    EXPECT_TRUE(queued.Get()->IsLoaded());
}

TEST_F(CScriptTest, ScriptLoaders)
{
    // The line ends are written as CR LF and expected back unchanged, so the loader must not
    // translate them.
    Write("Main.zkass", "void main() {}\r\n// the whole file\r\n");
    // The content is no byte code on purpose: loading keeps the bytes as they are and does not
    // judge them.
    Write("Compiled.zkaso", "not byte code");
    // Switched off so that LoadResource returns resources already loaded, and switched on again
    // once both have been read.
    m_pManager->SetDeferredLoading(false);
    Engine::CTypedResourceHandle<Engine::CSourceScript> source =
        m_pManager->LoadResource(Base::CFileName(m_strDir + "/Main.zkass"));
    ASSERT_TRUE(source->IsLoaded());
    EXPECT_EQ(source->GetSource(), "void main() {}\r\n// the whole file\r\n");
    // The key is the upper-cased path: another letter case names the same resource.
    EXPECT_EQ(m_pManager->LoadResource(Base::CFileName(m_strDir + "/MAIN.zkass")), source);

    Engine::CTypedResourceHandle<Engine::CObjectScript> object =
        m_pManager->LoadResource(Base::CFileName(m_strDir + "/Compiled.zkaso"));
    ASSERT_TRUE(object->IsLoaded());
    EXPECT_EQ(object->GetSource(), "not byte code");
    m_pManager->SetDeferredLoading(true);

    // Programs are built from source only: a compiled object makes no program.
    auto* pProgram = Base::DynamicCast<Scripting::CAngelScriptProgram>(
        m_pCompiler->GetProgram("compiled", Engine::CTypedResourceHandle<Engine::CScript>(object)), true);
    // This program comes straight from the compiler and not from Build, so the test enters it into
    // the fixture's list itself.
    m_Programs.push_back(pProgram);
    // The compiler still hands out a program object and logs a warning, so a caller has to ask
    // IsCompiled and cannot rely on a null pointer.
    EXPECT_FALSE(pProgram->IsCompiled());
    EXPECT_TRUE(m_Log.Has("[Warning] The program compiled cannot be made from a compiled script object"))
        << m_Log.All();
}
