// Aligning, distributing and sizing the selected widgets by the primary.
#include "ui/prepare/arrange_fields.hpp"

#include <gtest/gtest.h>

#include <map>

namespace ts::ui {
namespace {

using Rect = std::array<double, 4>;

// Widget indices follow the order of the rectangles, so {"q", 1} means the second one given for
// "q".
forms::FormField field_of(std::string name, std::vector<Rect> rects) {
    forms::FormField field;
    field.name = std::move(name);
    for (const Rect& r : rects) {
        forms::FieldWidget w;
        w.page = 0;
        w.rect = r;
        field.widgets.push_back(w);
    }
    return field;
}

// The rectangles the batch sets, by (field, widget), in edit order.
std::vector<std::pair<SelectedWidget, Rect>> moves_of(const engine::DocumentEdit& edit,
                                                      std::string_view label) {
    std::vector<std::pair<SelectedWidget, Rect>> moves;
    const auto* batch = edit.as<engine::edits::Batch>();
    EXPECT_TRUE(batch);
    // EXPECT carries on after a failure, and ASSERT can't be used in a function that returns a
    // value, so the null case has to leave by hand.
    if (!batch) return moves;
    EXPECT_EQ(batch->label, label);
    for (const engine::DocumentEdit& step : batch->edits) {
        const auto* change = step.as<engine::edits::SetFieldProperties>();
        EXPECT_TRUE(change && change->changes.rect);
        if (!change || !change->changes.rect) continue;
        // Holds the same rectangle and nothing else, so any other property set by the command
        // makes the comparison fail.
        forms::FieldPropertyChanges only_rect;
        only_rect.rect = change->changes.rect;
        EXPECT_TRUE(forms::field_property_changes_eq(change->changes, only_rect))
            << "only the rectangle changes";
        moves.push_back({{change->name, static_cast<std::uint32_t>(change->changes.rect->widget)},
                         change->changes.rect->rect});
    }
    return moves;
}

// "q" has two widgets, which lets the tests check that the widget index, and not just the field's
// name, decides what is moved.
const std::vector<forms::FormField> kFields{
    field_of("p", {{100, 100, 140, 120}}),                  // the primary: 40 × 20
    field_of("q", {{10, 10, 30, 20}, {200, 50, 260, 80}}),  // 20 × 10, 60 × 30
    field_of("r", {{50, 300, 60, 340}}),                    // 10 × 40
};
const SelectedWidget kP{"p", 0}, kQ0{"q", 0}, kQ1{"q", 1}, kR{"r", 0};

// Runs the operations that work against the primary, with the same two widgets of "q" each time.
// Both differ from the primary in position and size, so every case yields two edits, in the order
// of the selection.
TEST(ArrangeFields, AlignAndSizeMoveOnlyTheOthers) {
    struct Case {
        ArrangeOp op;
        std::string_view label;
        Rect q0, q1;
    };
    // The primary spans 100 to 140 across and 100 to 120 up, with its centre at 120, 110. Centring
    // the 20 wide q0 gives 110 to 130. SameHeight keeps q0's top at 20 and puts the bottom at 20 -
    // 20 = 0.
    const Case cases[] = {
        {ArrangeOp::AlignLeft, "Align fields", {100, 10, 120, 20}, {100, 50, 160, 80}},
        {ArrangeOp::AlignRight, "Align fields", {120, 10, 140, 20}, {80, 50, 140, 80}},
        {ArrangeOp::AlignTop, "Align fields", {10, 110, 30, 120}, {200, 90, 260, 120}},
        {ArrangeOp::AlignBottom, "Align fields", {10, 100, 30, 110}, {200, 100, 260, 130}},
        {ArrangeOp::CenterHorizontally, "Align fields", {110, 10, 130, 20}, {90, 50, 150, 80}},
        {ArrangeOp::CenterVertically, "Align fields", {10, 105, 30, 115}, {200, 95, 260, 125}},
        {ArrangeOp::SameWidth, "Match field sizes", {10, 10, 50, 20}, {200, 50, 240, 80}},
        {ArrangeOp::SameHeight, "Match field sizes", {10, 0, 30, 20}, {200, 60, 260, 80}},
        {ArrangeOp::SameSize, "Match field sizes", {10, 0, 50, 20}, {200, 60, 240, 80}},
    };
    const std::vector<SelectedWidget> others{kQ0, kQ1};
    for (const Case& c : cases) {
        // Names the operation in a failure message, as the same checks run for each case.
        SCOPED_TRACE(static_cast<int>(c.op));
        const auto edit = arrange_fields_command(kFields, kP, others, c.op);
        ASSERT_TRUE(edit);
        const auto moves = moves_of(*edit, c.label);
        ASSERT_EQ(moves.size(), 2u) << "two widgets of one field: two edits, primary untouched";
        EXPECT_EQ(moves[0].first, kQ0);
        // Exact comparison works because whole numbers and halves of this size have no rounding
        // error in a double.
        EXPECT_EQ(moves[0].second, c.q0);
        EXPECT_EQ(moves[1].first, kQ1);
        EXPECT_EQ(moves[1].second, c.q1);
    }
}

TEST(ArrangeFields, DistributeSpreadsTheGapsEvenly) {
    // "a" and "b" touch while "c" is far off, so the gaps of 0 and 80 have to be evened out.
    const std::vector<forms::FormField> row{field_of("a", {{0, 0, 10, 10}}),
                                            field_of("b", {{10, 0, 20, 10}}),
                                            field_of("c", {{100, 0, 110, 10}})};
    // One other and the primary make two entries, below the minimum of three.
    const std::vector<SelectedWidget> two{{"a", 0}};
    EXPECT_FALSE(arrange_fields_command(row, {"b", 0}, two, ArrangeOp::DistributeHorizontally))
        << "two widgets are not distributed";
    // Listed right to left, with the primary "b" between them on the page: the result depends on
    // sorting by position, not on the order of the selection.
    const std::vector<SelectedWidget> others{{"c", 0}, {"a", 0}};
    const auto edit =
        arrange_fields_command(row, {"b", 0}, others, ArrangeOp::DistributeHorizontally);
    ASSERT_TRUE(edit);
    const auto moves = moves_of(*edit, "Distribute fields");
    // "a" and "c" are computed as well but land on their old rectangles, so they get no edit.
    ASSERT_EQ(moves.size(), 1u) << "the first and last stay where they are";
    EXPECT_EQ(moves[0].first, (SelectedWidget{"b", 0}));
    // The span is 110 and the widths add up to 30, leaving two gaps of 40: "b" starts at 10 + 40 =
    // 50.
    EXPECT_EQ(moves[0].second, (Rect{50, 0, 60, 10}));

    // Vertically the top of the page comes first; the primary moves too.
    const std::vector<forms::FormField> column{field_of("a", {{0, 90, 10, 100}}),
                                               field_of("b", {{0, 0, 10, 20}}),
                                               field_of("c", {{0, 80, 10, 85}})};
    // By top edge the order is "a" at 100, "c" at 85, "b" at 20, so the primary ends up in the
    // middle and is the only one to move.
    const std::vector<SelectedWidget> rest{{"a", 0}, {"b", 0}};
    const auto vertical =
        arrange_fields_command(column, {"c", 0}, rest, ArrangeOp::DistributeVertically);
    ASSERT_TRUE(vertical);
    const auto v = moves_of(*vertical, "Distribute fields");
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].first, (SelectedWidget{"c", 0}));
    // Span 100, heights 35: two gaps of 32.5.
    EXPECT_EQ(v[0].second, (Rect{0, 52.5, 10, 57.5}));
}

TEST(ArrangeFields, RefusalsGiveNoEdit) {
    const std::vector<SelectedWidget> others{kQ0};
    EXPECT_FALSE(arrange_fields_command(kFields, {"gone", 0}, others, ArrangeOp::AlignLeft));
    // "p" exists but has just one widget, so index 1 is refused like a missing field.
    EXPECT_FALSE(arrange_fields_command(kFields, {"p", 1}, others, ArrangeOp::AlignLeft));
    // One unknown name and one index past the end of "q": with both dropped, there is nothing left
    // to arrange.
    const std::vector<SelectedWidget> vanished{{"gone", 0}, {"q", 7}};
    EXPECT_FALSE(arrange_fields_command(kFields, kP, vanished, ArrangeOp::AlignLeft));
    // Already the primary's size: nothing would move.
    const std::vector<forms::FormField> same{field_of("p", {{0, 0, 40, 20}}),
                                             field_of("q", {{100, 100, 140, 120}})};
    const std::vector<SelectedWidget> q{{"q", 0}};
    // kP is looked up by name, so here it means the "p" of `same`. Both are 40 × 20, and the
    // computed rectangle equals the old one.
    EXPECT_FALSE(arrange_fields_command(same, kP, q, ArrangeOp::SameSize));
    // The same pair does give an edit when aligned, as the left edge goes from 100 to 0.
    EXPECT_TRUE(arrange_fields_command(same, kP, q, ArrangeOp::AlignLeft));
    // A vanished entry is skipped, the rest still arranged.
    const std::vector<SelectedWidget> mixed{{"gone", 0}, kR};
    const auto edit = arrange_fields_command(kFields, kP, mixed, ArrangeOp::AlignLeft);
    ASSERT_TRUE(edit);
    // Only "r" remains, moving from 50 to 100 on the left.
    EXPECT_EQ(moves_of(*edit, "Align fields").size(), 1u);
}

}  // namespace
}  // namespace ts::ui
