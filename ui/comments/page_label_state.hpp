#pragma once
// The page numbering dialog's state, kept by the App while the program
// runs: the range of pages counted from 1, the prefix, style and start.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/document_edit.hpp"
#include "organize/page_labels.hpp"

namespace ts::ui {

struct PageLabelState {
    std::string prefix;
    std::uint64_t first_page = 1;
    std::uint64_t last_page = 1;
    std::uint32_t start = 1;
    organize::PageLabelStyle style = organize::PageLabelStyle::Decimal;
    // The dialog's answer of one frame, taken right after its window: the
    // edit its fields make and whether OK applies it.
    std::optional<engine::DocumentEdit> edit;
    bool confirmed = false;
};

}  // namespace ts::ui
