// The fixed text forms of interface values.
#include "ui/editing/state_texts.hpp"

#include <gtest/gtest.h>

namespace ts::ui {
namespace {

// The document id stands bare in its parentheses, the tool id in quotes. Signature is the last
// name in the kinds table and nullopt falls just past it, so the two together pin the table's end.
TEST(StateTexts, ValuesWithAndWithoutPayloads) {
    EXPECT_EQ(document_id_text(3), "DocId(3)");
    EXPECT_EQ(left_panel_text(std::nullopt), "AllTools");
    EXPECT_EQ(left_panel_text("comment"), "Tool(\"comment\")");
    EXPECT_EQ(field_kind_text(forms::FieldKind::CheckBox), "CheckBox");
    EXPECT_EQ(field_kind_text(forms::FieldKind::Signature), "Signature");
    EXPECT_EQ(field_kind_text(std::nullopt), "Unknown");
    EXPECT_EQ(page_layout_text(true), "TwoUp");
    EXPECT_EQ(page_layout_text(false), "Single");
}

TEST(StateTexts, InitialViewLabelsRenameOnlyPageOnlyAndPages) {
    const char* labels[] = {"Page Only", "Bookmarks", "Pages Panel and Page", "Attachments",
                            "Layers"};
    // The index is the panel number itself, so labels must follow the table's order; 1, 3 and 4
    // come back unchanged.
    for (std::uint8_t i = 0; i < 5; ++i) EXPECT_EQ(initial_view_panel_label(i), labels[i]);
    EXPECT_EQ(initial_view_panel_text(0), "PageOnly");
}

TEST(StateTexts, ThumbnailStatesWithNamedFieldsAndQuotedMessages) {
    EXPECT_EQ(thumbnail_state_text(std::monostate{}), "None");
    EXPECT_EQ(thumbnail_state_text(ThumbnailPending{}), "Pending");
    EXPECT_EQ(thumbnail_state_text(ThumbnailReady{2, 120, 160}),
              "Ready { page: 2, width: 120, height: 160 }");
    EXPECT_EQ(thumbnail_state_text(ThumbnailFailed{"bad \"page\"\\\n\x01"}),
              "Failed(\"bad \\\"page\\\"\\\\\\n\\u{1}\")");
}

}  // namespace
}  // namespace ts::ui
