#include "tests/scripting/ScriptTestSupport.h"

using namespace ScriptTest;

TEST_F(CScriptTest, TestApiBuildsAnEmptyModuleCleanly)
{
    Scripting::CAngelScriptProgram* pProgram = BuildText("void main() {}\n");
    EXPECT_TRUE(pProgram->IsCompiled());
    EXPECT_FALSE(m_Log.Has("ERROR")) << m_Log.All();
    EXPECT_FALSE(m_Log.Has("Failed in call")) << m_Log.All();
}
