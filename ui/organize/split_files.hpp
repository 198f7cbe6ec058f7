#pragma once
// Split document: the parts the engine cuts on a worker, named after the
// document, their pages or their bookmarks, made unique regardless of
// letter case, and saved into a chosen folder once they are ready.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ui/dialogs/split_request.hpp"

namespace ts::ui {

struct AreaScope;
struct SplitRuns;

// A bookmark title made fit for a file name: Unicode letters and digits and
// " -_.,()" stay, anything else becomes "_".
std::string file_name_title(std::string_view title);

// The names of parts given as (first, last) page numbers from 1, in order;
// `bookmarks` as (0-based page, title) in the outline's order, used only
// when splitting at bookmarks.
std::vector<std::string> split_part_names(
    const std::string& base, const std::vector<std::pair<std::uint64_t, std::uint64_t>>& parts,
    const std::vector<std::pair<std::uint64_t, std::string>>& bookmarks, bool at_bookmarks);

// Starts cutting the active document's parts (poll_split takes them); a
// document that cannot be cut gives "Couldn't split: {e}" at once.
void run_split(SplitRuns& runs, const AreaScope& scope, const SplitRequest& request);

}  // namespace ts::ui
