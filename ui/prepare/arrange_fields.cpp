/*
 * Builds one undoable batch that lines up, spaces out or resizes form widgets by a primary one.
 * The selection is first resolved to rectangles, each kept twice: as found and as a working copy.
 * The working copies are then changed, either one by one against the primary or all together when
 * distributing. Only widgets whose copy ends up different get an edit, and the fields themselves
 * are never written here.
 */
#include "ui/prepare/arrange_fields.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <string>
#include <vector>

namespace ts::ui {

namespace {

// `before` stays as found so that moved_noticeably can compare it with `rect`, which the
// operations change.
struct ArrangedWidget {
    std::string field;
    std::uint32_t widget = 0;
    std::array<double, 4> before{};
    std::array<double, 4> rect{};  // x0, y0, x1, y1
};

// Takes the first field of that name. Null means the field is gone or the widget index is past its
// end; otherwise the pointer leads into the caller's fields and is good only while they are
// unchanged.
const std::array<double, 4>* widget_rect(std::span<const forms::FormField> fields,
                                         const SelectedWidget& w) {
    const auto found = std::ranges::find(fields, w.field, &forms::FormField::name);
    if (found == fields.end() || w.widget >= found->widgets.size()) return nullptr;
    return &found->widgets[w.widget].rect;
}

// `e` is the rectangle to change, `r` the primary's. Y grows upwards, so index 3 is the top edge.
// Aligning keeps the size, since both edges of the axis are set from the width or height taken
// beforehand.
void align_or_size(std::array<double, 4>& e, const std::array<double, 4>& r, ArrangeOp op) {
    const double w = e[2] - e[0], h = e[3] - e[1];
    const double rw = r[2] - r[0], rh = r[3] - r[1];
    const double cx = (r[0] + r[2]) / 2, cy = (r[1] + r[3]) / 2;
    switch (op) {
        case ArrangeOp::AlignLeft:
            e[0] = r[0], e[2] = r[0] + w;
            break;
        case ArrangeOp::AlignRight:
            e[2] = r[2], e[0] = r[2] - w;
            break;
        case ArrangeOp::AlignTop:
            e[3] = r[3], e[1] = r[3] - h;
            break;
        case ArrangeOp::AlignBottom:
            e[1] = r[1], e[3] = r[1] + h;
            break;
        case ArrangeOp::CenterHorizontally:
            e[0] = cx - w / 2, e[2] = cx + w / 2;
            break;
        case ArrangeOp::CenterVertically:
            e[1] = cy - h / 2, e[3] = cy + h / 2;
            break;
        case ArrangeOp::SameWidth:
            e[2] = e[0] + rw;
            break;
        case ArrangeOp::SameHeight:
            // The top edge stays and the bottom moves: 10 to 20 matched to a height of 20 becomes
            // 0 to 20.
            e[1] = e[3] - rh;
            break;
        case ArrangeOp::SameSize:
            e[2] = e[0] + rw, e[1] = e[3] - rh;
            break;
        default:
            break;
    }
}

// Keeps the first widget's leading edge and the last one's trailing edge and makes the gaps
// between neighbours equal. Needs at least three entries, which the caller checks; one entry would
// divide by zero.
void distribute(std::vector<ArrangedWidget>& entries, bool horizontally) {
    // strong_order gives a total order even with NaN, where a plain < would break the sort's
    // precondition. Ties keep the order of the selection.
    std::ranges::stable_sort(entries, [&](const ArrangedWidget& a, const ArrangedWidget& b) {
        // Left to right, or top of the page first.
        return horizontally ? std::strong_order(a.rect[0], b.rect[0]) < 0
                            : std::strong_order(b.rect[3], a.rect[3]) < 0;
    });
    const auto n = static_cast<double>(entries.size());
    double total = 0;
    for (const ArrangedWidget& e : entries)
        total += horizontally ? e.rect[2] - e.rect[0] : e.rect[3] - e.rect[1];
    if (horizontally) {
        // Negative when the widgets are wider together than the span; they then overlap by equal
        // amounts.
        const double gap = (entries.back().rect[2] - entries.front().rect[0] - total) / (n - 1);
        double cursor = entries.front().rect[0];
        for (ArrangedWidget& e : entries) {
            const double width = e.rect[2] - e.rect[0];
            e.rect[0] = cursor;
            e.rect[2] = cursor + width;
            cursor = e.rect[2] + gap;
        }
    } else {
        // The same from the top down: the first entry's top edge is the start and the cursor
        // decreases.
        const double gap = (entries.front().rect[3] - entries.back().rect[1] - total) / (n - 1);
        double cursor = entries.front().rect[3];
        for (ArrangedWidget& e : entries) {
            const double height = e.rect[3] - e.rect[1];
            e.rect[3] = cursor;
            e.rect[1] = cursor - height;
            cursor = e.rect[1] - gap;
        }
    }
}

// The tolerance hides rounding left by the arithmetic. The negated test makes a NaN coordinate
// count as moved.
bool moved_noticeably(const ArrangedWidget& e) {
    for (std::size_t i = 0; i < 4; ++i)
        if (!(std::abs(e.rect[i] - e.before[i]) <= 1e-6)) return true;
    return false;
}

}  // namespace

std::string_view arrange_undo_label(ArrangeOp op) {
    switch (op) {
        case ArrangeOp::DistributeHorizontally:
        case ArrangeOp::DistributeVertically:
            return "Distribute fields";
        case ArrangeOp::SameWidth:
        case ArrangeOp::SameHeight:
        case ArrangeOp::SameSize:
            return "Match field sizes";
        default:
            return "Align fields";
    }
}

std::optional<engine::DocumentEdit> arrange_fields_command(std::span<const forms::FormField> fields,
                                                           const SelectedWidget& primary,
                                                           std::span<const SelectedWidget> others,
                                                           ArrangeOp op) {
    const std::array<double, 4>* primary_rect = widget_rect(fields, primary);
    if (!primary_rect) return std::nullopt;
    const std::array<double, 4> r = *primary_rect;
    std::vector<ArrangedWidget> entries;
    // Selected widgets that no longer exist are dropped and the rest still arranged.
    for (const SelectedWidget& other : others)
        if (const std::array<double, 4>* rect = widget_rect(fields, other))
            entries.push_back({other.field, other.widget, *rect, *rect});
    if (entries.empty()) return std::nullopt;
    const bool horizontally = op == ArrangeOp::DistributeHorizontally;
    if (horizontally || op == ArrangeOp::DistributeVertically) {
        // Distributing treats the primary as one of the row, so it may move too. It is added after
        // the check for no others, and one other plus the primary is still refused as two.
        entries.push_back({primary.field, primary.widget, r, r});
        if (entries.size() < 3) return std::nullopt;
        distribute(entries, horizontally);
    } else {
        for (ArrangedWidget& e : entries) align_or_size(e.rect, r, op);
    }
    engine::edits::Batch batch{std::string(arrange_undo_label(op)), {}};
    for (const ArrangedWidget& e : entries) {
        if (!moved_noticeably(e)) continue;
        forms::FieldPropertyChanges changes;
        changes.rect = forms::WidgetRect{e.widget, e.rect};
        // One edit per widget, so two widgets of one field give two edits with the same name.
        batch.edits.emplace_back(engine::edits::SetFieldProperties{e.field, std::move(changes)});
    }
    if (batch.edits.empty()) return std::nullopt;
    return engine::DocumentEdit{std::move(batch)};
}

}  // namespace ts::ui
