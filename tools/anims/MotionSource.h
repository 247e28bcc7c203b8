#pragma once

// The kinds' motions written as text (tools/content/Kinds/Motions/<Family>.txt):
// one block a motion, headed by the kinds it is for ("*": every kind of the
// family), the motions it makes and its length in seconds; the first block
// that names a kind and a motion makes them. Its lines, indented, are done
// in order at every sampled moment of the clip:
//
//     # The bomb's fuse burns down.
//     Bomb Ticking 0.5
//         Body.sx = 1 + 0.06 * sin(u, 2)          a part's channel (x y deg sx sy colour)
//         Body.sy = Body.sx                       ... which later lines may read
//         Figure.colour = rgb(1, 0.9, 0.9)        the whole figure, about its pivot
//         up = ease(u, 0, 0.35)                   a value of the block
//         Shake(u, 1.5)                           a motion primitive (MotionPrimitives.h)
//         stop when u < 0.2                       the lines below wait until u reaches 0.2
//         sound 0 Objects/Fuse                    messages: sound <s> <Data/Sounds/...wav>,
//         effect 0.1 Puff Front                   effect <s> <effect> [layer], event <s>
//
// u is the phase (0 at the start, just below 1 at the last sample), t the
// time in seconds; recoilx and recoily are a tower's recoil (6 units from its
// muzzle back towards its barrel's mount). Formulas are those of
// tools/core/Formula.h. The length "shot" is the kind's shot: its
// ShootingDelay, at most half a second, in whole ticks. A message's time may
// be a formula of the clip's length in seconds ("event length * 0.3").
// Reading fails at the first fault, naming the file and line.

#include "tools/anims/Motion.h"
#include "tools/core/Formula.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Tools::Kinds
{
struct SMotionLine
{
    enum class EType
    {
        // m_strTarget = formula.
        Value,
        // m_strTarget.m_strChannel = formula.
        Channel,
        // m_strTarget(formulas).
        Primitive,
        // "stop when formula": the frame ends here when it holds.
        Stop,
    };
    EType m_eType = EType::Value;
    int m_iLine = 0;
    std::string m_strTarget;
    std::string m_strChannel;
    std::vector<std::shared_ptr<CFormula>> m_Formulas;
};

struct SMotionBlock
{
    // Under the sources' root ("Kinds/Motions/Objects.txt") and the header's line.
    std::string m_strFile;
    int m_iLine = 0;
    // Empty for every kind of the family.
    std::vector<std::string> m_Kinds;
    std::vector<std::string> m_Motions;
    double m_fSeconds = 1.0;
    // The length is the kind's shot (m_fSeconds is then given with the clip).
    bool m_bShotLength = false;
    std::vector<SMotionLine> m_Lines;
    std::vector<SMessage> m_Messages;
    // For each message, its time as a formula of "length" (null: m_fTime).
    std::vector<std::shared_ptr<CFormula>> m_MessageTimes;
    // For each message, the line that writes it.
    std::vector<int> m_MessageLines;

    bool IsFor(const std::string& _strKind, const std::string& _strMotion) const;
    // The parts the block's lines write or read ("Figure" left out), each with
    // the line that first names it.
    std::vector<std::pair<std::string, int>> GetParts() const;
};

class CMotionSource
{
public:
    // Reads the file, named in messages by _strName (its path under the
    // sources' root). False with "<place>: <fault>".
    bool Read(const std::filesystem::path& _Path, const std::string& _strName, std::string& _strError);
    // The same from text.
    bool Parse(const std::string& _strText, const std::string& _strName, std::string& _strError);

    const std::vector<std::shared_ptr<const SMotionBlock>>& GetBlocks() const { return m_Blocks; }
    // The first block for the kind and motion, or null.
    std::shared_ptr<const SMotionBlock> Find(const std::string& _strKind, const std::string& _strMotion) const;

private:
    std::vector<std::shared_ptr<const SMotionBlock>> m_Blocks;
};

// What a clip of a block is made with beyond the block: the shot's length
// (for a block of length "shot") and the tower's recoil.
struct SClipGivens
{
    double m_fShotSeconds = 0.5;
    double m_fRecoilX = 0.0;
    double m_fRecoilY = 0.0;
};

// The block as a clip: its length, its lines as the frame and its messages.
SClip MakeClip(const std::shared_ptr<const SMotionBlock>& _pBlock, const SClipGivens& _Givens = SClipGivens());
} // namespace Tools::Kinds
