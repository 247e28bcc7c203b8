#pragma once

// Engine::Swf::CSwfTagManager: the tag factory. It makes the tag class that
// reads a header's code (DefineShape 2, PlaceObject2 26, DefineBitsJPEG3 35,
// DefineBitsLossless2 36, DefineSprite 39, FrameLabel 43, SymbolClass 76) and
// a plain CTag, which skips its body, for any other code.

#include "foundation/Uncopyable.h"

namespace Engine::Swf
{
class CTag;
class CTagHeader;

class CSwfTagManager : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CSwfTagManager, Base::IUncopyable)

    // The single tag manager, made on first use.
    static CSwfTagManager& Get();

    // A new tag for the header, owned by the caller.
    CTag* CreateTag(const CTagHeader& _Header) const;

private:
    CSwfTagManager() = default;
};
} // namespace Engine::Swf
