// The art step: every art family registered with QM_ART_FAMILY (tools/art/),
// in the order of their names, from the SVG files of <sources>/Art.

#include "tools/art/Art.h"
#include "tools/core/ContentSteps.h"
#include "tools/core/PartRecord.h"

namespace Tools
{
bool BuildArt(const SContentBuild& _Build)
{
    // Each family is a part of the build: a changed picture redraws its family
    // only. A family that is not built has said why, at its SVG.
    for (const auto& [strName, pFunction] : Art::GetRegisteredFamilies())
        if (!RunPart("art/" + strName, [&, pFamily = pFunction]
                     { return Art::Build(pFamily(), _Build.m_Sources / "Art", *_Build.m_pManager); }))
            return false;
    return true;
}
} // namespace Tools
