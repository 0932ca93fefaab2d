/*
 * Names a record in words from the two tables: "free track", "component pad".
 */
#include "pcbfile/keywords.h"

namespace pcbfile {

std::string recordName(RecordFamily family, RecordKind kind) {
    return std::string(recordFamilies[static_cast<std::size_t>(family)].name) + ' ' +
           recordKindOf(kind).name;
}

}  // namespace pcbfile
