// The barn's and the alien ship's scenes (Art/Scenes.svg): a skin each, with
// the marker joints the preview stages put the deck elements (DUMMY_0 to
// DUMMY_19) and the creeps (DUMMY_0 to DUMMY_23) on, in skin space with the
// screen's top-left corner as origin.

#include "tools/art/Art.h"

#include <string>

namespace
{
Tools::Art::CSkinSpec& Markers(Tools::Art::CSkinSpec& _Skin, const std::string& _strOwner, int _iCount)
{
    _Skin.Marker(_strOwner + ".Pivot");
    for (int i = 0; i < _iCount; ++i)
        _Skin.Marker(_strOwner + ".DUMMY_" + std::to_string(i));
    return _Skin;
}
} // namespace

QM_ART_FAMILY(SceneBarn)
{
    Tools::Art::CFamily family("Scenes.svg", "Data/Levels/Common/Barn.png");
    // The back spans the screen's width: a texel less on each side leaves room
    // for the atlas's padding, so that the scene fits a 1024 x 1024 atlas.
    family.SetScale(1022.0 / 1024.0);
    Markers(family.AddSkin("Data/Levels/Common/Barn.tvkskin")
                .Part("Barn.Back")
                .Part("Barn.LanternL", "Barn.Hook")
                .Part("Barn.LanternR", "Barn.HookR"),
            "Barn", 20);
    return family;
}

QM_ART_FAMILY(SceneShip)
{
    Tools::Art::CFamily family("Scenes.svg", "Data/Levels/Common/Ship.png");
    // As the barn's: the back a texel narrower, the glow a part per deck, so
    // that the scene fits a 1024 x 1024 atlas.
    family.SetScale(1022.0 / 1024.0);
    Markers(family.AddSkin("Data/Levels/Common/Ship.tvkskin")
                .Part("Ship.Back")
                .Part("Ship.Glow0")
                .Part("Ship.Glow1")
                .Part("Ship.Glow2")
                .Part("Ship.BeaconL")
                .Part("Ship.BeaconR"),
            "Ship", 24);
    return family;
}
