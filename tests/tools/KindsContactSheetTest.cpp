// The contact sheet of the default kinds: every kind's "Idle" (deck elements
// also their "IdlePreview") drawn from the built content by the OpenGL back
// end under EGL, one cell each. Each cell shows its kind over most of its
// expected area and in its kind's main colour; within a family no two cells
// share a colour; and each kind draws from its family's one atlas (checked
// on the recording renderer). The sheet is kept as PNG when QM_SCREENSHOT_DIR
// names a folder. Without an EGL display the picture part is skipped.

#include "tests/support/ScopedEnv.h"
#include "tests/support/TestGame.h"

#include "tools/kinds/KindFiles.h"
#include "tools/kinds/KindTables.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationTrack.h"
#include "engine/animation/Joint.h"
#include "engine/animation/Skin.h"
#include "engine/animation/SkinData.h"
#include "engine/app/EngineResourceRows.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/Buffer.h"
#include "foundation/FileName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>

namespace
{
using namespace Tools::Kinds;

// The cells: 100 units square, ten a row; the pivot low in the cell.
constexpr int CellSize = 100;
// Cells fill row by row: cell 23 sits in column 23 % 10 = 3 and row 23 / 10 = 2.
constexpr int Columns = 10;
constexpr int SheetWidth = CellSize * Columns;
// Eight rows, so room for 80 cells. Layout does not check this, and the Plus comparison reads
// pixels by cell position without clamping, so the height must grow before an 81st cell is added.
constexpr int SheetHeight = 800;
// Within a family, two kinds' mean colours lie at least this far apart (RGB,
// 0-255 a channel).
constexpr double MinimumColourDistance = 20.0;

// Channels run 0-255 as doubles, so the same type can hold one pixel, a running sum over many
// pixels and a mean with its fraction.
struct SColour
{
    double r = 0.0, g = 0.0, b = 0.0;
};

// Straight-line distance in RGB: (255, 0, 0) and (235, 0, 0) lie 20 apart, which just meets
// MinimumColourDistance.
double Distance(const SColour& _A, const SColour& _B)
{
    return std::sqrt((_A.r - _B.r) * (_A.r - _B.r) + (_A.g - _B.g) * (_A.g - _B.g) +
                     (_A.b - _B.b) * (_A.b - _B.b));
}

// Takes a seven-character colour whose first character is skipped unread: "#FF8000" gives 255,
// 128, 0. A text of any other length gives black, since uValue stays 0.
SColour ParseColour(const std::string& _strHex)
{
    uint32_t uValue = 0;
    if (_strHex.size() == 7)
        std::from_chars(_strHex.data() + 1, _strHex.data() + 7, uValue, 16);
    return SColour{double((uValue >> 16) & 0xFF), double((uValue >> 8) & 0xFF), double(uValue & 0xFF)};
}

// One picture on the sheet. It does not own its kind but points into the list GetKindNames()
// gives, so that list must outlive the cells.
struct SCell
{
    const SKindNames* m_pKind = nullptr;
    std::string m_strName;
    // The pivot's place on the sheet in pixels, not the cell's corner.
    int m_iX = 0;
    int m_iY = 0;
    // About the pivot, not the sheet. Layout leaves it unset; Draw fills it in once the skin is
    // loaded.
    Maths::CRect m_Bounds;
};

// The skin's parts' rest bounds, about the pivot.
Maths::CRect SkinBounds(const Engine::CSkinData& _Skin)
{
    // Starts inside out so that the first vertex sets both corners. A skin without vertices
    // returns it so, and the pixel loops over such bounds then visit nothing.
    Maths::CRect bounds(1e9f, 1e9f, -1e9f, -1e9f);
    for (const Engine::CSkinVertex& vertex : _Skin.GetVertices())
    {
        // Vertices are placed relative to their joint; one without a joint counts from the pivot.
        // Only the joint's position is added, so the bounds hold for the rest pose and not for a
        // pose that turns or scales joints.
        const Maths::CFloat3 vJoint = vertex.m_pJoint ? vertex.m_pJoint->GetPosition() : Maths::CFloat3();
        const float x = vJoint.x + vertex.m_vPosition.x;
        const float y = vJoint.y + vertex.m_vPosition.y;
        bounds = Maths::CRect(std::min(bounds.m_Min.x, x), std::min(bounds.m_Min.y, y),
                              std::max(bounds.m_Max.x, x), std::max(bounds.m_Max.y, y));
    }
    return bounds;
}

// Runs each test from the built content folder, because the resource files are loaded by relative
// paths, and puts the process's folder and environment back afterwards.
class KindsContactSheetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Remembered before anything can fail: TearDown runs even when the assertion below ends
        // SetUp early, and it needs a folder to return to.
        m_Previous = std::filesystem::current_path();
        std::filesystem::current_path(QM_CONTENT_DIR);
        std::string strError;
        ASSERT_TRUE(m_Tables.Read(std::filesystem::path(QM_CONTENT_SOURCES) / "Kinds", strError)) << strError;
        // Held in an optional so that the override begins here and ends with the reset in
        // TearDown, not with the fixture's construction and destruction.
        m_Windowed.emplace("QUILLMOOR_WINDOWED", std::nullopt);
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_Previous);
        m_Windowed.reset();
    }

    // The kinds drawn, each with its names, laid out in cells.
    std::vector<SCell> Layout() const
    {
        // The order follows the kinds' list and then the names below, so a kind's "Idle" and
        // "IdlePreview" are neighbours and each call gives the same places.
        std::vector<SCell> cells;
        for (const SKindNames& kind : GetKindNames())
        {
            // A kind drawn with another kind's art would repeat that picture and fail the check
            // that no two of a family look alike.
            if (kind.m_eFamily == EFamily::Tools || ArtOf(kind) != kind.m_strKind)
                continue;
            // Names a kind has no animation for are passed over. A kind should have only one of
            // "Idle" and "Idle10": both go into the family's mean colours, where the kind would be
            // compared with itself.
            for (const char* pName : {"Idle", "IdlePreview", "Idle10"})
                if (FindAnimation(kind, pName))
                {
                    SCell cell;
                    cell.m_pKind = &kind;
                    cell.m_strName = pName;
                    // The index is taken before the cell is added. Index 23 gives the pivot x = 3
                    // * 100 + 50 = 350 and y = 2 * 100 + 75 = 275.
                    const int iIndex = int(cells.size());
                    cell.m_iX = (iIndex % Columns) * CellSize + CellSize / 2;
                    cell.m_iY = (iIndex / Columns) * CellSize + CellSize * 3 / 4;
                    cells.push_back(cell);
                }
        }
        return cells;
    }

    // Draws every cell: its skin posed as its animation starts.
    void Draw(Engine::CRenderer& _Renderer, Engine::CResourceManager& _Manager, std::vector<SCell>& _Cells,
              const std::function<void(const SCell&)>& _AfterEach = {})
    {
        // By reference, because the bounds measured here are what the picture test later uses to
        // find each cell's pixels.
        for (SCell& cell : _Cells)
        {
            const Engine::CTypedResourceHandle<Engine::CSkinData> data(
                _Manager.LoadResource(Base::CFileName(SkinFile(*cell.m_pKind).c_str())));
            const Engine::CTypedResourceHandle<Engine::CAnimation> animation(
                _Manager.LoadResource(Base::CFileName(AnimationFile(*cell.m_pKind, cell.m_strName).c_str())));
            // A fatal assertion leaves only this function; the calling test goes on with the cells
            // after this one undrawn.
            ASSERT_TRUE(data.IsValid() && data->IsLoaded()) << cell.m_pKind->m_strKind;
            ASSERT_TRUE(animation.IsValid() && animation->IsLoaded()) << cell.m_pKind->m_strKind;
            cell.m_Bounds = SkinBounds(*data);
            Engine::CSkin skin(data);
            // The track works on the joints of this very skin, so both are made anew for each cell
            // and no pose carries over to the next.
            Engine::CAnimationTrack track(skin.GetSkeleton()->GetRoot(), animation);
            // No time is advanced between this and Render, so the picture shows the animation's
            // start.
            track.Play(false);
            Maths::CMatrix4x4 place = Maths::CMatrix4x4::GetIdentity();
            // Elements 12 and 13 are the matrix's translation in x and y: they move the skin's
            // pivot to the cell's pivot.
            place[12] = float(cell.m_iX);
            place[13] = float(cell.m_iY);
            // Push and pop enclose the placement, so it ends with this cell.
            _Renderer.PushModelMatrix();
            _Renderer.SetModelMatrix(place);
            skin.Render(_Renderer);
            _Renderer.PopModelMatrix();
            if (_AfterEach)
                _AfterEach(cell);
        }
    }

    CKindTables m_Tables;
    std::filesystem::path m_Previous;
    std::optional<TestSupport::CScopedEnv> m_Windowed;
};
} // namespace

// Draws the sheet twice, keeps only the pixels, and then measures them: each cell alone, the mean
// colours within each family, and each "Plus" kind against its base.
TEST_F(KindsContactSheetTest, EveryKindShowsInItsCellInItsOwnColours)
{
    auto renderer = std::make_unique<Engine::CGLRenderer>(
        std::make_unique<Engine::CEGLOffscreenContext>(SheetWidth, SheetHeight));
    if (!renderer->Init(SheetWidth, SheetHeight))
        GTEST_SKIP() << "no EGL display can be had: the contact sheet is not drawn";
    // The sheet on black and on white: where they differ the kinds are seen
    // through, and a pixel's colour over black, divided by how much it
    // covers, is the kinds' own colour.
    std::vector<SCell> cells = Layout();
    // Black background in frames[0], white in frames[1], four bytes a pixel. They are declared
    // outside the block below so that they outlast the renderer's and the manager's shutdown.
    Base::CBuffer frames[2];
    {
        Engine::CResourceManager manager{Engine::GetEngineResourceRows()};
        ASSERT_TRUE(manager.Start());
        // Draw asserts that a resource is loaded right after asking for it, so loading must not be
        // put off.
        manager.SetDeferredLoading(false);
        for (int iFrame = 0; iFrame < 2; ++iFrame)
        {
            // The pass number is the background's brightness: 0 is black, 1 is white.
            const float fBackground = float(iFrame);
            renderer->SetClearColor(Maths::CColor(fBackground, fBackground, fBackground, 1.0f));
            renderer->SetDefaultRenderStates();
            renderer->Clear(renderer->GetViewport());
            renderer->BeginScene(renderer->GetViewport());
            Engine::CCamera2D camera;
            camera.Apply(Engine::CViewport(0, 0, SheetWidth, SheetHeight), renderer.get());
            Draw(*renderer, manager, cells);
            renderer->EndScene();
            renderer->Present();
            uint32_t uWidth = 0;
            uint32_t uHeight = 0;
            ASSERT_TRUE(renderer->ReadBackBuffer(frames[iFrame], uWidth, uHeight));
            // The measuring below uses SheetWidth as the row length, so a buffer of another size
            // would be read at the wrong places.
            ASSERT_EQ(uWidth, uint32_t(SheetWidth));
            ASSERT_EQ(uHeight, uint32_t(SheetHeight));
        }
        // The sheet on white for a person to look at.
        if (const char* pKeep = std::getenv("QM_SCREENSHOT_DIR"))
        {
            const std::string strPath = std::string(pKeep) + "/kinds.png";
            // The white pass came last, so that is the picture saved. A failed save is reported
            // without stopping the measuring.
            EXPECT_TRUE(renderer->SaveScreenshot(strPath));
            std::cout << "Contact sheet: " << strPath << std::endl;
        }
        renderer->Shutdown();
        manager.Stop();
    }

    // Each cell: drawn over most of its expected area, in its main colour.
    std::map<EFamily, std::vector<std::pair<std::string, SColour>>> means;
    for (const SCell& cell : cells)
    {
        // The main colour comes from the sources' table, not from the built files, so the picture
        // is held against what the table asks for.
        const SKindRow* pRow = m_Tables.Find(cell.m_pKind->m_strKind);
        ASSERT_NE(pRow, nullptr) << cell.m_pKind->m_strKind;
        const SColour main = ParseColour(pRow->Get("Colour"));
        // Units of the skin are read as pixels here. The box is cut to the sheet so that the loops
        // stay inside the buffers.
        const int x0 = std::max(0, int(cell.m_iX + cell.m_Bounds.m_Min.x));
        const int y0 = std::max(0, int(cell.m_iY + cell.m_Bounds.m_Min.y));
        const int x1 = std::min(SheetWidth, int(cell.m_iX + cell.m_Bounds.m_Max.x));
        const int y1 = std::min(SheetHeight, int(cell.m_iY + cell.m_Bounds.m_Max.y));
        int iArea = 0, iDrawn = 0, iMain = 0;
        SColour sum;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                // Four bytes a pixel, row after row: x = 350, y = 275 starts at (275 * 1000 + 350)
                // * 4 = 1101400.
                const size_t uAt = (size_t(y) * SheetWidth + size_t(x)) * 4;
                const uint8_t* pBlack = frames[0].GetData() + uAt;
                const uint8_t* pWhite = frames[1].GetData() + uAt;
                ++iArea;
                // White shows through by the uncovered share. A channel of 200 at half cover reads
                // 100 on black and 228 on white; with all three channels differing by 128, the
                // cover is 1 - 384 / 765, about 0.5, and 100 / 0.5 gives back 200.
                const double fCover = 1.0 - (double(pWhite[0] - pBlack[0]) + double(pWhite[1] - pBlack[1]) +
                                             double(pWhite[2] - pBlack[2])) /
                                                (3.0 * 255.0);
                // Thin edges and empty pixels count towards the area only. This also keeps the
                // division below away from zero and from covers so small that rounding would
                // distort the colour.
                if (fCover < 0.25)
                    continue;
                ++iDrawn;
                // Rounding in the two frames can push the quotient a little over the range, hence
                // the cap.
                const SColour pixel{std::min(255.0, pBlack[0] / fCover), std::min(255.0, pBlack[1] / fCover),
                                    std::min(255.0, pBlack[2] / fCover)};
                sum.r += pixel.r;
                sum.g += pixel.g;
                sum.b += pixel.b;
                if (Distance(pixel, main) < 60.0)
                    ++iMain;
            }
        const std::string strWhat = cell.m_pKind->m_strKind + " " + cell.m_strName;
        // Fatal, because the means below divide by iDrawn.
        ASSERT_GT(iDrawn, 0) << strWhat;
        // More than three tenths of the box must be covered: for 40 by 40 pixels, more than 480 of
        // 1600.
        EXPECT_GT(iDrawn, iArea * 3 / 10) << strWhat << ": " << iDrawn << " of " << iArea;
        // More than one drawn pixel in fifty must be near the main colour: of 1000, at least 21.
        // Below 50 drawn pixels the quotient is 0 and a single one is enough.
        EXPECT_GT(iMain, iDrawn / 50) << strWhat << " hardly shows its colour " << pRow->Get("Colour");
        // The preview shows the same kind as its "Idle", so its mean would be compared with its
        // own kind's.
        if (cell.m_strName != "IdlePreview")
            means[cell.m_pKind->m_eFamily].push_back(
                {cell.m_pKind->m_strKind, SColour{sum.r / iDrawn, sum.g / iDrawn, sum.b / iDrawn}});
    }
    // Starting j after i compares each pair once and no kind with itself. Kinds of different
    // families may share a colour.
    for (const auto& [eFamily, family] : means)
        for (size_t i = 0; i < family.size(); ++i)
            for (size_t j = i + 1; j < family.size(); ++j)
                EXPECT_GE(Distance(family[i].second, family[j].second), MinimumColourDistance)
                    << family[i].first << " and " << family[j].first << " look alike";

    // A "Plus" kind wears its mark: its cell is not its base kind's picture.
    int iPlus = 0;
    for (const SCell& plus : cells)
    {
        const std::string& strKind = plus.m_pKind->m_strKind;
        if (strKind.size() <= 4 || strKind.compare(strKind.size() - 4, 4, "Plus") != 0)
            continue;
        const std::string strBase = strKind.substr(0, strKind.size() - 4);
        // Like is compared with like: "Idle" with "Idle", "IdlePreview" with "IdlePreview".
        const auto base = std::find_if(cells.begin(), cells.end(), [&](const SCell& _Cell)
                                       { return _Cell.m_pKind->m_strKind == strBase && _Cell.m_strName == plus.m_strName; });
        ASSERT_NE(base, cells.end()) << strKind << " without its base " << strBase;
        ++iPlus;
        int iAll = 0;
        int iDiffering = 0;
        // Covers the whole cell around its pivot, 75 rows above to 24 below and 50 columns left to
        // 49 right: 10000 pixels, matching the placement in Layout.
        for (int dy = -CellSize * 3 / 4; dy < CellSize / 4; ++dy)
            for (int dx = -CellSize / 2; dx < CellSize / 2; ++dx, ++iAll)
            {
                const uint8_t* pPlus = frames[0].GetData() + (size_t(plus.m_iY + dy) * SheetWidth + size_t(plus.m_iX + dx)) * 4;
                const uint8_t* pBase =
                    frames[0].GetData() + (size_t(base->m_iY + dy) * SheetWidth + size_t(base->m_iX + dx)) * 4;
                // A pixel differs when its three channel differences add up to more than 60, so
                // slight smoothing differences do not count.
                iDiffering += std::abs(int(pPlus[0]) - int(pBase[0])) + std::abs(int(pPlus[1]) - int(pBase[1])) +
                                          std::abs(int(pPlus[2]) - int(pBase[2])) >
                                      60
                                  ? 1
                                  : 0;
            }
        // More than a twentieth of the cell must differ, that is more than 500 of 10000 pixels.
        EXPECT_GT(iDiffering, iAll / 20) << strKind << " " << plus.m_strName << " looks like " << strBase;
    }
    // Without a "Plus" cell the loop above would pass having checked nothing.
    EXPECT_GT(iPlus, 0) << "no Plus kind on the sheet";
}

// Reads the renderer's recorded calls instead of pixels, so it needs no display and runs where the
// picture test is skipped.
TEST_F(KindsContactSheetTest, EachKindDrawsFromItsFamilysOneAtlas)
{
    Engine::CRecordingRenderer renderer;
    ASSERT_TRUE(renderer.Init(SheetWidth, SheetHeight));
    Engine::CResourceManager manager{Engine::GetEngineResourceRows()};
    ASSERT_TRUE(manager.Start());
    manager.SetDeferredLoading(false);
    // Holding these handles keeps the atlases loaded, so the object pointers compared below stay
    // valid. Layout gives no cell of the Tools family, which has no entry here.
    std::map<EFamily, Engine::CResourceHandle> atlases;
    for (const EFamily eFamily : {EFamily::Towers, EFamily::Creeps, EFamily::Objects, EFamily::Field})
        atlases[eFamily] = manager.LoadResource(Base::CFileName(AtlasFile(eFamily).c_str()));
    std::vector<SCell> cells = Layout();
    for (SCell& cell : cells)
    {
        // One scene a kind: what it sets is on the renderer's log by the
        // scene's end.
        renderer.Clear(renderer.GetViewport());
        // Empties the log after the clear, so that it holds this cell's calls and none of the
        // previous one's.
        renderer.ClearCalls();
        renderer.BeginScene(renderer.GetViewport());
        std::vector<SCell> one = {cell};
        Draw(renderer, manager, one);
        renderer.EndScene();
        const Engine::CResourceHandle& atlas = atlases[cell.m_pKind->m_eFamily];
        // Shows that something was drawn at all; the loop over the textures would also pass on an
        // empty log.
        EXPECT_GT(renderer.CountCalls(Engine::CRecordingRenderer::Call::DrawIndexedPrimitive), 0u)
            << cell.m_pKind->m_strKind;
        for (const auto& call : renderer.GetCalls(Engine::CRecordingRenderer::Call::SetTexture))
            EXPECT_EQ(call.m_pObject, atlas.Get())
                << cell.m_pKind->m_strKind << " draws from another texture";
        cell.m_Bounds = one[0].m_Bounds;
    }
    // Each skin's own material is its family's atlas.
    for (const SCell& cell : cells)
    {
        // The log showed what was bound while drawing; this looks at the material the skin itself
        // refers to.
        const Engine::CTypedResourceHandle<Engine::CSkinData> data(
            manager.LoadResource(Base::CFileName(SkinFile(*cell.m_pKind).c_str())));
        ASSERT_TRUE(data->GetMaterial().IsValid()) << cell.m_pKind->m_strKind;
        EXPECT_EQ(data->GetMaterial()->GetTexture().Get(), atlases[cell.m_pKind->m_eFamily].Get())
            << cell.m_pKind->m_strKind;
    }
    // The handles are let go before the manager that loaded their resources stops.
    atlases.clear();
    renderer.Shutdown();
    manager.Stop();
}
