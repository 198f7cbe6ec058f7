/*
 * Pins down how a comment's subtype and intent map to a kind, how kinds line up with the tool
 * command ids and groups, and which comments count as boxes with resize handles. The records come
 * from one small helper that sets nothing but the subtype and intent, so the tests depend on those
 * two fields alone. The table test walks the kinds by their numeric value, which makes the order
 * of the enumerators part of what is checked.
 */
#include "ui/canvas/comment_kind.hpp"

#include <gtest/gtest.h>

#include "ui/comments/comment_tool_ids.hpp"
#include "ui/settings/records.hpp"

namespace ts::ui {
namespace {

// A null intent leaves the record's intent unset, which is a different input from an intent that
// is present but unknown.
annot::CommentRecord comment(const char* subtype, const char* intent = nullptr) {
    annot::CommentRecord record;
    record.subtype = subtype;
    if (intent) record.intent = intent;
    return record;
}

TEST(CommentKind, KindsFromSubtypeAndIntent) {
    using K = CommentKind;
    struct Case {
        const char* subtype;
        const char* intent;
        std::optional<CommentKind> kind;
    };
    // An unknown intent falls back to the subtype's plain kind, as PolygonDimension does, and an
    // intent belonging to another subtype is ignored, as PolygonCloud is on a PolyLine. Subtypes
    // match by exact capitals, so "highlight" has no kind.
    const Case cases[] = {
        {"Text", "Anything", K::Note},
        {"FreeText", nullptr, K::TextBox},
        {"FreeText", "FreeTextCallout", K::Callout},
        {"FreeText", "FreeTextTypeWriter", std::nullopt},
        {"FreeText", "FreeTextTypewriter", K::TextBox},  // other capitals: a text box
        {"Highlight", nullptr, K::Highlight},
        {"Underline", nullptr, K::Underline},
        {"StrikeOut", nullptr, K::Strikethrough},
        {"Squiggly", nullptr, K::Squiggly},
        {"Ink", nullptr, K::Drawing},
        {"Line", "LineArrow", K::Line},  // never the arrow tool
        {"Square", nullptr, K::Rectangle},
        {"Circle", nullptr, K::Oval},
        {"Polygon", nullptr, K::Polygon},
        {"Polygon", "PolygonCloud", K::Cloud},
        {"Polygon", "PolygonDimension", K::Polygon},
        {"PolyLine", "PolygonCloud", K::ConnectedLines},
        {"Caret", nullptr, K::InsertText},
        {"FileAttachment", nullptr, K::FileAttachment},
        {"Stamp", nullptr, std::nullopt},
        {"Popup", nullptr, std::nullopt},
        {"Redact", nullptr, std::nullopt},
        {"highlight", nullptr, std::nullopt},
        {"", nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.subtype) + " " + (c.intent ? c.intent : "-"));
        EXPECT_EQ(comment_kind(comment(c.subtype, c.intent)), c.kind);
    }
}

TEST(CommentKind, TableRowsMatchTheStoredToolIdsAndGroups) {
    // Indexed by the enumerator's value. A new kind needs its entry at the same position: one
    // inserted in the middle shifts the rest, and an entry left off the end would silently be
    // expected as group 0.
    const int groups[kCommentKindCount] = {0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 0, 1, 1, 0, 2};
    for (std::size_t at = 0; at < kCommentKindCount; ++at) {
        const auto kind = static_cast<CommentKind>(at);
        EXPECT_EQ(comment_kind_command(kind), kCommentToolIds[at]);
        EXPECT_EQ(static_cast<int>(comment_kind_group(kind)), groups[at]) << at;
        // Both lookups must lead back to the same position, one as a kind and the other as a plain
        // index, so a duplicate id in the table would fail here.
        EXPECT_EQ(comment_kind_for_command(kCommentToolIds[at]), kind);
        EXPECT_EQ(comment_tool_for_command(kCommentToolIds[at]), at);
    }
    EXPECT_EQ(comment_kind_label(CommentKind::Drawing), "Draw");
    EXPECT_EQ(comment_kind_label(CommentKind::Callout), "Add a callout");
    // Ids are matched whole and by case: a capital letter or a trailing space is enough for no
    // match.
    for (const char* other :
         {"comment.Ink", "comment.stamp", "comment.list", "comment.export", "", "comment.ink "}) {
        EXPECT_EQ(comment_tool_for_command(other), std::nullopt) << other;
    }
}

TEST(CommentKind, BoxCommentsAreResizedButCalloutsAreNot) {
    for (const char* subtype : {"Ink", "Stamp", "Square", "Circle", "FreeText"}) {
        EXPECT_TRUE(is_box_comment(comment(subtype))) << subtype;
    }
    // Being a box does not depend on having a kind: this intent and the Stamp subtype have none in
    // the first test, yet both are boxes.
    EXPECT_TRUE(is_box_comment(comment("FreeText", "FreeTextTypeWriter")));
    EXPECT_FALSE(is_box_comment(comment("FreeText", "FreeTextCallout")));
    for (const char* subtype : {"Text", "Line", "Highlight", "Polygon", "FileAttachment"}) {
        EXPECT_FALSE(is_box_comment(comment(subtype))) << subtype;
    }
}

}  // namespace
}  // namespace ts::ui
