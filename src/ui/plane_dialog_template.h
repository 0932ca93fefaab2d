/*
 * Gives the main dialog's control ids and the two lists of layer choices. Both the layout and
 * CPlaneDlg use them, and CPlaneDlg maps each choice to a source layer by its position in these
 * lists.
 */
#pragma once

#include <array>

#include "platform/gui/dialog_template.h"

// Control ids of the main dialog (template 101). Nothing outside the dialog
// and its tests knows them.
namespace planeControl {
inline constexpr int openPcb = 3;
inline constexpr int run = 4;
inline constexpr int quit = idCancel;
// The layer choice ids run consecutively from 1005 to 1016, ground first and then power, each top
// to bottom. CPlaneDlg::initDialog selects a choice by giving selectRadioButton the first and last
// id of a plane's range, so these ids must stay contiguous.
inline constexpr int groundTopLayer = 1005;
inline constexpr int groundInternalLayer1 = 1006;
inline constexpr int groundInternalLayer2 = 1007;
inline constexpr int groundInternalLayer3 = 1008;
inline constexpr int groundInternalLayer4 = 1009;
inline constexpr int groundBottomLayer = 1010;
inline constexpr int powerTopLayer = 1011;
inline constexpr int powerInternalLayer1 = 1012;
inline constexpr int powerInternalLayer2 = 1013;
inline constexpr int powerInternalLayer3 = 1014;
inline constexpr int powerInternalLayer4 = 1015;
inline constexpr int powerBottomLayer = 1016;
inline constexpr int buildGround = 1017;
inline constexpr int buildPower = 1018;
inline constexpr int groundEnlargement = 1019;
inline constexpr int powerEnlargement = 1020;
inline constexpr int help = 1022;
inline constexpr int groundPadsAndVias = 1023;
inline constexpr int powerPadsAndVias = 1024;

// Each plane's six layer choices, top to bottom, in the order of
// pcbfile::sourceLayerNumbers.
inline constexpr std::array<int, 6> groundLayers{groundTopLayer,       groundInternalLayer1,
                                                 groundInternalLayer2, groundInternalLayer3,
                                                 groundInternalLayer4, groundBottomLayer};
// Parallel to groundLayers: index k is the same source layer in both lists.
inline constexpr std::array<int, 6> powerLayers{powerTopLayer,       powerInternalLayer1,
                                                powerInternalLayer2, powerInternalLayer3,
                                                powerInternalLayer4, powerBottomLayer};
}  // namespace planeControl

extern const DialogTemplate planeDialogTemplate;
