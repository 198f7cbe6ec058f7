/*
 * Erases the parts of a drawing's strokes that lie within a radius of an eraser path. erase_ink
 * refuses bad input first, then resamples each stroke, tests the samples against the eraser and
 * collects the runs between erased samples as new strokes. If no sample is hit nothing is written,
 * and if no run is left the comment goes to delete_comment. Otherwise the new /InkList and /Rect
 * are stored before the appearance is regenerated, because that call gets only the reference and
 * has to find the new strokes in the document.
 */
#include "annot/erase_ink.hpp"

#include <algorithm>
#include <cmath>

#include "annot/comment_builders.hpp"
#include "annot/comment_model.hpp"
#include "annot/delete_comment.hpp"
#include "annot/ink_strokes.hpp"
#include "annot/redraw.hpp"
#include "annot/resolved_entries.hpp"

namespace ts::annot {
namespace {

// Gives 1 to 2000 steps for one segment: a length of 100 at step 5 gives 20. Two equal points give
// 0, raised to 1 so that the segment still yields its start. A quotient that is not finite takes
// the upper limit, as converting it to an integer would be undefined.
std::size_t segment_steps(Point a, Point b, double step) {
    const double steps = std::ceil(std::hypot(b.x - a.x, b.y - a.y) / step);
    return std::isfinite(steps) ? static_cast<std::size_t>(std::clamp(steps, 1.0, 2000.0)) : 2000;
}

// Predicts the size of resample's output without allocating it, so both have to take their steps
// from segment_steps. The extra one per stroke stands for its last point.
std::size_t resampled_count(const std::vector<Stroke>& strokes, double step) {
    std::size_t total = 0;
    for (const Stroke& stroke : strokes) {
        if (stroke.empty()) continue;
        for (std::size_t i = 0; i + 1 < stroke.size(); ++i) {
            total += segment_steps(stroke[i], stroke[i + 1], step);
        }
        ++total;
    }
    return total;
}

// Each segment gives its start and the points short of its end, which the next segment supplies,
// so joints are not doubled; the last point is added after the loop. (0 0) to (100 0) at step 5
// gives 20 + 1 = 21 points.
Stroke resample(const Stroke& stroke, double step) {
    if (stroke.size() < 2) return stroke;
    Stroke out;
    for (std::size_t i = 0; i + 1 < stroke.size(); ++i) {
        const Point a = stroke[i], b = stroke[i + 1];
        const std::size_t n = segment_steps(a, b, step);
        for (std::size_t j = 0; j < n; ++j) {
            const double t = double(j) / double(n);
            out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
        }
    }
    out.push_back(stroke.back());
    return out;
}

// Measures the distance to the nearest spot of each eraser segment; a distance equal to the radius
// is a hit. A path of one point has no segments, so it is measured on its own.
bool erased(Point x, std::span<const Point> eraser, double radius) {
    if (eraser.size() == 1) return std::hypot(x.x - eraser[0].x, x.y - eraser[0].y) <= radius;
    for (std::size_t i = 0; i + 1 < eraser.size(); ++i) {
        const Point p = eraser[i], q = eraser[i + 1];
        const double ex = q.x - p.x, ey = q.y - p.y;
        const double length2 = ex * ex + ey * ey;
        // The projection onto the segment, held to 0..1 so that the eraser reaches no further than
        // the radius past its ends. A repeated eraser point has length 0 and is measured from p,
        // which avoids 0/0.
        const double t =
            length2 == 0 ? 0
                         : std::clamp(((x.x - p.x) * ex + (x.y - p.y) * ey) / length2, 0.0, 1.0);
        if (std::hypot(x.x - (p.x + t * ex), x.y - (p.y + t * ey)) <= radius) return true;
    }
    return false;
}

// Half the border width plus one, from /BS (read resolved); 1.5 otherwise.
double stroke_margin(const cos::Dictionary& annot) {
    const cos::Object* border = cos::dict_get(annot, "BS");
    const cos::Dictionary* dict = border ? dictionary_of(*border) : nullptr;
    const cos::Object* width = dict ? cos::dict_get(*dict, "W") : nullptr;
    const auto value = width ? width->as_number() : std::nullopt;
    return value ? *value * 0.5 + 1 : 1.5;
}

AnnotResult<void> write_ink_strokes(cos::Document& document, cos::Reference annot,
                                    const std::vector<Stroke>& strokes,
                                    const std::array<double, 4>& rect, const EditContext& context) {
    // The edits go to a clone that is stored at the end, so the object held by the document is not
    // altered in place.
    cos::Object object = cos::clone_object(*cos::get_object(document, annot.number));
    cos::Dictionary* dict = object.as_dict()     ? object.as_dict()
                            : object.as_stream() ? &object.as_stream()->dict
                                                 : nullptr;
    if (!dict)
        return std::unexpected(AnnotError{AnnotError::Pdf{cos::PdfError::not_dictionary(annot)}});
    cos::Array list;
    for (const Stroke& stroke : strokes) {
        std::vector<double> numbers;
        numbers.reserve(stroke.size() * 2);
        for (Point p : stroke) {
            numbers.push_back(p.x);
            numbers.push_back(p.y);
        }
        list.push_back(cos::Object(real_array(numbers)));
    }
    cos::dict_set(*dict, "InkList", cos::Object(std::move(list)));
    cos::dict_set(*dict, "Rect", cos::Object(real_array(rect)));
    set_modified_date(*dict, context);
    cos::set_object(document, annot.number, annot.generation, std::move(object));
    return {};
}

}  // namespace

AnnotResult<bool> erase_ink(cos::Document& document, std::size_t page, std::size_t index,
                            std::span<const Point> eraser, double radius,
                            const EditContext& context) {
    auto ids = locate_comment(document, page, index);
    if (!ids) return std::unexpected(ids.error());
    if (annotation_flags(document, ids->annot.number) & kFlagLocked) {
        return std::unexpected(refused("the comment is locked"));
    }
    const cos::SharedObject object = cos::get_object(document, ids->annot.number);
    const cos::Dictionary annot = *dictionary_of(*object);
    if (cos::dict_get_name(annot, "Subtype") != "Ink") {
        return std::unexpected(refused("only drawings can be erased"));
    }
    // The empty path needs its own test, as all_of is true for no points.
    const bool path_usable = !eraser.empty() && std::all_of(eraser.begin(), eraser.end(),
                                                            [](Point p) { return usable(p); });
    if (!path_usable || !std::isfinite(radius) || radius <= 0) {
        return std::unexpected(refused("invalid eraser path"));
    }
    const std::vector<Stroke> strokes = ink_strokes(document, annot);
    // Samples lie at most half a radius apart, except where the 2000-step limit applies. The total
    // is checked before resample allocates anything.
    const double step = radius / 2;
    if (resampled_count(strokes, step) > kMaxErasePoints) {
        return std::unexpected(refused("the drawing has too many points to erase"));
    }

    std::vector<Stroke> kept;
    bool changed = false;
    for (const Stroke& stroke : strokes) {
        Stroke piece;
        for (Point p : resample(stroke, step)) {
            if (!erased(p, eraser, radius)) {
                piece.push_back(p);
                continue;
            }
            changed = true;
            // An erased sample ends the current run. One point makes no line, so a run needs two
            // to be kept; clear also brings the moved-from vector back to a known empty state.
            if (piece.size() >= 2) kept.push_back(std::move(piece));
            piece.clear();
        }
        // The run that reaches the stroke's end has no erased sample after it to close it.
        if (piece.size() >= 2) kept.push_back(std::move(piece));
    }
    if (!changed) return false;
    if (kept.empty()) {
        // No stroke has been written yet, so page and index still name the same comment.
        if (auto deleted = delete_comment(document, page, index); !deleted) {
            return std::unexpected(deleted.error());
        }
        return true;
    }
    const double margin = stroke_margin(resolved_entries(document, annot));
    // kept holds at least one stroke of two or more points here, so the bounds exist.
    auto box = *stroke_bounds(kept);
    box = {box[0] - margin, box[1] - margin, box[2] + margin, box[3] + margin};
    if (auto written = write_ink_strokes(document, ids->annot, kept, box, context); !written) {
        return std::unexpected(written.error());
    }
    if (auto drawn = regenerate_comment_appearance(document, ids->annot); !drawn) {
        return std::unexpected(drawn.error());
    }
    return true;
}

}  // namespace ts::annot
