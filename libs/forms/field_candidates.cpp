/*
 * Proposes form fields for a page from its text labels and detected shapes. Underscore runs, comb
 * cells, check boxes, larger boxes and lines are tried in that order, and a candidate that
 * collides with an existing field or an earlier candidate is dropped, so the order of the passes
 * decides who wins. Each candidate takes its label from nearby text when it is made, but unique
 * names are given only after sorting into reading order. The y axis points up, so y1 is the top of
 * a rectangle.
 */
#include "forms/field_candidates.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <compare>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "base/white_space.hpp"
#include "forms/rect_grid.hpp"

namespace ts::forms {

namespace {

using Kind = CandidateKind;

// Plain < is no valid sort order once a NaN is among the values; strong_order ranks every double,
// so the sorts below stay well defined.
bool total_less(double a, double b) { return std::is_lt(std::strong_order(a, b)); }

ShapeRect box_of(const TextLabel& label) { return {label.x0, label.y0, label.x1, label.y1}; }

// Rectangles must overlap by more than 1 in both directions, so neighbours that touch or share a
// border do not collide. In x, 0 to 10 against 9 to 20 is free, since 10 - 1 > 9 is false; against
// 8 to 20 it overlaps.
bool collide(const ShapeRect& a, const ShapeRect& b) {
    return a.x1 - 1 > b.x0 && a.x0 < b.x1 - 1 && a.y1 - 1 > b.y0 && a.y0 < b.y1 - 1;
}

// The box within which a rectangle colliding with `r` lies.
ShapeRect collision_area(const ShapeRect& r) { return {r.x0 - 1, r.y0 - 1, r.x1 + 1, r.y1 + 1}; }

// Also true for empty text, so a caller that cares has to test the length itself.
bool only_underscores(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return c == '_'; });
}

bool name_character(UChar32 c) {
    if (c == ' ' || c == '-' || c == '/') return true;
    // U8_NEXT gives a negative value for malformed UTF-8, which is refused here before any further
    // lookup.
    if (c < 0 || u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return c >= 0;
    const auto type = u_charType(c);
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

// Letters, digits, blanks, "-" and "/" kept, everything else a blank;
// blanks collapsed, at most 40 characters, trimmed.
std::string field_name_from_text(std::string_view text) {
    // Unwanted characters become blanks instead of vanishing, so the words around them stay apart:
    // "Name: (first)" ends as "Name first".
    std::string kept;
    for (std::int32_t i = 0, n = static_cast<std::int32_t>(text.size()); i < n;) {
        const std::int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(text.data(), i, n, c);
        if (name_character(c)) {
            kept.append(text.substr(start, i - start));
        } else {
            kept.push_back(' ');
        }
    }
    std::string joined;
    for (const std::string_view piece : base::split_white_space(kept)) {
        if (!joined.empty()) joined.push_back(' ');
        joined.append(piece);
    }
    // Counts 40 code points, not bytes, and so never cuts through a multi-byte character. The
    // final trim is needed because the cut may fall right behind a blank.
    std::int32_t end = 0;
    for (int count = 0; count < 40 && end < static_cast<std::int32_t>(joined.size()); ++count) {
        U8_FWD_1(joined.data(), end, static_cast<std::int32_t>(joined.size()));
    }
    return std::string(base::trim_white_space(std::string_view(joined).substr(0, end)));
}

std::string joined_texts(const std::vector<const TextLabel*>& taken) {
    std::string text;
    for (const TextLabel* label : taken) {
        if (!text.empty()) text.push_back(' ');
        text.append(label->text);
    }
    return text;
}

// Finds text near or inside a rectangle. It keeps pointers to the labels, which must outlive it,
// and the numbers in the grid are positions in ordinary_, so that list must not change after
// construction.
class Labels {
  public:
    explicit Labels(std::vector<const TextLabel*> ordinary) : ordinary_(std::move(ordinary)) {
        for (std::size_t i = 0; i < ordinary_.size(); ++i) grid_.insert(box_of(*ordinary_[i]), i);
    }

    bool overlaps(const ShapeRect& r) const {
        // The grid only narrows the choice; collide makes the decision.
        for (const std::size_t i : grid_.near(collision_area(r))) {
            if (collide(r, box_of(*ordinary_[i]))) return true;
        }
        return false;
    }

    // A check box is named by the text to its right, any other field by the text to its left and,
    // failing that, by the nearest line above. The result may be empty, in which case Names
    // supplies a default.
    std::string name_for(const ShapeRect& f, bool check_box) const {
        const double mid = (f.y0 + f.y1) / 2;
        // How far the middle of a label may lie from that of the field: 14 for a field 20 high,
        // and never less than 7, so that low fields still find their text.
        const double e = 0.7 * std::max(f.y1 - f.y0, 10.0);
        const auto on_line = [&](const TextLabel& l) {
            return std::abs((l.y0 + l.y1) / 2 - mid) < e;
        };
        if (check_box) {
            auto row = matching({f.x1 - 1, mid - e, f.x1 + 200, mid + e}, [&](const TextLabel& l) {
                return on_line(l) && l.x0 >= f.x1 - 1 && l.x0 - f.x1 < 200;
            });
            std::vector<const TextLabel*> taken;
            // Labels are taken as long as the gap to the previous one is at most 24, the first gap
            // being measured from the box. With a label ending at 165, one starting at 189 still
            // belongs, one at 190 does not.
            double right = f.x1;
            for (const TextLabel* l : row) {
                // Written as a negated <= so that a NaN gap ends the run too.
                if (!(l->x0 - right <= 24)) break;
                taken.push_back(l);
                right = l->x1;
            }
            return field_name_from_text(joined_texts(taken));
        }
        auto row = matching({f.x0 - 250, mid - e, f.x0 + 1, mid + e}, [&](const TextLabel& l) {
            return on_line(l) && l.x1 <= f.x0 + 1 && f.x0 - l.x1 < 250;
        });
        std::vector<const TextLabel*> taken;
        // Walks from the field to the left, nearest text first. The first label may be up to 250
        // away, and only the gaps between labels are held to 24.
        for (auto it = row.rbegin(); it != row.rend(); ++it) {
            const TextLabel* l = *it;
            // Longer underscore runs were sorted out before this class was built, so only empty
            // texts and runs of one or two end the walk here.
            if (l->text.empty() || only_underscores(l->text)) break;
            if (!taken.empty() && !(taken.back()->x0 - l->x1 <= 24)) break;
            taken.push_back(l);
        }
        // The labels were gathered right to left, so they are turned round before joining.
        std::reverse(taken.begin(), taken.end());
        std::string name = field_name_from_text(joined_texts(taken));
        // Text made up only of punctuation leaves an empty name, and the search then goes on above
        // the field.
        if (!name.empty()) return name;
        auto above = matching({f.x0 - 4, f.y1 - 1, f.x1, f.y1 + 24}, [&](const TextLabel& l) {
            return l.y0 >= f.y1 - 1 && l.y0 - f.y1 < 24 && l.x0 < f.x1 && l.x1 > f.x0 - 4;
        });
        if (above.empty()) return {};
        // Picks the lowest line, the one closest to the field, and then the labels whose middle is
        // within 3 of it. With middles at 110, 112 and 122, the first two form the name.
        double line = (above.front()->y0 + above.front()->y1) / 2;
        for (const TextLabel* l : above) {
            if (total_less((l->y0 + l->y1) / 2, line)) line = (l->y0 + l->y1) / 2;
        }
        std::vector<const TextLabel*> near_line;
        for (const TextLabel* l : above) {
            if (std::abs((l->y0 + l->y1) / 2 - line) < 3) near_line.push_back(l);
        }
        return field_name_from_text(joined_texts(near_line));
    }

  private:
    // The labels in `area` that pass `test`, in input order, then stably
    // ordered by x0.
    template <class Test>
    std::vector<const TextLabel*> matching(const ShapeRect& area, Test test) const {
        std::vector<const TextLabel*> found;
        for (const std::size_t i : grid_.near(area)) {
            if (test(*ordinary_[i])) found.push_back(ordinary_[i]);
        }
        std::ranges::stable_sort(found, total_less, &TextLabel::x0);
        return found;
    }

    std::vector<const TextLabel*> ordinary_;
    RectGrid grid_;
};

// A candidate before naming: the label may be empty or shared with others.
struct Draft {
    Kind kind;
    std::string label;
    ShapeRect rect;
};

// Keeps the occupied rectangles and the new drafts apart: rects_ starts with the existing fields,
// so its positions, which the grid stores, do not match those in drafts_.
class Accepted {
  public:
    explicit Accepted(const std::vector<ShapeRect>& existing) {
        for (const ShapeRect& r : existing) add_rect(r);
    }
    // First come, first served: a rectangle that is not finite or collides with an occupied one is
    // dropped without notice.
    void push(Draft draft) {
        if (!finite(draft.rect)) return;
        for (const std::size_t i : grid_.near(collision_area(draft.rect))) {
            if (collide(draft.rect, rects_[i])) return;
        }
        add_rect(draft.rect);
        drafts_.push_back(std::move(draft));
    }
    std::vector<Draft> take() { return std::move(drafts_); }

  private:
    void add_rect(const ShapeRect& r) {
        // Must come before the push_back, as the current size is the position r is about to get.
        grid_.insert(r, rects_.size());
        rects_.push_back(r);
    }
    std::vector<ShapeRect> rects_;
    RectGrid grid_;
    std::vector<Draft> drafts_;
};

// Besides the size limits, a cell may be at most 1.2 times as wide as high: 30 by 20 is refused,
// since the limit is then 24.
bool comb_cell(const ShapeRect& b) {
    const double w = b.x1 - b.x0, h = b.y1 - b.y0;
    return w >= 5 && w <= 30 && h >= 8 && h <= 40 && w <= 1.2 * h;
}

// True if b sits directly to the right of a with the same bottom, top and width, within small
// tolerances. A comb cell cannot follow itself, because its width of at least 5 exceeds the
// allowed offset of 1.
bool follows(const ShapeRect& b, const ShapeRect& a) {
    return std::abs(b.x0 - a.x1) <= 1 && std::abs(b.y0 - a.y0) <= 0.5 &&
           std::abs(b.y1 - a.y1) <= 0.5 && std::abs((b.x1 - b.x0) - (a.x1 - a.x0)) <= 0.5;
}

// The comb chains of the cells: each starts at a cell no cell precedes and
// moves on to the first cell (in list order) that follows the current one.
std::vector<std::vector<std::size_t>> comb_chains(const std::vector<ShapeRect>& cells) {
    RectGrid grid;
    for (std::size_t i = 0; i < cells.size(); ++i) grid.insert(cells[i], i);
    // Where a follower of `a` may lie: its x0 near a's x1, its y0 near a's.
    const auto followers = [&](std::size_t a) {
        const ShapeRect& c = cells[a];
        std::vector<std::size_t> found;
        for (const std::size_t i : grid.near({c.x1 - 1, c.y0 - 0.5, c.x1 + 1, c.y0 + 0.5})) {
            if (follows(cells[i], c)) found.push_back(i);
        }
        return found;
    };
    std::vector<std::optional<std::size_t>> next(cells.size());
    std::vector<bool> preceded(cells.size(), false);
    for (std::size_t a = 0; a < cells.size(); ++a) {
        const std::vector<std::size_t> found = followers(a);
        if (!found.empty()) next[a] = found.front();
        // All followers are marked, not just the one chosen, so a box drawn twice does not begin a
        // second chain: if cells 1 and 2 both follow 0, the chain goes on with 1 and none starts
        // at 2.
        for (const std::size_t b : found) preceded[b] = true;
    }
    std::vector<std::vector<std::size_t>> chains;
    for (std::size_t start = 0; start < cells.size(); ++start) {
        if (preceded[start]) continue;
        std::vector<std::size_t> chain{start};
        // The size limit guarantees an end whatever the links look like. A cell without neighbours
        // gives a chain of one, which the caller skips.
        for (auto at = next[start]; at && chain.size() < cells.size(); at = next[*at]) {
            chain.push_back(*at);
        }
        chains.push_back(std::move(chain));
    }
    return chains;
}

// Reading order: rows from the top (a row takes the candidates whose middle
// lies at most 8 below its first), left to right within a row.
void reading_order(std::vector<Draft>& drafts) {
    const auto middle = [](const Draft& d) { return (d.rect.y0 + d.rect.y1) / 2; };
    std::ranges::stable_sort(
        drafts, [&](const Draft& a, const Draft& b) { return total_less(middle(b), middle(a)); });
    std::vector<std::pair<std::size_t, Draft>> rows;
    std::size_t row = 0;
    // The row is measured from its first candidate, not from the previous one, so a slanting
    // series cannot stretch it: with middles 100, 95 and 91, the last starts a new row because 100
    // - 91 is 9.
    double reference = 0;
    for (std::size_t i = 0; i < drafts.size(); ++i) {
        if (i == 0) {
            reference = middle(drafts[i]);
        } else if (reference - middle(drafts[i]) > 8) {
            ++row;
            reference = middle(drafts[i]);
        }
        rows.emplace_back(row, std::move(drafts[i]));
    }
    // Row numbers are fixed before this sort because a comparison with a tolerance of 8 would not
    // be transitive.
    std::ranges::stable_sort(rows, [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return total_less(a.second.rect.x0, b.second.rect.x0);
    });
    drafts.clear();
    for (auto& [r, draft] : rows) drafts.push_back(std::move(draft));
}

// The first free name: the label (or the base and 1), then the base, a
// blank and 2, 3, ...; each base remembers where its counting stopped,
// since used names are only ever added.
class Names {
  public:
    explicit Names(const std::vector<std::string>& names) : used_(names.begin(), names.end()) {}
    std::string take(const std::string& label, bool check_box) {
        // Without a label the first name is "Text1" and the next "Text 2", with a blank; a label
        // "City" gives "City" and then "City 2".
        const std::string base = label.empty() ? (check_box ? "Check Box" : "Text") : label;
        std::string name = label.empty() ? base + "1" : base;
        if (used_.contains(name)) {
            // A new counter starts at 0 and is raised to 2. It is left at the number just used,
            // which the next search finds taken and steps over.
            std::uint64_t& counter = counters_[base];
            counter = std::max<std::uint64_t>(counter, 2);
            while (used_.contains(name = base + " " + std::to_string(counter))) ++counter;
        }
        used_.insert(name);
        return name;
    }

  private:
    std::unordered_set<std::string> used_;
    std::unordered_map<std::string, std::uint64_t> counters_;
};

}  // namespace

std::vector<FieldCandidate> detect_fields_build(const std::vector<TextLabel>& labels,
                                                const DetectedShapes& shapes,
                                                const std::vector<ShapeRect>& existing,
                                                const std::vector<std::string>& names) {
    std::vector<const TextLabel*> ordinary;
    std::vector<const TextLabel*> underscores;
    for (const TextLabel& label : labels) {
        // One or two underscores stay ordinary text; three or more mark a place to fill in.
        const bool run = label.text.size() >= 3 && only_underscores(label.text);
        (run ? underscores : ordinary).push_back(&label);
    }
    const Labels named(std::move(ordinary));
    Accepted accepted(existing);
    const auto text_candidate = [&](Kind kind, const ShapeRect& r) {
        accepted.push({kind, named.name_for(r, false), r});
    };

    for (const TextLabel* run : underscores) {
        // The field is somewhat higher than the run: a run 12 high gives 16.8, one 8 high counts
        // as 10 and gives 14, and one 20 high is held at 22.
        const double h = std::clamp(1.4 * std::max(run->y1 - run->y0, 10.0), 12.0, 22.0);
        text_candidate(Kind{Kind::Text{}}, {run->x0, run->y0, run->x1, run->y0 + h});
    }
    std::vector<ShapeRect> boxes;
    for (const ShapeRect& b : shapes.boxes) {
        if (finite(b)) boxes.push_back(b);
    }
    std::vector<ShapeRect> cells;
    for (const ShapeRect& b : boxes) {
        if (comb_cell(b)) cells.push_back(b);
    }
    for (const std::vector<std::size_t>& chain : comb_chains(cells)) {
        // A lone cell is no comb, but it is still in `boxes` and may become a check box below.
        if (chain.size() < 2) continue;
        const ShapeRect& first = cells[chain.front()];
        const ShapeRect comb{first.x0, first.y0, cells[chain.back()].x1, first.y1};
        // Cells with text in them are not offered as a comb. Nothing is then reserved for them, so
        // the next pass can still see them as check boxes.
        if (named.overlaps(comb)) continue;
        text_candidate(Kind{Kind::Comb{chain.size()}}, comb);
    }
    for (const ShapeRect& b : boxes) {
        const double w = b.x1 - b.x0, h = b.y1 - b.y0;
        // The size tests come first and keep h away from zero for the division. The sides must be
        // nearly equal: 19 by 16 passes, 20 by 16 gives exactly 0.25 and does not. Cells of an
        // accepted comb drop out by collision.
        if (w >= 5 && w <= 20 && h >= 5 && h <= 20 && std::abs(w / h - 1) < 0.25) {
            accepted.push({Kind{Kind::CheckBox{}}, named.name_for(b, true), b});
        }
    }
    for (const ShapeRect& b : boxes) {
        const double w = b.x1 - b.x0, h = b.y1 - b.y0;
        if (w < 40 || h < 12 || h > 60 || named.overlaps(b)) continue;
        // The field lies 1 inside the drawn box, while its name is searched from the full box.
        accepted.push({Kind{Kind::Text{}},
                       named.name_for(b, false),
                       {b.x0 + 1, b.y0 + 1, b.x1 - 1, b.y1 - 1}});
    }
    for (const ShapeRect& line : shapes.lines) {
        // Unlike the boxes, the lines were not filtered before, so they are tested for finite
        // values here.
        if (!finite(line) || !(line.x1 - line.x0 >= 40)) continue;
        // The field stands on the line, from 1 to 17 above its lower edge, and so is 16 high.
        const ShapeRect r{line.x0, line.y0 + 1, line.x1, line.y0 + 17};
        if (named.overlaps(r)) continue;
        text_candidate(Kind{Kind::Text{}}, r);
    }

    std::vector<Draft> drafts = accepted.take();
    // Must happen before naming, so that numbers such as "Text1" and "Text 2" follow the reading
    // order instead of the order of the passes.
    reading_order(drafts);
    Names used(names);
    std::vector<FieldCandidate> candidates;
    for (Draft& draft : drafts) {
        const bool check_box = std::holds_alternative<Kind::CheckBox>(draft.kind.value);
        candidates.push_back({draft.kind, used.take(draft.label, check_box), draft.rect.x0,
                              draft.rect.y0, draft.rect.x1, draft.rect.y1});
    }
    return candidates;
}

}  // namespace ts::forms
