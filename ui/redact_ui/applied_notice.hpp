#pragma once
// The notice Apply redactions shows once it has landed.
#include <cstdint>
#include <span>
#include <string>

namespace ts::ui {

// The marks applied and, when the run removed whole what its marks covered
// only in part, the first of those named and how many more there are.
std::string redactions_applied_notice(std::uint64_t marks,
                                      std::span<const std::string> removed_whole);

}  // namespace ts::ui
