#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "planes/build_planes.h"

// Collects what a run met that the user must hear of, the damaged records
// and a design that ends before its ENDPCB line, and words the one warning
// shown after it.
class DamageWarning {
public:
    static constexpr std::size_t linesListed = 5;

    void add(std::int64_t lineNumber);
    void setEnd(const DesignEnd& end) { end_ = end; }
    bool empty() const { return count_ == 0 && !end_.early(); }
    std::int64_t count() const { return count_; }

    // "2 records could not be read and got no plane copies.  Lines: 12, 40."
    // and/or "The design ends at line 2207, before its ENDPCB line (a NUL
    // byte); nothing after it was copied."
    std::string text() const;

private:
    std::int64_t count_ = 0;
    std::vector<std::int64_t> firstLines_;
    DesignEnd end_;
};
