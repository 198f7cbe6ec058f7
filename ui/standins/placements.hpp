#pragma once
// What the page placements need of the comments subsystem: the default size
// of a standard stamp, and a stand-in for the attach-file edit, which builds
// no edit until comment creation lands.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/document_edit.hpp"
#include "ui/canvas/page_tool_state.hpp"

namespace ts::ui {

// Width and height in page units of the standard stamp with the index;
// none for an index outside the 22 standard stamps.
std::optional<std::array<double, 2>> standard_stamp_size(std::uint8_t index);

// The edit that attaches the file at the PDF point of the page.
std::optional<engine::DocumentEdit> attach_file_edit(const PendingAttachment& attachment,
                                                     std::string_view author, std::uint64_t page,
                                                     double x, double y);

}  // namespace ts::ui
