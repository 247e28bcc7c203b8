#include "tools/check/MotionCheck.h"

#include "tools/anims/AnimationBuilder.h"
#include "tools/anims/MotionSource.h"
#include "tools/core/SourcePlace.h"
#include "tools/core/Spelling.h"
#include "tools/kinds/KindFiles.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace Tools
{
namespace
{
using namespace Kinds;

bool Plays(const SKindNames& _Kind, const std::string& _strMotion)
{
    return std::any_of(_Kind.m_Animations.begin(), _Kind.m_Animations.end(),
                       [&](const SAnimationName& _Name) { return _Name.m_strMotion == _strMotion; });
}

// The kinds the block moves: those it names, or every kind of the family
// that plays one of its motions with this block (no block above it taking
// the kind and the motion). False, told, for a name that is no kind of the
// family.
bool KindsOf(const CMotionSource& _Source, const SMotionBlock& _Block, EFamily _eFamily,
             std::vector<const SKindNames*>& _Kinds)
{
    CSourceScope scope(_Block.m_strFile, _Block.m_iLine);
    for (const std::string& strKind : _Block.m_Kinds)
    {
        const SKindNames* pKind = FindKindNames(strKind);
        if (!pKind || pKind->m_eFamily != _eFamily)
            return Fail(strKind + " is no kind of the " + FamilyName(_eFamily));
        _Kinds.push_back(pKind);
    }
    if (!_Block.m_Kinds.empty())
        return true;
    for (const SKindNames& kind : GetKindNames())
        if (kind.m_eFamily == _eFamily &&
            std::any_of(_Block.m_Motions.begin(), _Block.m_Motions.end(),
                        [&](const std::string& _strMotion)
                        { return Plays(kind, _strMotion) && _Source.Find(kind.m_strKind, _strMotion).get() == &_Block; }))
            _Kinds.push_back(&kind);
    return true;
}

// The block makes something: a kind and a motion it names are not made by a
// block above it (the first block that names a kind and a motion makes
// it, and a later one would never play), nor is a motion of a "*" block
// made by a "*" block above it.
bool CheckBlockIsUsed(const CMotionSource& _Source, const SMotionBlock& _Block)
{
    CSourceScope scope(_Block.m_strFile, _Block.m_iLine);
    for (const std::string& strMotion : _Block.m_Motions)
    {
        if (_Block.m_Kinds.empty())
        {
            for (const auto& pOther : _Source.GetBlocks())
            {
                if (pOther.get() == &_Block)
                    break;
                if (pOther->m_Kinds.empty() && pOther->IsFor(std::string(), strMotion))
                    return Fail("every kind's " + strMotion + " is made by the block at line " +
                                std::to_string(pOther->m_iLine) + " already: this block would never play");
            }
            continue;
        }
        for (const std::string& strKind : _Block.m_Kinds)
        {
            const std::shared_ptr<const SMotionBlock> pFirst = _Source.Find(strKind, strMotion);
            if (pFirst && pFirst.get() != &_Block)
                return Fail(strKind + "'s " + strMotion + " is made by the block at line " +
                            std::to_string(pFirst->m_iLine) +
                            " already (the first block naming a kind and a motion makes it): this one would never "
                            "play for " + strKind);
        }
    }
    return true;
}

// The block's sounds are recipes of Kinds/Sounds, each told at its line.
bool CheckBlockSounds(const SMotionBlock& _Block, const std::vector<SSoundFile>& _Recipes)
{
    std::vector<std::string> names;
    for (const SSoundFile& recipe : _Recipes)
        names.push_back(recipe.m_strPath);
    bool bClean = true;
    for (size_t i = 0; i < _Block.m_Messages.size(); ++i)
    {
        const SMessage& message = _Block.m_Messages[i];
        if (message.m_strType != "PlaySound" || message.m_Params.empty() ||
            std::find(names.begin(), names.end(), message.m_Params[0]) != names.end())
            continue;
        // "Data/Sounds/<name>.wav" as the line writes it.
        const auto recipe = [](const std::string& _strPath) { return _strPath.substr(12, _strPath.size() - 16); };
        std::vector<std::string> recipes;
        for (const std::string& strName : names)
            recipes.push_back(recipe(strName));
        const std::string strSound = recipe(message.m_Params[0]);
        CSourceScope scope(_Block.m_strFile, _Block.m_MessageLines[i]);
        bClean = Fail(strSound + " is no sound of Kinds/Sounds" + IsItHint(strSound, recipes)) && bClean;
    }
    return bClean;
}

// The block's effects are those of the sources (Data/Vfx/<effect>.tvkvfx),
// each told at its line (none checked when the sources have no effects).
bool CheckBlockEffects(const SMotionBlock& _Block, const std::vector<std::string>& _Effects)
{
    if (_Effects.empty())
        return true;
    bool bClean = true;
    for (size_t i = 0; i < _Block.m_Messages.size(); ++i)
    {
        const SMessage& message = _Block.m_Messages[i];
        if (message.m_strType != "PlayVunVfx" || message.m_Params.empty())
            continue;
        // "Data/Vfx/<effect>.tvkvfx" as the line writes it.
        const std::string strEffect = fs::path(message.m_Params[0]).stem().string();
        if (std::find(_Effects.begin(), _Effects.end(), strEffect) != _Effects.end())
            continue;
        CSourceScope scope(_Block.m_strFile, _Block.m_MessageLines[i]);
        bClean = Fail(strEffect + " is no effect of Data/Vfx" + IsItHint(strEffect, _Effects)) && bClean;
    }
    return bClean;
}

// Every formula of the block gives a number at each key of the motion.
bool CheckBlockNumbers(const std::shared_ptr<const SMotionBlock>& _pBlock)
{
    const SClip clip = MakeClip(_pBlock);
    for (int iTick = 0; iTick < clip.m_iTicks; iTick += SampleTicks(clip.m_iTicks))
    {
        SFrame frame;
        const double fPhase = double(iTick) / clip.m_iTicks;
        clip.m_Frame(double(iTick) / Anim::TicksPerSecond, fPhase, frame);
        if (frame.m_iFaultLine == 0)
            continue;
        CSourceScope scope(_pBlock->m_strFile, frame.m_iFaultLine);
        return Fail(NoNumberFault(fPhase));
    }
    return true;
}

bool CheckBlock(const CMotionSource& _Source, const SMotionBlock& _Block, EFamily _eFamily,
                const CKindTables& _Tables)
{
    std::vector<const SKindNames*> kinds;
    if (!KindsOf(_Source, _Block, _eFamily, kinds))
        return false;
    CSourceScope scope(_Block.m_strFile, _Block.m_iLine);
    // "Idle" is every kind's rest, which its other motions may start from.
    for (const std::string& strMotion : _Block.m_Motions)
        if (strMotion != "Idle" && std::none_of(kinds.begin(), kinds.end(), [&](const SKindNames* _pKind) { return Plays(*_pKind, strMotion); }))
            return Fail("no kind of the block plays the motion " + strMotion);
    for (const SKindNames* pKind : kinds)
    {
        const SKindRow* pRow = _Tables.Find(ArtOf(*pKind));
        if (!pRow)
            continue;
        for (const auto& [strPart, iLine] : _Block.GetParts())
        {
            if (std::find(pRow->m_Parts.begin(), pRow->m_Parts.end(), strPart) != pRow->m_Parts.end())
                continue;
            std::string strParts;
            for (const std::string& strOne : pRow->m_Parts)
                strParts += (strParts.empty() ? "" : ", ") + strOne;
            CSourceScope lineScope(_Block.m_strFile, iLine);
            return Fail(pKind->m_strKind + " has no part " + strPart + " (its parts: " + strParts + ")");
        }
    }
    return true;
}

bool CheckMotionFile(const fs::path& _Path, const CKindTables& _Tables, const std::vector<SSoundFile>* _pRecipes,
                     const std::vector<std::string>& _Effects)
{
    const std::string strName = "Kinds/Motions/" + _Path.filename().string();
    const std::string strFamily = _Path.stem().string();
    const EFamily Families[] = {EFamily::Towers, EFamily::Creeps, EFamily::Objects, EFamily::Field, EFamily::Tools};
    const EFamily* pFamily = std::find_if(std::begin(Families), std::end(Families),
                                          [&](EFamily _eFamily) { return FamilyName(_eFamily) == strFamily; });
    // The effects' parts are checked as the effects are made (their parts
    // are those of their pictures); their formulas here.
    if (strFamily == "Effects")
    {
        CMotionSource source;
        std::string strError;
        if (!source.Read(_Path, strName, strError))
            return Fail(strError);
        bool bClean = true;
        for (const auto& pBlock : source.GetBlocks())
            bClean = CheckBlockIsUsed(source, *pBlock) && CheckBlockNumbers(pBlock) &&
                     CheckBlockEffects(*pBlock, _Effects) && bClean;
        return bClean;
    }
    if (pFamily == std::end(Families) || _Path.extension() != ".txt")
    {
        CSourceScope scope(strName);
        return Fail("the motions of a family are in Kinds/Motions/<Family>.txt (Towers, Creeps, Objects, "
                    "Field or Tools; Effects.txt for the effects)");
    }
    // The reader's fault names its place.
    CMotionSource source;
    std::string strError;
    if (!source.Read(_Path, strName, strError))
        return Fail(strError);
    bool bClean = true;
    for (const auto& pBlock : source.GetBlocks())
        bClean = CheckBlock(source, *pBlock, *pFamily, _Tables) && CheckBlockIsUsed(source, *pBlock) &&
                 CheckBlockNumbers(pBlock) && CheckBlockEffects(*pBlock, _Effects) &&
                 (!_pRecipes || CheckBlockSounds(*pBlock, *_pRecipes)) && bClean;
    return bClean;
}
} // namespace

bool CheckMotionSources(const SContentBuild& _Build, const CKindTables& _Tables,
                        const std::vector<SSoundFile>* _pRecipes)
{
    const fs::path folder = _Build.m_Sources / "Kinds" / "Motions";
    if (!fs::is_directory(folder))
        return true;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    // The effects a motion may play: their files among the sources.
    std::vector<std::string> effects;
    if (fs::is_directory(_Build.m_Sources / "Data" / "Vfx"))
        for (const fs::path& relative : ListFiles(_Build.m_Sources / "Data" / "Vfx", _Build.m_Sources / "Data" / "Vfx"))
            if (relative.extension() == ".tvkvfx")
                effects.push_back(relative.stem().string());
    bool bClean = true;
    for (const fs::path& file : files)
        bClean = CheckMotionFile(file, _Tables, _pRecipes, effects) && bClean;
    return bClean;
}
} // namespace Tools
