#pragma once
// The document's comments as a tab's view reads them: the overlays, the
// side panels and the comment tools all look them up here, so the tab reads
// them once per change of the document.
#include <cstdint>
#include <optional>
#include <vector>

#include "annot/comment_list.hpp"
#include "ui/canvas/comment_threads.hpp"

namespace ts::ui {

// The document's comments and their reply index, read again when the edit
// count changes.
struct CommentReading {
    std::vector<annot::CommentRecord> records;
    CommentThreads threads;
    std::optional<std::uint64_t> records_edit;
};

}  // namespace ts::ui
