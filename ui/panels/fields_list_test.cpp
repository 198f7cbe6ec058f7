// The Fields tab's list: grouped by page, in tab order inside a page, each
// row matched to a widget of the field list; built again only when the
// document's summary or fields change.
#include "ui/panels/fields_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ts::ui {
namespace {

// Sets just the two properties the list is built from; everything else keeps its default.
inspect::InspectField list_entry(std::string name, std::optional<std::size_t> page) {
    inspect::InspectField field;
    field.full_name = std::move(name);
    field.page_index = page;
    return field;
}

// A field with one widget per (page, tab position).
forms::FormField list_field(
    std::string name,
    std::vector<std::pair<std::optional<std::size_t>, std::optional<std::uint64_t>>> widgets) {
    // The widgets keep the order given, because a row names its widget by position in this list.
    forms::FormField f;
    f.name = std::move(name);
    for (const auto& [page, tab] : widgets) {
        forms::FieldWidget widget;
        widget.page = page;
        widget.tab_index = tab;
        f.widgets.push_back(widget);
    }
    return f;
}

// A line as heading (page) or row (entry, field, widget) for the tables.
FieldPanelLine heading_line(std::optional<std::size_t> page) {
    FieldPanelLine line;
    line.heading = true;
    line.page = page;
    return line;
}
// The leading false is `heading`. `matched` is the index of the field in the field list, or
// nullopt for a row that matched nothing, whose widget then stays 0.
FieldPanelLine row_line(std::optional<std::size_t> page, std::size_t entry,
                        std::optional<std::size_t> matched, std::uint32_t widget = 0) {
    return {false, page, entry, matched, widget};
}

// Each expected row gives page, entry index, field index and widget index. In the second case
// "late" has tab 7 and "early" tab 3, so entry 1 comes before entry 0. In the smallest-position
// case "b" has 8 on page 0 and 1 on page 3: the 1 counts although it lies on another page, so "b"
// precedes "a" with its 5. The twins skip widget 0, which is on page 1, and both take widget 1.
TEST(FieldPanelLines, GroupsByPageAndSortsByTabOrder) {
    const struct {
        const char* why;
        std::vector<inspect::InspectField> entries;
        std::vector<forms::FormField> fields;
        FieldPanelLines lines;
    } cases[] = {
        {"unplaced entries form the first group",
         {list_entry("a", 0), list_entry("u", std::nullopt)},
         {list_field("a", {{0, 0}}), list_field("u", {{std::nullopt, std::nullopt}})},
         {heading_line(std::nullopt), row_line(std::nullopt, 1, 1), heading_line(0),
          row_line(0, 0, 0)}},
        {"entries of one page follow their fields' tab positions",
         {list_entry("late", 2), list_entry("early", 2)},
         {list_field("late", {{2, 7}}), list_field("early", {{2, 3}})},
         {heading_line(2), row_line(2, 1, 1), row_line(2, 0, 0)}},
        {"entries without a field sort after the others of their page, in summary order",
         {list_entry("x", 1), list_entry("y", 1), list_entry("a", 1)},
         {list_field("a", {{1, 9}})},
         {heading_line(1), row_line(1, 2, 0), row_line(1, 0, std::nullopt),
          row_line(1, 1, std::nullopt)}},
        {"a field sorts by its smallest tab position over all its widgets",
         {list_entry("b", 0), list_entry("a", 0)},
         {list_field("a", {{0, 5}}), list_field("b", {{0, 8}, {3, 1}})},
         {heading_line(0), row_line(0, 0, 1), row_line(0, 1, 0)}},
        {"two entries of one name and page match the field's first widget there",
         {list_entry("twin", 4), list_entry("twin", 4)},
         {list_field("twin", {{1, 0}, {4, 1}, {4, 2}})},
         {heading_line(4), row_line(4, 0, 0, 1), row_line(4, 1, 0, 1)}},
        {"no widget on the entry's page: shown, not matched",
         {list_entry("far", 3)},
         {list_field("far", {{0, 0}})},
         {heading_line(3), row_line(3, 0, std::nullopt)}},
        {"a later field of the same name is not reachable",
         {list_entry("dup", 0)},
         {list_field("dup", {{1, 0}}), list_field("dup", {{0, 0}})},
         {heading_line(0), row_line(0, 0, std::nullopt)}},
        {"no entries, no lines", {}, {list_field("a", {{0, 0}})}, {}},
    };
    // The lines are compared whole, so a wrong heading, order or match fails the case, and `why`
    // names it.
    for (const auto& c : cases) {
        EXPECT_EQ(build_field_panel_lines(c.entries, c.fields), c.lines) << c.why;
    }
}

// Changes one part of the source at a time and checks both whether a new list was made and what it
// holds.
TEST(FieldPanelLines, TheCacheRebuildsOnlyWhenTheDocumentChanges) {
    engine::Session session;
    session.id = 3;
    session.structure.inspected.form_fields = {list_entry("a", 0)};
    session.form_fields = std::make_shared<const std::vector<forms::FormField>>(
        std::vector{list_field("a", {{0, 0}})});
    FieldsPanelCache cache;
    const auto first = field_panel_lines(cache, session);
    // One heading for page 0 and one row.
    ASSERT_EQ(first->size(), 2u);
    // Compares the pointers, not the lines: the very same list must come back.
    EXPECT_EQ(field_panel_lines(cache, session), first) << "same source: same list";

    // The edit count alone forces a rebuild, even where the lines come out equal. `first` is still
    // held here, so the new list cannot reuse its address and the pointer comparison means
    // something.
    session.edit_count += 1;
    const auto after_edit = field_panel_lines(cache, session);
    EXPECT_NE(after_edit, first);
    EXPECT_EQ(*after_edit, *first);

    // With an empty field list the entry keeps its row, but the row loses its match.
    session.form_fields =
        std::make_shared<const std::vector<forms::FormField>>(std::vector<forms::FormField>{});
    const auto fields_replaced = field_panel_lines(cache, session);
    EXPECT_NE(fields_replaced, after_edit);
    EXPECT_EQ(*fields_replaced, (FieldPanelLines{heading_line(0), row_line(0, 0, std::nullopt)}));

    // The new entry has no page and so opens a second group: two headings and two rows.
    session.structure.inspected.form_fields.push_back(list_entry("b", std::nullopt));
    EXPECT_EQ(field_panel_lines(cache, session)->size(), 4u) << "a new summary entry";
}

}  // namespace
}  // namespace ts::ui
