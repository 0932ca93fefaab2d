/*
 * Parses bar-separated filter lists into FileFilter entries for CFileDialog, which keeps both the
 * raw text and the parsed list.
 */
#include "platform/gui/file_dialog.h"

std::vector<FileFilter> parseFileFilters(std::string_view filter) {
    std::vector<std::string_view> fields;
    while (!filter.empty()) {
        const auto bar = filter.find('|');
        fields.push_back(filter.substr(0, bar));
        if (bar == std::string_view::npos) {
            break;
        }
        filter.remove_prefix(bar + 1);
        // Trace: "Text|*.txt|All|*.*||" yields the fields Text, *.txt, All and *.* and stops at
        // the doubled bar.
        if (!filter.empty() && filter.front() == '|') {
            break;  // the doubled bar
        }
    }
    std::vector<FileFilter> filters;
    // Fields pair up as display text and patterns; an odd last field, a display without patterns,
    // is dropped.
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        FileFilter entry{std::string(fields[i]), {}};
        std::string_view patterns = fields[i + 1];
        while (!patterns.empty()) {
            const auto semicolon = patterns.find(';');
            const std::string_view pattern = patterns.substr(0, semicolon);
            // Empty pieces, as in "*.a;;*.b", are skipped, so an entry can still end up with no
            // patterns.
            if (!pattern.empty()) {
                entry.patterns.emplace_back(pattern == "*.*" ? "*" : std::string(pattern));
            }
            if (semicolon == std::string_view::npos) {
                break;
            }
            patterns.remove_prefix(semicolon + 1);
        }
        filters.push_back(std::move(entry));
    }
    return filters;
}

CFileDialog::CFileDialog(std::string_view filter, std::string defaultExtension)
    : filter_(filter),
      filters_(parseFileFilters(filter)),
      defaultExtension_(std::move(defaultExtension)) {}
