#pragma once
// The command palette's candidates: commands, tool groups and tools that
// match the typed query, best first, at most 12.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ts::ui {

struct CombineState;
struct Documents;

inline constexpr std::size_t kPaletteRows = 12;

struct PaletteEntry {
    std::uint64_t score = 0;  // smaller is better
    std::string label;        // translated
    std::string hint;         // shown at the right of the row
    std::string_view icon;
    std::optional<std::string> group;  // the tool group, for groups and tools
    std::optional<std::string> item;   // the command or tool id
    bool enabled = true;
};

// What a click or Enter picks: a command (item only), a tool group (group
// only) or a tool (both).
struct PalettePick {
    std::optional<std::string> group;
    std::optional<std::string> item;
};

// The query's search key: white space trimmed at both ends, case folded.
std::string palette_query_key(std::string_view query);

// How well `text` matches the folded query: 0 for an empty query, else the
// byte offset of the query in the folded text, 100 for its characters in
// order; none without a match. In a right-to-left interface language every
// word of the query may match on its own.
std::optional<std::uint64_t> match_command_query(std::string_view text, std::string_view query);

std::vector<PaletteEntry> collect_palette_entries(const Documents& documents,
                                                  const CombineState& combine,
                                                  std::string_view query);

}  // namespace ts::ui
