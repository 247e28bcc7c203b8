/*
 * Chooses the class of a new tag from the header's code alone; the manager holds no state of its
 * own.
 */
#include "engine/swf/SwfTagManager.h"

#include "engine/swf/Tag.h"

namespace Engine::Swf
{
CSwfTagManager& CSwfTagManager::Get()
{
    static CSwfTagManager s_Manager;
    return s_Manager;
}

CTag* CSwfTagManager::CreateTag(const CTagHeader& _Header) const
{
    switch (_Header.GetCode())
    {
    case TagCode::DefineShape:
        return new CDefineShapeTag(_Header);
    case TagCode::PlaceObject2:
        return new CPlaceObject2Tag(_Header);
    case TagCode::DefineBitsJPEG3:
        return new CDefineBitsJPEG3(_Header);
    case TagCode::DefineBitsLossless2:
        return new CDefineBitsLossLess2Tag(_Header);
    case TagCode::DefineSprite:
        return new CDefineSpriteTag(_Header);
    case TagCode::FrameLabel:
        return new CFrameLabelTag(_Header);
    case TagCode::SymbolClass:
        return new CSymbolClassTag(_Header);
    default:
        // Codes without a case still yield an object, so callers always get a tag. A new tag class
        // takes effect only once it has a case here.
        return new CTag(_Header);
    }
}
} // namespace Engine::Swf
