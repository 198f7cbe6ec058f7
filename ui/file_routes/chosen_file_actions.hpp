#pragma once
// Acting on chosen files: the two dispatchers that hand paths, or files
// already read, to the routine of their pick purpose, and the routine a
// purpose pick runs with its answer.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/file_routes/file_route_targets.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/requests/pick_actions.hpp"
#include "ui/requests/read_file.hpp"

namespace ts::ui {

// Paths of a pick (never OpenFiles): read here and acted on, or handed to
// the purpose's routine (the Combine list's are read on its worker). The
// first failure stops everything; unknown purposes do nothing.
void apply_chosen_files(const ChosenFileTargets& targets, const AreaScope& scope,
                        std::uint8_t purpose, std::uint64_t payload,
                        std::vector<std::string> paths);

// Files already in memory, by purpose 0 to 7; others do nothing.
void apply_read_files(const ChosenFileTargets& targets, const AreaScope& scope,
                      std::uint8_t purpose, std::uint64_t payload, std::vector<ReadFile> files);

// A purpose pick's answer: OpenFiles opens every path, the other purposes go
// to apply_chosen_files.
void run_purpose_pick(const ChosenFileTargets& targets, const AreaScope& scope,
                      const PurposePick& pick, const std::vector<std::string>& paths);

}  // namespace ts::ui
