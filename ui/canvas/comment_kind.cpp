/*
 * Holds the fixed facts about each comment kind and the rules that derive a kind from an existing
 * annotation. One table indexed by the enumeration's value serves the command, label and group
 * lookups as well as the reverse lookup from a command id. Annotations go through a second table
 * by subtype, and the intent settles the subtypes that cover more than one kind.
 */
#include "ui/canvas/comment_kind.hpp"

#include <array>

namespace ts::ui {

namespace {

struct KindRow {
    std::string_view command;
    std::string_view label;
    ToolGroup group;
};

// Rows must follow the order of CommentKind, since the position is the kind. Inserting a kind in
// one place only would shift every later command and label. A row too few still compiles and
// leaves an empty one at the end.
constexpr std::array<KindRow, kCommentKindCount> kKinds = {{
    {"comment.note", "Add a sticky note", ToolGroup::Placement},
    {"comment.freetext", "Add a text box", ToolGroup::Placement},
    {"comment.highlight", "Highlight", ToolGroup::Text},
    {"comment.underline", "Underline", ToolGroup::Text},
    {"comment.strikeout", "Strikethrough", ToolGroup::Text},
    {"comment.squiggly", "Squiggly underline", ToolGroup::Text},
    {"comment.ink", "Draw", ToolGroup::Drawing},
    {"comment.line", "Line", ToolGroup::Drawing},
    {"comment.arrow", "Arrow", ToolGroup::Drawing},
    {"comment.square", "Rectangle", ToolGroup::Drawing},
    {"comment.circle", "Oval", ToolGroup::Drawing},
    {"comment.polygon", "Polygon", ToolGroup::Drawing},
    {"comment.polyline", "Connected lines", ToolGroup::Drawing},
    {"comment.cloud", "Cloud", ToolGroup::Drawing},
    {"comment.callout", "Add a callout", ToolGroup::Placement},
    {"comment.caret", "Insert text", ToolGroup::Text},
    {"comment.replace", "Replace text", ToolGroup::Text},
    {"comment.attach", "Attach file", ToolGroup::Placement},
    {"comment.eraser", "Eraser", ToolGroup::Drawing},
}};

const KindRow& row(CommentKind kind) {
    // The remainder keeps the index inside the table for any value. The no-kind value 19 wraps to
    // row 0, the sticky note, so callers that can hold it must test for it first.
    return kKinds[static_cast<std::size_t>(kind) % kKinds.size()];
}

struct SubtypeKind {
    std::string_view subtype;
    CommentKind kind;
};

// Subtypes whose kind does not depend on the intent.
constexpr std::array<SubtypeKind, 12> kPlainSubtypes = {{
    {"Text", CommentKind::Note},
    {"Highlight", CommentKind::Highlight},
    {"Underline", CommentKind::Underline},
    {"StrikeOut", CommentKind::Strikethrough},
    {"Squiggly", CommentKind::Squiggly},
    {"Ink", CommentKind::Drawing},
    {"Line", CommentKind::Line},
    {"Square", CommentKind::Rectangle},
    {"Circle", CommentKind::Oval},
    {"PolyLine", CommentKind::ConnectedLines},
    {"Caret", CommentKind::InsertText},
    {"FileAttachment", CommentKind::FileAttachment},
}};

// An absent intent matches nothing, so a comment without one falls to the general kind of its
// subtype.
bool intent_is(const annot::CommentRecord& comment, std::string_view intent) {
    return comment.intent && *comment.intent == intent;
}

}  // namespace

std::string_view comment_kind_command(CommentKind kind) { return row(kind).command; }
std::string_view comment_kind_label(CommentKind kind) { return row(kind).label; }
ToolGroup comment_kind_group(CommentKind kind) { return row(kind).group; }

std::optional<CommentKind> comment_kind_for_command(std::string_view id) {
    for (std::size_t at = 0; at < kKinds.size(); ++at) {
        // The row's position is cast back to the kind, which relies on the same ordering as the
        // forward lookup.
        if (kKinds[at].command == id) return static_cast<CommentKind>(at);
    }
    return std::nullopt;
}

std::optional<CommentKind> comment_kind(const annot::CommentRecord& comment) {
    for (const SubtypeKind& plain : kPlainSubtypes) {
        if (plain.subtype == comment.subtype) return plain.kind;
    }
    if (comment.subtype == "FreeText") {
        // Typewriter text has no kind here, although it is still a free text annotation and counts
        // as a box below. Any other intent apart from the callout's, or none, gives a text box.
        if (intent_is(comment, "FreeTextTypeWriter")) return std::nullopt;
        return intent_is(comment, "FreeTextCallout") ? CommentKind::Callout : CommentKind::TextBox;
    }
    if (comment.subtype == "Polygon") {
        return intent_is(comment, "PolygonCloud") ? CommentKind::Cloud : CommentKind::Polygon;
    }
    // Reached by subtypes in neither the table nor the branches above, such as Stamp.
    return std::nullopt;
}

bool is_box_comment(const annot::CommentRecord& comment) {
    const std::string_view subtype = comment.subtype;
    // Decided from subtype and intent rather than from the kind, because stamps and typewriter
    // text are boxes without having a kind.
    if (subtype == "FreeText") return !intent_is(comment, "FreeTextCallout");
    return subtype == "Ink" || subtype == "Stamp" || subtype == "Square" || subtype == "Circle";
}

bool kind_takes_fill(CommentKind kind) {
    switch (kind) {
        case CommentKind::TextBox:
        case CommentKind::Rectangle:
        case CommentKind::Oval:
        case CommentKind::Polygon:
        case CommentKind::Cloud:
        case CommentKind::Callout:
            return true;
        default:
            return false;
    }
}

bool kind_has_thickness(CommentKind kind) {
    // A range over enumeration values: Drawing to Cloud are eight neighbours, from 6 to 13. A kind
    // inserted between them gains a thickness, and one moved out loses it. Callout lies outside
    // the range and is named separately.
    return (kind >= CommentKind::Drawing && kind <= CommentKind::Cloud) ||
           kind == CommentKind::Callout;
}

double kind_min_width(CommentKind kind) {
    return kind == CommentKind::TextBox || kind == CommentKind::Callout ? 0.0 : 0.5;
}

std::uint8_t comment_tool_group(std::uint8_t comment_tool) {
    // Has to come before the cast, as the table lookup would wrap a larger index: 21 would land on
    // Highlight and give group 1 instead of 0. Within range the table decides, so 7, the line,
    // gives 2.
    if (comment_tool >= kCommentKindCount) return 0;
    return static_cast<std::uint8_t>(comment_kind_group(static_cast<CommentKind>(comment_tool)));
}

}  // namespace ts::ui
