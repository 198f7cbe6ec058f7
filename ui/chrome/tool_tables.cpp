/*
 * Holds the fixed rows behind the comment and Fill & Sign tools and hands them out as spans over
 * static storage, which stay valid without an owner. A group's menu holds row numbers, not rows: a
 * caller takes the order, then looks each number up in the comment rows.
 */
#include "ui/chrome/tool_tables.hpp"

namespace ts::ui {

namespace {

// A row's place is its tool number, so moving or inserting a row renumbers those after it and the
// groups below must follow. A row too few still compiles and leaves an empty last row.
constexpr std::array<ToolRow, kCommentToolCount> kCommentTools{{
    {"message-square-plus", "Add a sticky note", "comment.note"},
    {"type", "Add a text box", "comment.freetext"},
    {"highlighter", "Highlight", "comment.highlight"},
    {"underline", "Underline", "comment.underline"},
    {"strikethrough", "Strikethrough", "comment.strikeout"},
    {"spline", "Squiggly underline", "comment.squiggly"},
    {"pencil", "Draw", "comment.ink"},
    {"minus", "Line", "comment.line"},
    {"move-right", "Arrow", "comment.arrow"},
    {"square", "Rectangle", "comment.square"},
    {"circle", "Oval", "comment.circle"},
    {"pentagon", "Polygon", "comment.polygon"},
    {"spline", "Connected lines", "comment.polyline"},
    {"cloud", "Cloud", "comment.cloud"},
    {"message-square-quote", "Add a callout", "comment.callout"},
    {"text-cursor-input", "Insert text", "comment.caret"},
    {"replace", "Replace text", "comment.replace"},
    {"paperclip", "Attach file", "comment.attach"},
    {"eraser", "Eraser", "comment.eraser"},
}};

constexpr std::array<std::uint8_t, 4> kGroup0{0, 1, 14, 17};
constexpr std::array<std::uint8_t, 6> kGroup1{2, 3, 4, 5, 15, 16};
// Row 12 comes before 11, so Connected lines stands above Polygon. The groups' 4, 6 and 9 entries
// name each of the 19 rows once.
constexpr std::array<std::uint8_t, 9> kGroup2{6, 7, 8, 9, 10, 12, 11, 13, 18};

constexpr std::array<ToolRow, 8> kFillSignTools{{
    {"type", "Add text", "sign.fill.text"},
    {"check", "Checkmark", "sign.fill.check"},
    {"x", "Cross", "sign.fill.cross"},
    {"circle-dot", "Dot", "sign.fill.dot"},
    {"minus", "Line", "sign.fill.line"},
    {"clock-3", "Date", "sign.fill.date"},
    {"signature", "", "sign.fill.signature"},
    {"signature", "", "sign.fill.initials"},
}};

}  // namespace

std::span<const ToolRow> comment_tools() { return kCommentTools; }

std::span<const std::uint8_t> comment_group_menu_order(std::uint8_t group) {
    switch (group) {
        case 0:
            return kGroup0;
        case 1:
            return kGroup1;
        case 2:
            return kGroup2;
        default:
            return {};
    }
}

std::span<const ToolRow> fill_sign_tools() { return kFillSignTools; }

}  // namespace ts::ui
