/*
 * Checks the life of typed text in a form field, from opening a draft to storing it as an edit,
 * and the font size chosen for the input. The draft tests share the constant list kFields and look
 * at what lands in pending_edit and last_committed_draft of a tab. The font tests need a running
 * ImGui frame, since fitting text depends on the widths of a real font.
 */
#include "ui/canvas/field_draft.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/canvas/tab_state.hpp"
#include "ui/forms/field_font_size.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

// The field kind is not set and keeps its default; the tests here rely on name, value and flags.
forms::FormField text_field(std::string name, std::vector<std::string> value,
                            std::uint32_t flags = 0) {
    forms::FormField field;
    field.name = std::move(name);
    field.value = std::move(value);
    field.flags = flags;
    return field;
}

FieldDraft draft_of(std::string name, std::string text) {
    FieldDraft draft;
    draft.field_name = std::move(name);
    draft.text = std::move(text);
    return draft;
}

// Two fields share the name "a" with different values, so a lookup that took the wrong one would
// show in the results.
const std::vector<forms::FormField> kFields = {
    text_field("a", {"old"}), text_field("ro", {"x"}, forms::kFlagReadOnly),
    text_field("empty", {}), text_field("a", {"second"})};

TEST(FieldFillEdit, StoresOnlyAChangeOfAWritableField) {
    struct Case {
        const char* name;
        const char* text;
        std::optional<std::string> stored;  // the edit's text
    };
    const Case cases[] = {
        {"a", "old", std::nullopt},   // unchanged
        {"a", "new", "new"},          // the first field of the name
        {"a", "second", "second"},    // the second one is never looked at
        {"ro", "y", std::nullopt},    // read-only
        {"A", "z", std::nullopt},     // names match byte for byte
        {"gone", "z", std::nullopt},  // missing
        {"empty", "", std::nullopt},  // empty stays empty
        {"empty", "v", "v"},
    };
    for (const Case& c : cases) {
        const auto edit = field_fill_edit(draft_of(c.name, c.text), kFields);
        // Stops at a mismatch, which makes it valid to read `*c.stored` further down whenever
        // there is an edit.
        ASSERT_EQ(edit.has_value(), c.stored.has_value()) << c.name << " " << c.text;
        if (!edit) continue;
        const auto* fill = edit->as<engine::edits::FillField>();
        // The edit must hold a FillField; going on with a null pointer would crash the test
        // instead of failing it.
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->name, c.name);
        EXPECT_EQ(fill->value, (forms::FieldValue{forms::FieldValue::Text{*c.stored}}));
    }
}

TEST(FieldDraft, OpensOnTheFirstValueAndCommitKeepsTheLastStoredDraft) {
    // The draft shows only the first value but remembers the whole list as it was on opening.
    const FieldDraft opened = new_field_draft(text_field("f", {"one", "two"}), 3);
    EXPECT_EQ(opened.text, "one");
    EXPECT_EQ(opened.values_at_open, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(opened.page, 3u);
    // A new draft starts with no date picker state left from an earlier field.
    EXPECT_FALSE(opened.date_picker.seen_text || opened.date_picker.month_set ||
                 opened.date_picker.popup_set);
    // A field without values opens on empty text.
    EXPECT_EQ(new_field_draft(text_field("g", {}), 0).text, "");

    // Committing with no draft open must be harmless and leave no edit behind.
    DocumentTab tab;
    commit_field_draft(tab, kFields);  // nothing open
    EXPECT_FALSE(tab.pending_edit);

    // A real change does three things at once: the draft closes, the edit is queued on the tab,
    // and the draft is kept as the last one committed.
    tab.field_draft = draft_of("a", "typed");
    commit_field_draft(tab, kFields);
    EXPECT_FALSE(tab.field_draft);
    ASSERT_TRUE(tab.pending_edit);
    EXPECT_EQ(tab.pending_edit->as<engine::edits::FillField>()->value,
              (forms::FieldValue{forms::FieldValue::Text{"typed"}}));
    ASSERT_TRUE(tab.last_committed_draft);
    EXPECT_EQ(tab.last_committed_draft->text, "typed");

    // Cleared by hand, so that an edit found afterwards could only come from the second commit.
    tab.pending_edit.reset();
    tab.field_draft = draft_of("a", "old");  // changes nothing: dropped
    commit_field_draft(tab, kFields);
    EXPECT_FALSE(tab.field_draft);
    EXPECT_FALSE(tab.pending_edit);
    // The dropped draft "old" must not replace "typed", as only a draft that was stored is
    // remembered.
    EXPECT_EQ(tab.last_committed_draft->text, "typed");
}

TEST(FieldFontSize, NamedSizeOrOneThatFitsTheWidget) {
    // Must be created before GetFont, which needs a current ImGui context.
    testing::WidgetFrame ui;
    const ImFont& font = *ImGui::GetFont();
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Far wider than the widgets it is tried in, so automatic sizing is driven down to its lower
    // limit of 4.
    const std::string long_text(80, 'W');
    struct Case {
        const char* what;
        std::string da;
        std::uint32_t flags;
        std::optional<std::uint64_t> max_len;
        std::array<double, 4> rect;
        std::string text;
        // Equal bounds ask for an exact size; a wider band is used where the result depends on the
        // font's own widths or on rounding.
        float low, high;  // the size lies within
    };
    // The rows fall into groups. A usable size in the appearance string is kept even if the text
    // overflows, up to 300, while zero, negative or unreadable sizes count as automatic. Automatic
    // sizes stay between 4 and 12: the widget 16 high leaves 10 for the text, and 10 / 1.15 is
    // about 8.7. A comb field ignores its text only when it also has a maximum length. The last
    // rows feed in broken or reversed rectangles.
    const Case cases[] = {
        {"size 0 is automatic", "/Helv 0 Tf 0 g", 0, {}, {0, 0, 200, 20}, "", 12, 12},
        {"9 is kept", "/Helv 9 Tf 0 g", 0, {}, {0, 0, 20, 20}, long_text, 9, 9},
        {"500 is capped", "/Helv 500 Tf", 0, {}, {0, 0, 200, 20}, "", 300, 300},
        {"no Tf", "0 g", 0, {}, {0, 0, 200, 20}, "", 12, 12},
        {"negative", "/Helv -3 Tf", 0, {}, {0, 0, 200, 20}, "", 12, 12},
        {"not a number", "/Helv big Tf", 0, {}, {0, 0, 200, 20}, "", 12, 12},
        {"not finite", "/Helv inf Tf", 0, {}, {0, 0, 200, 20}, "", 12, 12},
        {"14 high: 14 / 1.15 is under 12", "", 0, {}, {0, 0, 200, 20}, "", 12.0f, 12.0f},
        {"10 high", "", 0, {}, {0, 0, 200, 16}, "", 10 / 1.15f - 0.01f, 10 / 1.15f + 0.01f},
        {"tiny widget", "", 0, {}, {0, 0, 200, 5}, "", 4, 4},
        {"long text shrinks to 4 at least", "", 0, {}, {0, 0, 40, 20}, long_text, 4, 4},
        {"some text shrinks", "", 0, {}, {0, 0, 60, 20}, "Wide words", 4.01f, 11.99f},
        {"comb is sized empty", "", forms::kFlagComb, 10, {0, 0, 40, 20}, long_text, 12, 12},
        {"comb without MaxLen", "", forms::kFlagComb, {}, {0, 0, 40, 20}, long_text, 4, 4},
        {"multiline fits at 12", "", forms::kFlagMultiline, {}, {0, 0, 200, 40}, "a", 12, 12},
        {"multiline shrinks", "", forms::kFlagMultiline, {}, {0, 0, 100, 30}, long_text, 4, 11.5f},
        {"multiline in no height", "", forms::kFlagMultiline, {}, {0, 0, 100, 3}, "", 4, 4},
        {"non-finite rectangle", "", 0, {}, {0, 0, nan, inf}, "text", 4, 4},
        {"upside-down rectangle", "", 0, {}, {200, 20, 0, 0}, "", 12, 12},
    };
    for (const Case& c : cases) {
        // Built afresh for each case, so no flag or length carries over from the row before.
        forms::FormField field = text_field("f", {});
        field.default_appearance = c.da;
        field.flags = c.flags;
        field.max_len = c.max_len;
        forms::FieldWidget widget;
        widget.rect = c.rect;
        const float size = field_font_size(font, field, widget, c.text);
        // Both comparisons are false for NaN, so a size that is not a number fails the case too.
        EXPECT_GE(size, c.low) << c.what;
        EXPECT_LE(size, c.high) << c.what;
    }
}

}  // namespace
}  // namespace ts::ui
