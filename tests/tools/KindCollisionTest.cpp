// The kinds' collision data in the built content set: kinds of a family with
// one shape share one file, so a level opens each shape once, and every
// kind's template still names data of its own shape.

#include "tools/core/SourcePlace.h"
#include "tools/kinds/KindFiles.h"
#include "tools/kinds/KindTables.h"

#include "engine/animation/2DCollisionData.h"
#include "engine/app/EngineResourceRows.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/FileName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace
{
using namespace Tools::Kinds;

// For the test's length: the sources' tables, and the built set as the
// current folder (its files are named from there); both restored after.
struct SSources
{
    std::filesystem::path m_Before = Tools::GetSourceRoot();
    std::filesystem::path m_Folder = std::filesystem::current_path();
    SSources()
    {
        Tools::SetSourceRoot(QM_CONTENT_SOURCES);
        std::filesystem::current_path(QM_CONTENT_DIR);
    }
    ~SSources()
    {
        std::filesystem::current_path(m_Folder);
        Tools::SetSourceRoot(m_Before);
    }
};

std::string ReadText(const std::filesystem::path& _Path)
{
    std::ifstream file(_Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The shape as the data holds it: "Disk cx cy r" or "Rect x0 y0 x1 y1".
std::string ShapeOf(const Engine::C2DCollisionData& _Data)
{
    std::ostringstream text;
    if (_Data.GetDiskCount() == 1 && _Data.GetRectCount() == 0)
    {
        const Engine::CCollisionDisk& disk = _Data.GetDisk(0);
        text << "Disk " << disk.m_Center.x << " " << disk.m_Center.y << " " << disk.m_fRadius;
    }
    else if (_Data.GetRectCount() == 1 && _Data.GetDiskCount() == 0)
    {
        const Engine::CCollisionRect& rect = _Data.GetRect(0);
        text << "Rect " << rect.m_Min.x << " " << rect.m_Min.y << " " << rect.m_Max.x << " " << rect.m_Max.y;
    }
    else
    {
        text << _Data.GetDiskCount() << " disks and " << _Data.GetRectCount() << " rects";
    }
    return text.str();
}

} // namespace

TEST(KindCollisionTest, KindsOfOneShapeShareItsFileAndEachTemplateNamesItsOwnShape)
{
    const SSources sources;
    ASSERT_FALSE(GetKindTables().GetRows().empty());
    Engine::CResourceManager manager{Engine::GetEngineResourceRows()};
    ASSERT_TRUE(manager.Start());
    manager.SetDeferredLoading(false);
    const std::filesystem::path content = std::filesystem::current_path();

    std::map<std::string, std::set<std::string>> shapesOfFile;
    size_t uKinds = 0;
    for (const SKindNames& kind : GetKindNames())
    {
        if (kind.m_eFamily == EFamily::Tools)
            continue;
        ++uKinds;
        const std::string strFile = CollisionFile(kind);
        const std::string strShape = CollisionShape(kind);
        shapesOfFile[strFile].insert(strShape);

        // The template names the shared file (the system's backslashes).
        std::string strNative = strFile;
        for (char& c : strNative)
            c = c == '/' ? '\\' : c;
        EXPECT_NE(ReadText(content / TemplateFile(kind)).find("CollisionData " + strNative), std::string::npos)
            << kind.m_strKind;

        // The file holds the kind's shape, once.
        const Engine::CTypedResourceHandle<Engine::C2DCollisionData> data =
            manager.LoadResource(Base::CFileName(strFile.c_str()));
        ASSERT_TRUE(data.IsValid() && data->IsLoaded()) << strFile;
        EXPECT_EQ(ShapeOf(*data), strShape) << kind.m_strKind << " in " << strFile;
    }
    // One shape a file, and no file of the set left over from a kind.
    for (const auto& [strFile, shapes] : shapesOfFile)
        EXPECT_EQ(shapes.size(), 1u) << strFile;
    size_t uBuilt = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content / "Data"))
        uBuilt += entry.path().extension() == ".tvk2dcollision" ? 1 : 0;
    EXPECT_EQ(uBuilt, shapesOfFile.size());
    EXPECT_LT(shapesOfFile.size() * 3, uKinds) << "the kinds' shapes are shared";
    manager.Stop();
}
