/*
 * Loads script projects and shader scripts from real files in the test's folder and checks the
 * resulting names, order, sharing and types. Each test writes its files first, then loads them
 * through the fixture's manager, which resolves the scripts a project lists along the way.
 * Deferred loading is off, so a handle can be checked as soon as LoadResource returns. Handles
 * keep resources alive, so the counts depend on which handles are still in scope.
 */
#include "engine/resources/ScriptProjectLoader.h"

#include "engine/resources/ScriptLoader.h"
#include "engine/resources/ScriptProject.h"

#include "tests/engine/resources/ResourceTestSupport.h"

using namespace Engine;
using ResourceTest::WriteFile;

namespace
{
class ScriptProjectLoaderTest : public ResourceTest::CResourceManagerTest
{
protected:
    void SetUp() override
    {
        // Creates the folder and the manager, so it must run before m_pManager is used.
        CResourceManagerTest::SetUp();
        m_pManager->SetDeferredLoading(false);
    }

    // Puts the body inside a ROOT block and returns the full path. The body must bring its own
    // tabs and line ends, as the closing brace follows it directly.
    std::string Project(const std::string& _strName, const std::string& _strBody)
    {
        WriteFile(PathOf(_strName), "ROOT \r\n{\r\n" + _strBody + "}\r\n");
        return PathOf(_strName);
    }
};
} // namespace

TEST_F(ScriptProjectLoaderTest, LoadsScriptsInFileOrderAndTakesItsName)
{
    // b is listed before a, so the result shows file order and not name order.
    WriteFile(PathOf("b.pssource"), "float4 b;\r\n");
    WriteFile(PathOf("a.pssource"), "float4 a;");
    const std::string strPath =
        Project("game.pvkproj", "\tName VUN\r\n\tFiles \r\n\t{\r\n\t\tFile " + PathOf("b.pssource") + "\r\n\t\tOther " +
                                    PathOf("a.pssource") + "\r\n\t}\r\n");
    {
        // The inner scope releases the handle before the last check, which expects the project and
        // its scripts to be gone.
        CTypedResourceHandle<CScriptProject> project = m_pManager->LoadResource(Base::CFileName(strPath));
        ASSERT_TRUE(project->IsLoaded());
        EXPECT_EQ(project->GetName(), "VUN");
        // The project is now registered under its Name value, found without regard to case, and no
        // longer under its path.
        EXPECT_EQ(m_pManager->GetResource("vun"), project);
        EXPECT_FALSE(m_pManager->GetResource(Base::CFileName(strPath).GetFullFileName()).IsValid());
        ASSERT_EQ(project->GetScripts().size(), 2u);
        EXPECT_EQ(project->GetScripts()[0]->GetSource(), "float4 b;\r\n");
        // The second entry has the key Other instead of File and is loaded all the same.
        EXPECT_EQ(project->GetScripts()[1]->GetSource(), "float4 a;");
        EXPECT_TRUE(project->GetEntryPoint().IsEmpty());
    }
    EXPECT_EQ(m_pManager->GetResourceCount(), 0u);
}

TEST_F(ScriptProjectLoaderTest, ProjectsNamingOneScriptShareIt)
{
    WriteFile(PathOf("common.pssource"), "common");
    const std::string strFiles = "\tFiles \r\n\t{\r\n\t\tFile " + PathOf("common.pssource") + "\r\n\t}\r\n";
    CTypedResourceHandle<CScriptProject> first =
        m_pManager->LoadResource(Base::CFileName(Project("one.pvkproj", "\tName One\r\n" + strFiles)));
    CTypedResourceHandle<CScriptProject> second =
        m_pManager->LoadResource(Base::CFileName(Project("two.pvkproj", "\tName Two\r\n" + strFiles)));
    ASSERT_EQ(first->GetScripts().size(), 1u);
    ASSERT_EQ(second->GetScripts().size(), 1u);
    EXPECT_EQ(first->GetScripts()[0], second->GetScripts()[0]);
    // One reference from each project; loading itself leaves none behind.
    EXPECT_EQ(first->GetScripts()[0]->GetReferenceCount(), 2u);
}

TEST_F(ScriptProjectLoaderTest, ProjectWithoutNameOrFilesKeepsItsPathAndHoldsNothing)
{
    const std::string strPath = Project("bare.pvkproj", "");
    CTypedResourceHandle<CScriptProject> project = m_pManager->LoadResource(Base::CFileName(strPath));
    // Without a Name entry there is no renaming, so the path stays the key.
    EXPECT_EQ(project->GetName(), Base::CFileName(strPath).GetFullFileName());
    EXPECT_EQ(m_pManager->GetResource(Base::CFileName(strPath).GetFullFileName()), project);
    EXPECT_TRUE(project->GetScripts().empty());
}

TEST_F(ScriptProjectLoaderTest, ShaderLoadersMakeTheirOwnScriptKinds)
{
    struct SCase
    {
        const char* m_pExtension;
        Base::TypeId m_Type;
        bool m_bSource;
    };
    // The fixture registers no loader for these extensions, so they go to the manager's own ones.
    // Each row gives the exact type expected, and whether it is a source or an object script.
    const SCase cases[] = {
        {"pssource", CShaderScript<ShaderKind::Pixel, ScriptForm::Source>::StaticTypeId(), true},
        {"psobject", CShaderScript<ShaderKind::Pixel, ScriptForm::Object>::StaticTypeId(), false},
        {"vssource", CShaderScript<ShaderKind::Vertex, ScriptForm::Source>::StaticTypeId(), true},
        {"vsobject", CShaderScript<ShaderKind::Vertex, ScriptForm::Object>::StaticTypeId(), false},
    };
    for (const SCase& test : cases)
    {
        const std::string strName = std::string("shader.") + test.m_pExtension;
        WriteFile(PathOf(strName), std::string("text of ") + test.m_pExtension);
        // CScript is the common base of both forms, so one handle type serves all rows.
        CTypedResourceHandle<CScript> script = m_pManager->LoadResource(FileOf(strName));
        EXPECT_EQ(script->GetTypeId(), test.m_Type) << test.m_pExtension;
        // The two checks exclude each other: a script is of the source kind or the object kind,
        // not both.
        EXPECT_EQ(script->IsKindOf(CSourceScript::StaticTypeId()), test.m_bSource) << test.m_pExtension;
        EXPECT_EQ(script->IsKindOf(CObjectScript::StaticTypeId()), !test.m_bSource) << test.m_pExtension;
        EXPECT_EQ(script->GetSource(), std::string("text of ") + test.m_pExtension);
        EXPECT_TRUE(script->HasSource());
    }
}
