// The "tvkmaterial" loader and saver.

#include "engine/app/EngineResourceRows.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/TvkMaterialLoader.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceLoaderManager.h"
#include "engine/resources/ResourceSaverManager.h"
#include "tests/engine/render/RenderTestSupport.h"

#include "foundation/Logger.h"

#include <fstream>
#include <iterator>

using namespace Engine;

namespace
{
// "png" files become 1 x 1 textures without reading the file.
class CFakeTextureLoader : public CResourceLoader
{
    ZK_DECLARE_TYPE(CFakeTextureLoader, CResourceLoader)

    void Load(const CResourceHandle& _Handle, Base::CStreamReader& /*_Reader*/, uint32_t /*_uSize*/) override
    {
        // The handle already refers to the texture to load, so it is filled in place. The reader
        // stays unused, which is why the bytes on disk have no effect on the result.
        CTypedResourceHandle<CTexture> Texture(_Handle);
        Texture->SetWidth(1);
        Texture->SetHeight(1);
        Texture->SetFormat(PixelFormat::ARGB32);
        // One ARGB32 pixel takes 4 bytes, so a 1 x 1 texture needs exactly these four values.
        Texture->Create(RenderTest::ToBuffer({1, 2, 3, 4}));
    }
    CResourceHandle CreateHandle(const Base::CString& _strName) override
    {
        return GetResourceManager().GetResource<CTexture>(_strName);
    }
};

// Keeps the log lines that carry the "[Error]" tag and drops the rest, so a test can count errors
// without being disturbed by other log output.
class CErrorLines : public Base::CLogger::LineSubscriber
{
public:
    void operator()(const Base::CString& _strLine) override
    {
        if (_strLine.find("[Error]") != std::string::npos)
            m_Lines.push_back(_strLine);
    }
    std::vector<std::string> m_Lines;
};

// Gives a test a running renderer, a resource manager with two extra loaders and a temporary
// directory. Handles that a test body holds are locals, so they are gone before TearDown stops the
// manager.
class MaterialFormatTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The renderer starts before the manager, and TearDown goes the other way round, so the
        // renderer is still up while the manager stops and is destroyed.
        ASSERT_TRUE(m_Renderer.Init(64, 64));
        m_strDir = TestSupport::MakeTempDir("material");
        m_pManager = std::make_unique<CResourceManager>(GetEngineResourceRows());
        ASSERT_TRUE(m_pManager->Start());
        // With deferred loading off, the tests can read a resource's values directly after
        // LoadResource returns.
        m_pManager->SetDeferredLoading(false);
        // "tvkmaterial" is one of the registries' own rows.
        // Hand-written files without the resource header.
        m_pManager->GetLoaderManager()->RegisterLoader(
            "rawmaterial", new CResourceInfo(ResourceEncoding::Text, "tvk", "material", 1, false,
                                             new CTvkMaterialLoader(), nullptr));
        m_pManager->GetLoaderManager()->RegisterLoader(
            "png", new CResourceInfo(ResourceEncoding::Binary, "", "png", 1, false, new CFakeTextureLoader(),
                                     nullptr));
        // The content need not be a PNG, because the fake loader does not read it. The file gives
        // the Diffuse paths something to point to.
        WriteFile("tex.png", "x");
        // Subscribing comes last, so the error counts in the tests start at zero whatever the
        // setup has logged.
        Base::CLogger::GetInstance().SubscribeToLines(&m_Errors);
    }

    void TearDown() override
    {
        // The logger is a singleton that outlives the fixture. Without this call it would keep a
        // pointer to m_Errors after the fixture is destroyed.
        Base::CLogger::GetInstance().UnsubscribeFromLines(&m_Errors);
        m_pManager->GetLoaderManager()->UnregisterLoader("rawmaterial");
        m_pManager->Stop();
        m_pManager.reset();
        m_Renderer.Shutdown();
    }

    std::string PathOf(const std::string& _strName) const { return m_strDir + "/" + _strName; }
    void WriteFile(const std::string& _strName, const std::string& _strText)
    {
        // Binary mode keeps "\r\n" as written on platforms that translate line ends. The
        // destructor closes the file, so it is complete when the method returns.
        std::ofstream File(PathOf(_strName), std::ios::binary);
        File << _strText;
    }
    std::string ReadFile(const std::string& _strName)
    {
        // Binary mode again, so that the tests can search for exact "\r\n" endings. A file that
        // cannot be opened gives an empty string.
        std::ifstream File(PathOf(_strName), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
    }
    // Loads a hand-written material (a ROOT tree of the given lines).
    CTypedResourceHandle<CMaterial> LoadRaw(const std::string& _strName, const std::string& _strLines)
    {
        // The caller's lines need their own leading tab and "\r\n". An empty string gives a ROOT
        // block with nothing in it.
        WriteFile(_strName, "ROOT \r\n{\r\n" + _strLines + "}\r\n");
        return CTypedResourceHandle<CMaterial>(m_pManager->LoadResource(Base::CFileName(PathOf(_strName))));
    }

    CRecordingRenderer m_Renderer;
    std::unique_ptr<CResourceManager> m_pManager;
    std::string m_strDir;
    CErrorLines m_Errors;
};
} // namespace

TEST_F(MaterialFormatTest, SavedMaterialReadsBack)
{
    std::string strTexture;
    {
        // The inner block drops the test's own handles to the texture and the material before the
        // file is loaded again. The texture's name is copied out because the later checks still
        // need it.
        CTypedResourceHandle<CTexture> Texture(m_pManager->LoadResource(Base::CFileName(PathOf("tex.png"))));
        strTexture = Texture->GetName();
        auto Material = RenderTest::MakeMaterial(*m_pManager, "saved", Texture, MaterialFlag::Additive,
                                                 Maths::CFloat2(0, 0), Maths::CFloat2(1, 1));
        m_pManager->SaveResource(Material, Base::CFileName(PathOf("saved.tvkmaterial")));
    }
    const std::string strText = ReadFile("saved.tvkmaterial");
    // The UV line holds the top left corner followed by the bottom right one, with six decimals
    // per number.
    EXPECT_NE(strText.find("\tUV 0.000000 0.000000 1.000000 1.000000\r\n"), std::string::npos) << strText;
    EXPECT_NE(strText.find("\tFlags Additive\r\n"), std::string::npos);
    EXPECT_NE(strText.find("\tDiffuse " + strTexture + "\r\n"), std::string::npos);

    CTypedResourceHandle<CMaterial> Loaded(
        m_pManager->LoadResource(Base::CFileName(PathOf("saved.tvkmaterial"))));
    ASSERT_TRUE(Loaded.IsValid());
    EXPECT_EQ(Loaded->GetFlags(), 1u);
    EXPECT_EQ(Loaded->GetUVBottomRight(), Maths::CFloat2(1, 1));
    ASSERT_TRUE(Loaded->GetTexture().IsValid());
    EXPECT_EQ(Loaded->GetTexture()->GetName(), strTexture);
    EXPECT_TRUE(Loaded->IsValid());
    // A complete file with Diffuse, UV and Flags must load without logging a single error.
    EXPECT_TRUE(m_Errors.m_Lines.empty());
}

TEST_F(MaterialFormatTest, FlagsTextAndItsAbsence)
{
    // The text is split at '|' and a part counts only if it matches exactly: unknown names are
    // passed over, "additive" fails on case, and "Additive " fails on its trailing space.
    EXPECT_EQ(CTvkMaterialLoader::FlagsFromText("Additive|Other"), 1u);
    EXPECT_EQ(CTvkMaterialLoader::FlagsFromText("Other|Additive"), 1u);
    EXPECT_EQ(CTvkMaterialLoader::FlagsFromText("additive"), 0u);
    EXPECT_EQ(CTvkMaterialLoader::FlagsFromText("Additive |x"), 0u);
    EXPECT_EQ(CTvkMaterialLoader::FlagsFromText(""), 0u);

    {
        auto Plain = m_pManager->GetResource<CMaterial>("plain");
        m_pManager->SaveResource(Plain, Base::CFileName(PathOf("plain.tvkmaterial")));
        auto Unnamed = m_pManager->GetResource<CMaterial>("unnamed");
        // ColorAdd has no text form. The saver still writes a Flags line for it, but with nothing
        // after the name, so the flag is lost on the way back and loads as 0. A material whose
        // flags were not set gets no Flags line.
        Unnamed->SetFlags(MaterialFlag::ColorAdd);
        m_pManager->SaveResource(Unnamed, Base::CFileName(PathOf("unnamed.tvkmaterial")));
    }
    EXPECT_EQ(ReadFile("plain.tvkmaterial").find("Flags"), std::string::npos);
    EXPECT_NE(ReadFile("unnamed.tvkmaterial").find("\tFlags \r\n"), std::string::npos);
    CTypedResourceHandle<CMaterial> Unnamed(
        m_pManager->LoadResource(Base::CFileName(PathOf("unnamed.tvkmaterial"))));
    EXPECT_EQ(Unnamed->GetFlags(), 0u);
}

TEST_F(MaterialFormatTest, NestedDiffuseIsFound)
{
    // Diffuse sits one level below ROOT, inside Group, and must still be found, while UV and Flags
    // stay at the top level. The unknown flag "x" adds nothing, so the flags come out as 1.
    auto Material =
        LoadRaw("nested.rawmaterial", "\tGroup \r\n\t{\r\n\t\tDiffuse " + PathOf("tex.png") +
                                          "\r\n\t}\r\n\tUV 0 0 0.5 0.25\r\n\tFlags x|Additive\r\n");
    ASSERT_TRUE(Material.IsValid());
    EXPECT_TRUE(Material->GetTexture().IsValid());
    EXPECT_EQ(Material->GetUVBottomRight(), Maths::CFloat2(0.5f, 0.25f));
    EXPECT_EQ(Material->GetFlags(), 1u);
}

TEST_F(MaterialFormatTest, MissingNodesLoadDefaultsWithAnError)
{
    // The error counts in this test are running totals, since m_Lines is not cleared between
    // loads. Flags is missing from these files too but adds no error, so the absent Diffuse
    // accounts for the single line here.
    auto NoDiffuse = LoadRaw("nodiffuse.rawmaterial", "\tUV 0 0 1 1\r\n");
    EXPECT_FALSE(NoDiffuse->GetTexture().IsValid());
    EXPECT_EQ(NoDiffuse->GetUVBottomRight(), Maths::CFloat2(1, 1));
    EXPECT_EQ(m_Errors.m_Lines.size(), 1u);

    // Three of the four UV numbers are given. They are used in order, 0.5 and 0.25 for the top
    // left and 1 for the right edge, and the bottom stays at 0. The short line costs one error,
    // which brings the total to 2.
    auto ShortUV =
        LoadRaw("shortuv.rawmaterial", "\tDiffuse " + PathOf("tex.png") + "\r\n\tUV 0.5 0.25 1\r\n");
    EXPECT_TRUE(ShortUV->GetTexture().IsValid());
    EXPECT_EQ(ShortUV->GetUVTopLeft(), Maths::CFloat2(0.5f, 0.25f));
    EXPECT_EQ(ShortUV->GetUVBottomRight(), Maths::CFloat2(1.0f, 0.0f));
    EXPECT_FALSE(ShortUV->IsValid());
    EXPECT_EQ(m_Errors.m_Lines.size(), 2u);

    // An empty ROOT lacks both Diffuse and UV, so it adds two errors and the total goes from 2 to
    // 4.
    auto Empty = LoadRaw("empty.rawmaterial", "");
    EXPECT_FALSE(Empty->GetTexture().IsValid());
    EXPECT_EQ(Empty->GetFlags(), 0u);
    EXPECT_EQ(m_Errors.m_Lines.size(), 4u);
}
