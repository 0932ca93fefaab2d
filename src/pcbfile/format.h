#pragma once

#include <cstdint>

// The numbers of the design format: record kinds, layers, arc quarters, pad
// shapes and plane codes. Every other file names them from here.
namespace pcbfile {

// Which records a keyword opens: free records begin with "F", component
// records with "C". Inserted records take the family of their source.
enum class RecordFamily { free, component };

enum class RecordKind { arc, track, via, pad };

// The integers on each record's data line: arc x y radius segments width
// layer; track x1 y1 x2 y2 width layer extra; via x y size hole; pad x y
// xSize ySize shape hole planeCode layer (a name line follows).
inline constexpr int arcFieldCount = 6;
inline constexpr int trackFieldCount = 7;
inline constexpr int viaFieldCount = 4;
inline constexpr int padFieldCount = 8;

// Records that get no copies but are part of a drawing: a fill, x1 y1 x2 y2
// layer (a filled rectangle); a string, x y height rotation width layer (its
// text line follows).
inline constexpr int fillFieldCount = 5;
inline constexpr int stringFieldCount = 6;

// Coordinates and sizes are in mils, thousandths of an inch.
inline constexpr double millimetresPerMil = 0.0254;

// Layer numbers.
namespace layer {
inline constexpr std::int32_t top = 1;
inline constexpr std::int32_t internal1 = 2;
inline constexpr std::int32_t internal2 = 3;
inline constexpr std::int32_t internal3 = 4;
inline constexpr std::int32_t internal4 = 5;
inline constexpr std::int32_t bottom = 6;
inline constexpr std::int32_t groundPlane = 9;
inline constexpr std::int32_t powerPlane = 10;
inline constexpr std::int32_t board = 11;
inline constexpr std::int32_t keepOut = 12;
inline constexpr std::int32_t multiLayer = 13;  // a pad on it lies on every layer
}  // namespace layer

// The six signal layers, top to bottom, that a plane may take copper from.
inline constexpr std::int32_t sourceLayerNumbers[] = {layer::top,       layer::internal1,
                                                      layer::internal2, layer::internal3,
                                                      layer::internal4, layer::bottom};

// An arc's `segments`: a mask of the quarters it draws around its centre,
// y growing upward.
namespace quarter {
inline constexpr std::int32_t upperRight = 1;
inline constexpr std::int32_t upperLeft = 2;
inline constexpr std::int32_t lowerLeft = 4;
inline constexpr std::int32_t lowerRight = 8;
inline constexpr std::int32_t upperHalf = upperRight | upperLeft;   // 3
inline constexpr std::int32_t leftHalf = upperLeft | lowerLeft;     // 6
inline constexpr std::int32_t rightHalf = upperRight | lowerRight;  // 9
inline constexpr std::int32_t lowerHalf = lowerLeft | lowerRight;   // 12
inline constexpr std::int32_t fullCircle = 15;
}  // namespace quarter

// A pad's `shape`.
namespace padShape {
inline constexpr std::int32_t round = 1;
inline constexpr std::int32_t rectangular = 2;
inline constexpr std::int32_t octagonal = 3;
inline constexpr std::int32_t oblong = 4;  // a rectangle with round ends
}  // namespace padShape

// A pad's `planeCode` says which planes get its outline: 1 both, 2 and 3
// the power plane, 4 and 5 the ground plane, anything else neither.
inline constexpr bool planeCodeSelectsGround(std::int32_t planeCode) {
    return planeCode == 1 || planeCode == 4 || planeCode == 5;
}
inline constexpr bool planeCodeSelectsPower(std::int32_t planeCode) {
    return planeCode == 1 || planeCode == 2 || planeCode == 3;
}

}  // namespace pcbfile
