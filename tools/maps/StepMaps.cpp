// The maps step: every map source of <sources>/Maps (Palettes.txt aside)
// becomes, for the level of its name, Data/Levels/<Level>/<Level>.tvkmap
// (written through the map saver), its ground picture Back.png with
// Back.tvkmaterial, and the small Preview.png with Preview.tvkmaterial, all
// composed from Art/Tiles.svg (MapPicture.h).

#include "tools/core/ContentSteps.h"
#include "tools/core/PartRecord.h"
#include "tools/core/SourcePlace.h"
#include "tools/maps/MapPicture.h"
#include "tools/maps/MapSource.h"

#include "towerdefense/field/MapData.h"

#include "engine/render/Material.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Texture.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/CRC32.h"
#include "foundation/FileName.h"

namespace fs = std::filesystem;

namespace Tools
{
namespace
{
// The size of a level's preview picture.
constexpr uint32_t PreviewWidth = 256;
constexpr uint32_t PreviewHeight = 192;

// Saves a resource through the manager and tells a failure through Fail. A null CRC from
// SaveResource is not yet a failure: a file present at the path counts as saved too, so Fail runs
// only when neither holds. The source place is noted before the result is looked at, whatever the
// outcome.
bool SaveThrough(Engine::CResourceManager& _Manager, const Engine::CResourceHandle& _Handle,
                 const std::string& _strPath)
{
    const bool bSaved = _Manager.SaveResource(_Handle, Base::CFileName(_strPath.c_str())) != Base::CCRC32::Null() ||
                        fs::exists(_strPath);
    NoteSource(_strPath, CurrentSourcePlace());
    return bSaved || Fail("cannot write " + _strPath);
}

// The PNG and a material over all of it.
bool WritePicture(Engine::CResourceManager& _Manager, const std::string& _strSvg, uint32_t _uWidth,
                  uint32_t _uHeight, const std::string& _strPng, const std::string& _strMaterial)
{
    // RenderGround fills this with three bytes a pixel, which the 3 given to the PNG writer has to
    // match: a 256 x 192 preview takes 147456 bytes.
    std::vector<uint8_t> rgb;
    std::string strError;
    if (!Maps::RenderGround(_strSvg, _uWidth, _uHeight, rgb, strError))
        return Fail(_strPng + ": " + strError);
    if (!Engine::CPngWriter::Save(_strPng.c_str(), rgb.data(), _uWidth, _uHeight, 3))
        return Fail("cannot write " + _strPng);
    NoteSource(_strPng, CurrentSourcePlace());
    // By now the PNG is on disk, so the texture asked for below has a file behind its path. The
    // material is saved last, once its texture and corners are set.
    Engine::CTypedResourceHandle<Engine::CMaterial> material =
        _Manager.GetResource<Engine::CMaterial>(_strMaterial.c_str());
    material->SetTexture(_Manager.GetResource<Engine::CTexture>(_strPng.c_str()));
    material->SetUVTopLeft(Maths::CFloat2(0, 0));
    material->SetUVBottomRight(Maths::CFloat2(1, 1));
    return SaveThrough(_Manager, material, _strMaterial);
}

// Turns the corners of a path into a spline with one key at each corner's tile centre. Reversed,
// it reads the same corners from the back: three corners give the keys 2, 1, 0. A path's first
// corner is its entrance, so the reversed form runs towards the entrance and the plain form away
// from it.
Maths::CLinearSpline Spline(const Maps::SMapSource& _Source, const std::vector<Maps::Cell>& _Corners,
                            bool _bReversed)
{
    Maths::CLinearSpline spline;
    for (size_t i = 0; i < _Corners.size(); ++i)
    {
        const auto center = _Source.Center(_Corners[_bReversed ? _Corners.size() - 1 - i : i]);
        spline.AddKey(Maths::CFloat2(center.first, center.second));
    }
    return spline;
}

// Fills the map's data from the parsed source and saves it. The main path and each secondary path
// need at least one corner, since the first one is taken as the entrance. Rows and columns are
// narrowed to eight bits here, so they have to stay within 255.
bool WriteMap(Engine::CResourceManager& _Manager, const Maps::SMapSource& _Source, const std::string& _strFile,
              const std::string& _strBackground)
{
    Engine::CTypedResourceHandle<TD::CMapData> data = _Manager.GetResource<TD::CMapData>(_strFile.c_str());
    data->SetBackgroundSize(Maths::CFloat2(float(Maps::BackgroundWidth), float(Maps::BackgroundHeight)));
    data->SetPosition(Maths::CFloat2(Maps::GridLeft, Maps::GridTop));
    data->SetLogicSize(uint8_t(_Source.m_iRows), uint8_t(_Source.m_iColumns));
    // Width comes from the columns and height from the rows, while SetLogicSize above takes the
    // rows first; keep the two orders apart when changing either.
    data->SetSize(Maths::CFloat2(float(_Source.m_iColumns) * Maps::TileSide, float(_Source.m_iRows) * Maps::TileSide));
    data->SetBackground(_Manager.GetResource<Engine::CMaterial>(_strBackground.c_str()));
    data->SetToMainEntranceSpline(Spline(_Source, _Source.m_MainPath, true));

    // Pairs each entrance cell with its path. Index 0 is the main path, which the tile loop relies
    // on to tell it from the secondary ones. The pointers refer to the vectors inside _Source,
    // which outlives this list.
    std::vector<std::pair<Maps::Cell, const std::vector<Maps::Cell>*>> entrances;
    entrances.emplace_back(_Source.m_MainPath.front(), &_Source.m_MainPath);
    for (const std::vector<Maps::Cell>& path : _Source.m_SecondaryPaths)
        entrances.emplace_back(path.front(), &path);
    for (int iRow = 0; iRow < _Source.m_iRows; ++iRow)
    {
        for (int iColumn = 0; iColumn < _Source.m_iColumns; ++iColumn)
        {
            // An entrance needs the tile it stands on, so it is made right after that tile.
            // Secondary entrances are therefore added in tile order, row by row, and not in the
            // source's order: a path starting in row 5 comes after one starting in row 2 even if
            // it was listed first.
            TD::CTile* pTile = data->CreateTile(uint8_t(iRow), uint8_t(iColumn));
            pTile->AddFlag(TD::CTileFlag(_Source.FlagsAt(iColumn, iRow)));
            for (size_t i = 0; i < entrances.size(); ++i)
            {
                if (entrances[i].first != Maps::Cell(iColumn, iRow))
                    continue;
                // The search goes on after a match, so two paths that start on one cell get an
                // entrance each.
                TD::CMapEntrance entrance;
                entrance.SetTile(pTile);
                entrance.SetPosition(data->GetTileCenter(uint8_t(iRow), uint8_t(iColumn)));
                entrance.SetCoordinates(uint8_t(iRow), uint8_t(iColumn), uint8_t(_Source.m_iColumns));
                if (i == 0)
                    data->SetMainEntrance(entrance, Spline(_Source, *entrances[i].second, false));
                else
                    data->AddSecondaryEntrance(entrance, Spline(_Source, *entrances[i].second, false));
            }
        }
    }
    return SaveThrough(_Manager, data, _strFile);
}
} // namespace

bool BuildMaps(const SContentBuild& _Build)
{
    const fs::path mapsFolder = _Build.m_Sources / "Maps";
    // A source set without maps has nothing for this step.
    std::error_code error;
    if (!fs::is_directory(mapsFolder, error))
        return true;
    std::string strTiles;
    std::string strDefs;
    if (!ReadBytes(_Build.m_Sources / "Art" / "Tiles.svg", strTiles) || !Maps::ExtractPieces(strTiles, strDefs))
        return Fail("cannot read the pieces of " + (_Build.m_Sources / "Art" / "Tiles.svg").string());
    std::string strPalettes;
    std::map<std::string, Maps::Palette> palettes;
    std::string strError;
    // The palettes are parsed only if the file could be read. An empty strError below thus means
    // the read failed, and otherwise the parser's own message is told.
    if (!ReadBytes(mapsFolder / "Palettes.txt", strPalettes) ||
        !Maps::ParsePalettes(strPalettes, (mapsFolder / "Palettes.txt").string(), palettes, strError))
        return Fail(strError.empty() ? "cannot read " + (mapsFolder / "Palettes.txt").string() : strError);

    for (const fs::path& relative : ListFiles(mapsFolder, mapsFolder))
    {
        if (relative.extension() != ".txt" || relative.filename() == "Palettes.txt")
            continue;
        // Each map is a part of the build; the tiles' pieces and the
        // palettes, read once above, are its sources too.
        const bool bBuilt = RunPart(
            "maps/" + relative.stem().string(),
            [&]
            {
                NoteInput(_Build.m_Sources / "Art" / "Tiles.svg");
                NoteInput(mapsFolder / "Palettes.txt");
                const fs::path sourceFile = mapsFolder / relative;
                // The parser gets this name to put in its messages, so a fault in the text points
                // at the map file.
                const std::string strSourceName =
                    SourceText(SSourcePlace{"Maps/" + relative.generic_string(), 0});
                // Stays in force until the part ends, so the place that WritePicture and
                // SaveThrough note for their outputs is this map file.
                CSourceScope scope("Maps/" + relative.generic_string());
                std::string strText;
                Maps::SMapSource source;
                source.m_strName = relative.stem().string();
                if (!ReadBytes(sourceFile, strText))
                    return Fail("cannot read " + sourceFile.string());
                if (!Maps::ParseMapSource(strText, strSourceName, source, strError))
                {
                    // An empty scope covers the outer one here, because the parser's message
                    // already names its place.
                    CSourceScope none("");
                    return Fail(strError);
                }
                // Stays null when the map names no palette, and the default-made NoPalette is then
                // used for the ground. A name that is given but not found is a failure, not a
                // fallback.
                const Maps::Palette* pPalette = nullptr;
                static const Maps::Palette NoPalette;
                if (!source.m_strPalette.empty())
                {
                    auto found = palettes.find(source.m_strPalette);
                    if (found == palettes.end())
                        return Fail("no palette " + source.m_strPalette + " in Palettes.txt");
                    pPalette = &found->second;
                }
                // Checked before a folder or file is made, so a misspelt piece leaves nothing half
                // written. The closing quote is part of the search text: "tree" does not match a
                // piece whose id is "tree2".
                for (const std::string& strPiece : source.m_Scenery)
                    if (strDefs.find("id=\"" + strPiece + "\"") == std::string::npos)
                        return Fail("Tiles.svg has no piece " + strPiece);

                const std::string strFolder = "Data/Levels/" + source.m_strName + "/";
                fs::create_directories(strFolder);
                const std::string strSvg =
                    Maps::ComposeGround(source, strDefs, pPalette ? *pPalette : NoPalette);
                Engine::CResourceManager& manager = *_Build.m_pManager;
                // The chain stops at the first failure. The map comes last because it refers to
                // Back.tvkmaterial, which the first call writes. Both pictures are drawn from the
                // same SVG, only at different sizes.
                return WritePicture(manager, strSvg, Maps::BackgroundWidth, Maps::BackgroundHeight,
                                    strFolder + "Back.png", strFolder + "Back.tvkmaterial") &&
                       WritePicture(manager, strSvg, PreviewWidth, PreviewHeight, strFolder + "Preview.png",
                                    strFolder + "Preview.tvkmaterial") &&
                       WriteMap(manager, source, strFolder + source.m_strName + ".tvkmap",
                                strFolder + "Back.tvkmaterial");
            });
        if (!bBuilt)
            return false;
    }
    return true;
}
} // namespace Tools
