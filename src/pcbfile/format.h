#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

// The numbers of the design format: the table of record kinds, layers, arc
// quarters, pad shapes and plane codes. Every other file names them from
// here.
namespace pcbfile {

// Which records a keyword opens: free records begin with "F", component
// records with "C". Inserted records take the family of their source.
enum class RecordFamily : std::uint8_t { free, component };

struct RecordFamilyInfo {
    RecordFamily family;
    char letter;       // the keyword's first letter
    const char* name;  // "free": "free track"
};

inline constexpr RecordFamilyInfo recordFamilies[] = {
    {RecordFamily::free, 'F', "free"},
    {RecordFamily::component, 'C', "component"},
};

enum class RecordKind : std::uint8_t { arc, track, via, pad, fill, string };

// What the pass writes behind a record on each plane that asks for it.
enum class PlaneCopy : std::uint8_t {
    none,     // nothing: the record is part of a drawing only
    same,     // the record again, on the plane: an arc as an arc, a track as a track
    disc,     // a full-circle arc around it
    outline,  // the tracks and arcs around its shape
};

struct RecordKindInfo {
    RecordKind kind;
    char letter;       // the keyword's second letter: "FA" and "CA" open arcs
    const char* name;  // "arc": "free arc", "component arc"
    int fieldCount;    // the integers on its data line
    int fieldsUsed;    // the leading ones that its copies, or drawing it, use; with
                       // fewer the record is damaged
    bool nameLine;     // a line of text follows the data line
    PlaneCopy copy;
};

// Every record kind, in the order of RecordKind. The integers of each data
// line: arc x y radius segments width layer; track x1 y1 x2 y2 width layer
// extra (carried when present); via x y size hole (the hole is not used);
// pad x y xSize ySize shape hole planeCode layer, then its name line; fill
// x1 y1 x2 y2 layer, a filled rectangle; string x y height rotation width
// layer, then its text line.
inline constexpr RecordKindInfo recordKinds[] = {
    {RecordKind::arc, 'A', "arc", 6, 6, false, PlaneCopy::same},
    {RecordKind::track, 'T', "track", 7, 6, false, PlaneCopy::same},
    {RecordKind::via, 'V', "via", 4, 3, false, PlaneCopy::disc},
    {RecordKind::pad, 'P', "pad", 8, 8, true, PlaneCopy::outline},
    {RecordKind::fill, 'F', "fill", 5, 5, false, PlaneCopy::none},
    {RecordKind::string, 'S', "string", 6, 6, true, PlaneCopy::none},
};

constexpr const RecordKindInfo& recordKindOf(RecordKind kind) {
    return recordKinds[static_cast<std::size_t>(kind)];
}

constexpr char familyLetter(RecordFamily family) {
    return recordFamilies[static_cast<std::size_t>(family)].letter;
}

// Each kind and family at its own index, and no letter twice: the lookup of
// keywords (keywords.h) is made from the letters.
constexpr bool tablesAreConsistent() {
    for (std::size_t i = 0; i < std::size(recordKinds); ++i) {
        if (static_cast<std::size_t>(recordKinds[i].kind) != i ||
            recordKinds[i].fieldsUsed > recordKinds[i].fieldCount) {
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (recordKinds[j].letter == recordKinds[i].letter) {
                return false;
            }
        }
    }
    for (std::size_t i = 0; i < std::size(recordFamilies); ++i) {
        if (static_cast<std::size_t>(recordFamilies[i].family) != i ||
            (i > 0 && recordFamilies[i].letter == recordFamilies[0].letter)) {
            return false;
        }
    }
    return true;
}
static_assert(tablesAreConsistent());

inline constexpr int arcFieldCount = recordKindOf(RecordKind::arc).fieldCount;
inline constexpr int trackFieldCount = recordKindOf(RecordKind::track).fieldCount;
inline constexpr int viaFieldCount = recordKindOf(RecordKind::via).fieldCount;
inline constexpr int padFieldCount = recordKindOf(RecordKind::pad).fieldCount;
inline constexpr int fillFieldCount = recordKindOf(RecordKind::fill).fieldCount;
inline constexpr int stringFieldCount = recordKindOf(RecordKind::string).fieldCount;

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
