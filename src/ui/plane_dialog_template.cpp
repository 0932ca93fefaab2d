/*
 * Lays out the main dialog as constant data: Open PCB, Run, Help and Quit buttons, a build check
 * box for each plane, two groups of six source-layer radio buttons, and two pads-and-vias check
 * boxes. It also holds two enlargement fields, with group boxes and labels around them. The
 * array's order is the tab order, so moving an entry moves where Tab goes. The ids come from
 * planeControl.
 */
#include "ui/plane_dialog_template.h"

namespace {

using enum ControlKind;
using namespace planeControl;
using controlStyle::group;
using controlStyle::tabStop;
// The enlargement fields are marked digitsOnly. CPlaneDlg::exchangeData still checks their range
// when Run reads them.
constexpr unsigned digitField =
    controlStyle::border | controlStyle::autoHScroll | controlStyle::digitsOnly | tabStop;
// Labels wrap their text and carry the group style but no tab stop, so Tab never lands on them.
constexpr unsigned label = controlStyle::wordWrap | group;

// Template order is tab order.
constexpr ControlTemplate controls[] = {
    {openPcb, pushButton, "Open PCB", 207, 7, 50, 14, tabStop},
    {run, pushButton, "Run", 207, 27, 50, 14, tabStop},
    {buildGround, checkBox, "Build Ground Plane", 7, 6, 91, 13, tabStop},
    {buildPower, checkBox, "Build Power Plane", 111, 6, 91, 13, tabStop},
    {groundTopLayer, radioButton, "Top Layer", 18, 38, 71, 11, group | tabStop},
    {groundInternalLayer1, radioButton, "Internal Layer 1", 18, 53, 71, 11, 0},
    {groundInternalLayer2, radioButton, "Internal Layer 2", 18, 68, 71, 11, 0},
    {groundInternalLayer3, radioButton, "Internal Layer 3", 18, 83, 71, 11, 0},
    {groundInternalLayer4, radioButton, "Internal Layer 4", 18, 98, 71, 11, 0},
    {groundBottomLayer, radioButton, "Bottom Layer", 18, 113, 71, 11, tabStop},
    {powerTopLayer, radioButton, "Top Layer", 120, 38, 71, 11, group | tabStop},
    {powerInternalLayer1, radioButton, "Internal Layer 1", 120, 53, 71, 11, 0},
    {powerInternalLayer2, radioButton, "Internal Layer 2", 120, 68, 71, 11, 0},
    {powerInternalLayer3, radioButton, "Internal Layer 3", 120, 83, 71, 11, 0},
    {powerInternalLayer4, radioButton, "Internal Layer 4", 120, 98, 71, 11, 0},
    {powerBottomLayer, radioButton, "Bottom Layer", 120, 113, 71, 11, tabStop},
    {groundEnlargement, edit, "", 7, 164, 32, 13, digitField},
    {powerEnlargement, edit, "", 111, 164, 32, 13, digitField},
    {quit, pushButton, "Quit", 207, 163, 50, 14, tabStop},
    {noControlId, groupBox, "Ground Plane Shares:", 7, 23, 91, 123, 0},
    {noControlId, groupBox, "Power Plane Shares:", 111, 23, 91, 123, 0},
    {noControlId, staticText, "Ground Enlargement", 7, 151, 76, 9, label},
    {noControlId, staticText, "Mils", 47, 166, 25, 11, label},
    {noControlId, staticText, "Power Enlargement", 111, 151, 76, 9, label},
    {noControlId, staticText, "Mils", 151, 166, 25, 11, label},
    {help, pushButton, "Help", 207, 145, 50, 14, tabStop},
    {groundPadsAndVias, checkBox, "Pads and Vias", 18, 129, 66, 9, tabStop},
    {powerPadsAndVias, checkBox, "Pads and Vias", 120, 129, 72, 9, tabStop},
};

}  // namespace

// Template 101, the one whose control ids planeControl holds; its control array is passed whole.
const DialogTemplate planeDialogTemplate{
    101, "Cuprena (Version C)", 264, 185, "MS Sans Serif", 8, controls,
};
