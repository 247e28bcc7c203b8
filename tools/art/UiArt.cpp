// The interface's pictures (Art/Ui.svg): panels, buttons, list rows, the
// slider, check box, scroll bar and text box, the HUD's pieces, the tool icons
// and the trophy, each a material of the atlas Data/Gui/Ui.png under
// Data/Gui/Ui/; and the mouse cursor's skin, its hot spot at the finger tip.

#include "tools/art/Art.h"

#include <string>

namespace
{
// The pictures' names: "Ui.<Name>" in the SVG, Data/Gui/Ui/<Name>.tvkmaterial.
// The packer places the pictures in this order: the large ones first.
// clang-format off
const char* const Pictures[] = {
    // Screens.
    "InfoBar", "PanelLarge", "HudPanel", "Backdrop", "PanelDialog", "PanelMenu", "Banner", "InfoPanel",
    // List rows, the slider, the text box and the pop-up.
    "ListNormal", "ListOver", "ListDown", "ListLocked", "ListCurrent", "ListCurrentOver",
    "SliderTrack", "SliderBar", "InputBack", "PopupPanel", "ScrollTrack",
    // Buttons and their states.
    "ButtonNormal", "ButtonOver", "ButtonDown", "ButtonDisabled", "ButtonLocked",
    "DialogButtonNormal", "DialogButtonOver", "DialogButtonDown", "DialogButtonDisabled", "DialogButtonLocked",
    "DialogButtonDefault", "DialogButtonDefaultOver", "ButtonDefault", "ButtonDefaultOver",
    // The HUD.
    "GaugeBack", "GaugeBar", "SlotFrame", "SlotFrameOver", "SlotFrameDown", "SlotFrameLocked",
    "SlotFrameDisabled", "Flash", "CogIcon", "CostBadge", "HeatIcon", "GaugeBarBroken", "SlotBroken",
    // The barn's and the ship's information panel, the barn's chosen marks,
    // the arrow over what holds a level.
    "ChosenFrame", "ChosenTick", "HoldingMark",
    // Tool icons and the trophy.
    "ToolZapper", "ToolCowBell", "ToolScrapper", "ToolWrench", "Trophy",
    // Small pieces: square buttons, scroll bar, check boxes, radio buttons.
    "SquareNormal", "SquareOver", "SquareDown", "IconDelete", "ScrollThumb", "SliderKnob",
    "ScrollUpNormal", "ScrollUpOver", "ScrollUpDown", "ScrollDownNormal", "ScrollDownOver", "ScrollDownDown",
    "CheckOff", "CheckOffOver", "CheckOn", "CheckOnOver", "RadioOff", "RadioOn",
};
// clang-format on
} // namespace

QM_ART_FAMILY(Ui)
{
    Tools::Art::CFamily family("Ui.svg", "Data/Gui/Ui.png");
    for (const char* pName : Pictures)
        family.AddPicture(std::string("Ui.") + pName, std::string("Data/Gui/Ui/") + pName + ".tvkmaterial");
    family.AddSkin("Data/Cursors/Hand.tvkskin").Part("Cursor.Hand").Marker("Cursor.Pivot");
    return family;
}
