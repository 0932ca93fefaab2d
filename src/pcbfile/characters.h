#pragma once

#include "pcbfile/keywords.h"

// The classes of characters that the pass and the reading of data lines tell
// apart, each named once for any block of characters: the 64-character
// blocks of every SIMD level (platform/simd/block_*.h) and the single
// character of block_portable.h. Each gives the block's matches, which `|`
// combines and mask() turns into bits.
namespace pcbfile::characters {

// What ends a piece or a line.
template <class Block>
auto lineFeed(const Block& block) noexcept {
    return block.eq('\n');
}

// A NUL ends the text of the piece it is in.
template <class Block>
auto nul(const Block& block) noexcept {
    return block.eq('\0');
}

// Only a piece with this letter can hold "ENDPCB".
template <class Block>
auto endMarkerLetter(const Block& block) noexcept {
    return block.eq(endMarker[0]);
}

template <class Block>
auto digit(const Block& block) noexcept {
    return block.inRange('0', '9');
}

// White space as "%d" reading skips it: what the "C" locale's isspace
// accepts, from '\t' to '\r' and the blank.
template <class Block>
auto blank(const Block& block) noexcept {
    return block.eq(' ') | block.inRange('\t', '\r');
}

template <class Block>
auto sign(const Block& block) noexcept {
    return block.eq('+') | block.eq('-');
}

}  // namespace pcbfile::characters
