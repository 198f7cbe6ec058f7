#pragma once
// Stand-in for the comparison's services that act on its result: turning
// the text changes into comments and making a report. Both refuse until the
// comparison subsystem lands.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "cos/object.hpp"
#include "engine/engine.hpp"
#include "engine/engine_error.hpp"

namespace ts::engine {

enum class ChangeKind : std::uint8_t { Inserted = 0, Deleted = 1, Replaced = 2 };

// One side of a text change: its page, its text and where it stands on the
// page (left, bottom, right, top in page space).
struct ChangeSide {
    std::uint64_t page = 0;
    std::string text;
    std::vector<std::array<double, 4>> rects;
    std::optional<std::array<double, 4>> rect;
    friend bool operator==(const ChangeSide&, const ChangeSide&) = default;
};

struct TextChange {
    ChangeKind kind = ChangeKind::Inserted;
    ChangeSide old_side;
    ChangeSide new_side;
    friend bool operator==(const TextChange&, const TextChange&) = default;
};

// Adds the differences between the two documents to the second as
// comments; the number of comments added.
std::expected<std::uint64_t, EngineError> mark_differences(Engine& engine, DocumentId first,
                                                           DocumentId second);

// A PDF report of the differences.
std::expected<cos::SharedBytes, EngineError> compare_report_document(Engine& engine,
                                                                     DocumentId first,
                                                                     DocumentId second);

}  // namespace ts::engine
