/*
 * Drives the command interpreter with a factory and a command that write each step to one shared
 * list, so the tests can compare the exact order of calls. The first word of a line picks a
 * registered factory, which creates the command; the other words go to its Parse. A command that
 * runs gets Execute and then OnExecuted, and is destroyed by its factory at once or kept in the
 * history for undo. Factories are registered for all interpreters together, while each interpreter
 * has its own queue and history.
 */
#include "foundation/CommandInterpreter.h"
#include "foundation/Logger.h"

#include "tests/support/CheckFailure.h"

#include <string>
#include <vector>

namespace
{
// Kept outside the commands and factories because these are often deleted by the time a test looks
// at what they did.
std::vector<std::string> g_CommandCalls;
// Constructions minus destructions, which shows when the interpreter deletes a factory it owns.
int g_iFactoriesAlive = 0;

// Records "<keyword>:<arguments joined by |>" for its runs and undos.
class CRecordingCommand : public Base::CCommand
{
    // The declared type lets CRecordingFactory::Destroy cast a CCommand back to this class.
    ZK_DECLARE_TYPE(CRecordingCommand, Base::CCommand)

    CRecordingCommand(const Base::CCRCString& _Keyword, std::string _strTag, bool _bResult)
        : CCommand(_Keyword), m_strTag(std::move(_strTag)), m_bResult(_bResult)
    {
    }

    // Joins the words with a bar, so the words "a", "", "b" are recorded as [a||b].
    bool Parse(const std::vector<Base::CString>& _Arguments) override
    {
        for (const Base::CString& strWord : _Arguments)
            m_strArguments += (m_strArguments.empty() ? "" : "|") + strWord;
        // Added after the loop, so a command without arguments still shows []. A single empty word
        // gives the same text.
        m_strArguments = "[" + m_strArguments + "]";
        return true;
    }
    bool Execute() override
    {
        // Recorded before the result is returned, so a command set to fail leaves its "run" line
        // too.
        g_CommandCalls.push_back("run " + m_strTag + m_strArguments);
        return m_bResult;
    }
    void OnExecuted() override { g_CommandCalls.push_back("executed " + m_strTag + m_strArguments); }
    void Undo() override { g_CommandCalls.push_back("undo " + m_strTag + m_strArguments); }

    std::string m_strTag;
    std::string m_strArguments;
    bool m_bResult;
};

// Makes recording commands and logs their destruction. The tag is the keyword unless one is given,
// which tells apart the commands of two factories registered under the same keyword.
class CRecordingFactory : public Base::CCommandFactory
{
    ZK_DECLARE_TYPE(CRecordingFactory, Base::CCommandFactory)

    explicit CRecordingFactory(const char* _pKeyword, std::string _strTag = "", bool _bResult = true)
        : CCommandFactory(_pKeyword), m_strTag(_strTag.empty() ? _pKeyword : _strTag), m_bResult(_bResult)
    {
        ++g_iFactoriesAlive;
    }
    ~CRecordingFactory() override { --g_iFactoriesAlive; }

    Base::CCommand* Create(const Base::CCRCString& _Keyword) override
    {
        ++m_iCreated;
        return new CRecordingCommand(_Keyword, m_strTag, m_bResult);
    }
    void Destroy(Base::CCommand* _pCommand) override
    {
        auto* pCommand = Base::DynamicCast<CRecordingCommand>(_pCommand);
        // Must come before the delete, as the text is read from the command.
        g_CommandCalls.push_back("destroy " + pCommand->m_strTag + pCommand->m_strArguments);
        delete _pCommand;
    }

    std::string m_strTag;
    bool m_bResult;
    int m_iCreated = 0;
};

// TearDown unregisters these; a test that uses a new keyword needs it listed here.
const char* const Keywords[] = {"Echo", "Fail", "Other"};

// Gives each test a started interpreter, an empty call list and an empty log, and leaves no
// factory registered for the next test.
class CommandInterpreterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_CommandCalls.clear();
        Base::CLogger::GetInstance().ClearLogs();
        m_Interpreter.Start();
    }
    void TearDown() override
    {
        // Some tests stop the interpreter themselves. The count covers all started interpreters,
        // so a test with a second one has to stop that itself.
        if (Base::CCommandInterpreter::GetStartedCount() > 0)
            m_Interpreter.Stop();
        // The returned pointer owns the factory, so dropping it deletes the factory. A keyword
        // without one gives null.
        for (const char* pKeyword : Keywords)
            Base::CCommandInterpreter::UnregisterCommandFactory(pKeyword);
    }
    // Empties the list as it returns it, so the next comparison sees only the calls made since.
    std::vector<std::string> TakeCalls() { return std::exchange(g_CommandCalls, {}); }
    static std::string LastLogLine()
    {
        const auto& Logs = Base::CLogger::GetInstance().GetLogs();
        return Logs.empty() ? "" : Base::CLogger::GetInstance().Format(Logs.back());
    }

    Base::CCommandInterpreter m_Interpreter;
};

using Calls = std::vector<std::string>;
} // namespace

TEST_F(CommandInterpreterTest, ExecuteSplitsTheLineAtEveryBlankAndRunsTheCommandAtOnce)
{
    // The interpreter takes ownership of the factory; the test must not delete it.
    Base::CCommandInterpreter::RegisterCommandFactory(new CRecordingFactory("Echo"));
    EXPECT_TRUE(m_Interpreter.ExecuteCommand("Echo a  b\tc "));
    // Two blanks give an empty word, a trailing blank an empty last word; a
    // tab is an ordinary character. The command is destroyed at once (no history).
    EXPECT_EQ(TakeCalls(), (Calls{"run Echo[a||b\tc|]", "executed Echo[a||b\tc|]", "destroy Echo[a||b\tc|]"}));

    EXPECT_TRUE(m_Interpreter.ExecuteCommand("Echo"));
    EXPECT_EQ(TakeCalls(), (Calls{"run Echo[]", "executed Echo[]", "destroy Echo[]"}));

    Base::CCommandInterpreter::RegisterCommandFactory(new CRecordingFactory("Fail", "", false));
    // The false result of Execute is passed on, yet OnExecuted and the destruction still follow.
    EXPECT_FALSE(m_Interpreter.ExecuteCommand("Fail now"));
    EXPECT_EQ(TakeCalls(), (Calls{"run Fail[now]", "executed Fail[now]", "destroy Fail[now]"}));
}

TEST_F(CommandInterpreterTest, AnUnknownKeywordOrAnEmptyLineMakesNoCommandAndWarns)
{
    Base::CCommandInterpreter::RegisterCommandFactory(new CRecordingFactory("Echo"));
    // Keywords are case-sensitive.
    EXPECT_EQ(m_Interpreter.ParseCommand("echo a b"), nullptr);
    // The warning quotes the whole line, not just the keyword.
    EXPECT_EQ(LastLogLine(), "[Command interpreter][Warning] Command echo a b does not exist");
    EXPECT_FALSE(m_Interpreter.ExecuteCommand("Nothing here"));
    EXPECT_EQ(LastLogLine(), "[Command interpreter][Warning] Command Nothing here does not exist");

    EXPECT_EQ(m_Interpreter.ParseCommand(""), nullptr);
    // The two blanks surround the empty line.
    EXPECT_EQ(LastLogLine(), "[Command interpreter][Warning] Command  does not exist");
    // The line is parsed when it is queued, so one that makes no command never enters the queue.
    m_Interpreter.QueueCommand("");
    EXPECT_EQ(m_Interpreter.GetQueuedCount(), 0u);
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(CommandInterpreterTest, QueuedCommandsRunOnePerUpdateInOrder)
{
    Base::CCommandInterpreter::RegisterCommandFactory(new CRecordingFactory("Echo"));
    Base::CCommandInterpreter::RegisterCommandFactory(new CRecordingFactory("Fail", "", false));
    m_Interpreter.QueueCommand("Echo 1");
    m_Interpreter.QueueCommand("Fail 2");
    m_Interpreter.QueueCommand("Echo 3");
    EXPECT_TRUE(TakeCalls().empty());

    EXPECT_TRUE(m_Interpreter.Update(0.1f));
    EXPECT_EQ(TakeCalls(), (Calls{"run Echo[1]", "executed Echo[1]", "destroy Echo[1]"}));
    EXPECT_FALSE(m_Interpreter.Update(0.1f)) << "the update returns the command's result";
    EXPECT_EQ(TakeCalls(), (Calls{"run Fail[2]", "executed Fail[2]", "destroy Fail[2]"}));
    EXPECT_TRUE(m_Interpreter.Update(0.1f));
    EXPECT_EQ(TakeCalls(), (Calls{"run Echo[3]", "executed Echo[3]", "destroy Echo[3]"}));
    // With nothing queued the update reports success.
    EXPECT_TRUE(m_Interpreter.Update(0.1f));
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(CommandInterpreterTest, TheHistoryKeepsTheNewestCommandsForUndo)
{
    Base::CCommandInterpreter::RegisterCommandFactory(new CRecordingFactory("Echo"));
    m_Interpreter.SetHistoryLimit(2);
    m_Interpreter.ExecuteCommand("Echo 1");
    m_Interpreter.ExecuteCommand("Echo 2");
    TakeCalls();
    // The new command runs first; then the oldest is destroyed, without an undo, to return to the
    // limit of two.
    m_Interpreter.ExecuteCommand("Echo 3");
    EXPECT_EQ(TakeCalls(), (Calls{"run Echo[3]", "executed Echo[3]", "destroy Echo[1]"}));
    EXPECT_EQ(m_Interpreter.GetHistoryCount(), 2u);

    // Undo takes the newest command first and destroys it afterwards.
    m_Interpreter.UndoCommand();
    m_Interpreter.UndoCommand();
    EXPECT_EQ(TakeCalls(), (Calls{"undo Echo[3]", "destroy Echo[3]", "undo Echo[2]", "destroy Echo[2]"}));
    // Echo 1 has already left the history, so nothing remains to undo.
    m_Interpreter.UndoCommand();
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(CommandInterpreterTest, WithoutAHistoryUndoDoesNothing)
{
    Base::CCommandInterpreter::RegisterCommandFactory(new CRecordingFactory("Echo"));
    // The limit is zero by default, so each command is destroyed right after it runs.
    EXPECT_EQ(m_Interpreter.GetHistoryLimit(), 0u);
    m_Interpreter.ExecuteCommand("Echo 1");
    TakeCalls();
    m_Interpreter.UndoCommand();
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(CommandInterpreterTest, StopDestroysKeptAndQueuedCommandsWithoutUndoing)
{
    Base::CCommandInterpreter::RegisterCommandFactory(new CRecordingFactory("Echo"));
    m_Interpreter.SetHistoryLimit(5);
    m_Interpreter.ExecuteCommand("Echo 1");
    m_Interpreter.ExecuteCommand("Echo 2");
    m_Interpreter.QueueCommand("Echo 3");
    m_Interpreter.QueueCommand("Echo 4");
    TakeCalls();
    // The history goes first, oldest to newest, then the queue in its order. Neither Execute nor
    // Undo is called on the way.
    m_Interpreter.Stop();
    EXPECT_EQ(TakeCalls(), (Calls{"destroy Echo[1]", "destroy Echo[2]", "destroy Echo[3]", "destroy Echo[4]"}));
}

TEST_F(CommandInterpreterTest, TheLastStoppedInterpreterDeletesTheFactories)
{
    // A second started interpreter keeps the shared factories alive when the first of the two
    // stops.
    Base::CCommandInterpreter Second;
    Second.Start();
    Base::CCommandInterpreter::RegisterCommandFactory(new CRecordingFactory("Echo"));
    Base::CCommandInterpreter::RegisterCommandFactory(new CRecordingFactory("Other"));
    EXPECT_EQ(g_iFactoriesAlive, 2);
    EXPECT_EQ(Base::CCommandInterpreter::GetStartedCount(), 2);

    Second.Stop();
    EXPECT_EQ(g_iFactoriesAlive, 2) << "another interpreter still runs";
    m_Interpreter.Stop();
    EXPECT_EQ(g_iFactoriesAlive, 0);
    EXPECT_EQ(Base::CCommandInterpreter::GetCommandFactory("Echo"), nullptr);

    // A factory registered after that is served normally.
    m_Interpreter.Start();
    Base::CCommandInterpreter::RegisterCommandFactory(new CRecordingFactory("Echo"));
    EXPECT_TRUE(m_Interpreter.ExecuteCommand("Echo again"));
    EXPECT_EQ(TakeCalls(), (Calls{"run Echo[again]", "executed Echo[again]", "destroy Echo[again]"}));
}

TEST_F(CommandInterpreterTest, ReplacingAFactoryDeletesTheOldOneAfterItsCommands)
{
    Base::CCommandInterpreter::RegisterCommandFactory(new CRecordingFactory("Echo", "old"));
    // The command is created here by the old factory, though it has not run yet.
    m_Interpreter.QueueCommand("Echo 1");
    // The raw pointer is kept only for comparison; registering passes the ownership on.
    auto* pNew = new CRecordingFactory("Echo", "new");
    Base::CCommandInterpreter::RegisterCommandFactory(pNew);
    EXPECT_EQ(g_iFactoriesAlive, 1);
    EXPECT_EQ(TakeCalls(), (Calls{"destroy old[1]"})) << "a command goes with the factory that made it";
    EXPECT_EQ(m_Interpreter.GetQueuedCount(), 0u);
    EXPECT_EQ(Base::CCommandInterpreter::GetCommandFactory("Echo"), pNew);

    // Registering the same factory again changes nothing.
    Base::CCommandInterpreter::RegisterCommandFactory(pNew);
    // Deleting the "old" factory here would destroy the one just registered, as both are the same
    // object.
    EXPECT_EQ(g_iFactoriesAlive, 1);
    m_Interpreter.ExecuteCommand("Echo 2");
    EXPECT_EQ(TakeCalls(), (Calls{"run new[2]", "executed new[2]", "destroy new[2]"}));
}

TEST_F(CommandInterpreterTest, UnregisteringHandsTheFactoryBack)
{
    Base::CCommandInterpreter::RegisterCommandFactory(new CRecordingFactory("Echo"));
    m_Interpreter.SetHistoryLimit(3);
    m_Interpreter.ExecuteCommand("Echo 1");
    TakeCalls();

    // The kept command is destroyed before the factory is handed back, since only its factory can
    // destroy it. From then on the caller owns the factory.
    std::unique_ptr<Base::CCommandFactory> pFactory = Base::CCommandInterpreter::UnregisterCommandFactory("Echo");
    ASSERT_NE(pFactory, nullptr);
    EXPECT_EQ(TakeCalls(), (Calls{"destroy Echo[1]"}));
    EXPECT_EQ(Base::CCommandInterpreter::GetCommandFactory("Echo"), nullptr);
    EXPECT_EQ(Base::CCommandInterpreter::UnregisterCommandFactory("Echo"), nullptr);
    pFactory.reset();
    EXPECT_EQ(g_iFactoriesAlive, 0);
    EXPECT_FALSE(m_Interpreter.ExecuteCommand("Echo 2"));
}
