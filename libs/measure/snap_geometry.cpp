// Extracting a page's snapping geometry from its content and the form
// XObjects it draws, within fixed limits however hostile the content is.
#include <cmath>
#include <set>

#include "annot/comment_model.hpp"
#include "content/content_parser.hpp"
#include "cos/geometry.hpp"
#include "cos/stream.hpp"
#include "measure/measure_page.hpp"
#include "measure/snapping.hpp"

namespace ts::measure {
namespace {


// Lines no longer than this are dropped, so they yield neither a segment nor snap points.
constexpr double kTiny = 1e-9;
// A curve piece counts as straight once both control points lie within this distance of its chord.
constexpr double kFlatness = 0.2;
// Each level halves the curve, so one curve gives at most 2^12 = 4096 pieces.
constexpr int kMaxFlattenLevel = 12;
// Parsed operations take several times the bytes of their content; this
// bounds them for the 16 MiB of content one extraction may read.
constexpr std::size_t kParseBudget = std::size_t{256} << 20;

// N × M in the PDF order: N applied first.
cos::Matrix concat(const cos::Matrix& n, const cos::Matrix& m) {
    // Applying the result equals applying n and then m. With n moving by (10, 0) and m scaling by
    // 2, the offset becomes 20 and the point (1, 0) lands on (22, 0). Swapping the arguments would
    // give (12, 0).
    return {n.a * m.a + n.b * m.c, n.a * m.b + n.b * m.d,       n.c * m.a + n.d * m.c,
            n.c * m.b + n.d * m.d, n.e * m.a + n.f * m.c + m.e, n.e * m.b + n.f * m.d + m.f};
}

Point apply(const cos::Matrix& m, double x, double y) {
    return {m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f};
}

// Geometry of the path under construction. It reaches the result only when a painting operator
// commits it; a path ended by n is thrown away, so clipping paths offer nothing to snap to.
struct Pending {
    std::vector<Segment> segments;
    std::vector<Point> endpoints;
    std::vector<Point> midpoints;
    bool truncated = false;

    std::size_t points() const { return endpoints.size() + midpoints.size(); }

    // False means that nothing was added, either because the limit is reached, which sets
    // truncated, or because the line is unusable or too short, which does not.
    bool add_segment(Point a, Point b) {
        if (segments.size() >= kSnapSegments) {
            truncated = true;
            return false;
        }
        // The negated comparison also rejects a distance that is not a number.
        if (!usable_point(a) || !usable_point(b) || !(point_distance(a, b) > kTiny)) return false;
        segments.push_back({a.x, a.y, b.x, b.y});
        return true;
    }

    void add_points(Point a, Point b, Point middle) {
        if (points() >= kSnapPoints) {
            truncated = true;
            return;
        }
        endpoints.push_back(a);
        endpoints.push_back(b);
        midpoints.push_back(middle);
    }

    // Snap points are added only for a segment that was kept. A corner shared by two lines is
    // stored once for each of them.
    void add_line(Point a, Point b) {
        if (!add_segment(a, b)) return;
        add_points(a, b, {(a.x + b.x) / 2, (a.y + b.y) / 2});
    }

    // Halves the curve until each piece is flat enough, then stores its chord. For (0,0), (0,8),
    // (8,8), (8,0) the control points lie 8 off the chord, so it splits at half = (4,6) and both
    // halves are tried again, the first one first, which keeps the segments in path order.
    void flatten(Point p0, Point p1, Point p2, Point p3, int level) {
        if (segments.size() >= kSnapSegments) {
            truncated = true;
            return;
        }
        if (level < kMaxFlattenLevel) {
            const Point f{p3.x - p0.x, p3.y - p0.y};
            const double f2 = f.x * f.x + f.y * f.y;
            const auto off_chord = [&](Point p) {
                // When the ends practically coincide, as in a closed loop, there is no chord to
                // project on and f2 would be a divisor near zero, so the distance to the start
                // point is used.
                if (f2 < 1e-18) return point_distance(p, p0);
                // Clamping measures to the chord itself and not to its endless line. On a chord
                // from x = 0 to 10, a control point at x = 12 is 2 away, so a curve that
                // overshoots its end is still split.
                const double t =
                    std::clamp(((p.x - p0.x) * f.x + (p.y - p0.y) * f.y) / f2, 0.0, 1.0);
                return point_distance(p, {p0.x + t * f.x, p0.y + t * f.y});
            };
            if (std::max(off_chord(p1), off_chord(p2)) > kFlatness) {
                const auto mid = [](Point a, Point b) {
                    return Point{(a.x + b.x) / 2, (a.y + b.y) / 2};
                };
                const Point p01 = mid(p0, p1), p12 = mid(p1, p2), p23 = mid(p2, p3);
                const Point p012 = mid(p01, p12), p123 = mid(p12, p23);
                const Point half = mid(p012, p123);
                flatten(p0, p01, p012, half, level + 1);
                flatten(half, p123, p23, p3, level + 1);
                return;
            }
        }
        // Only the segment is stored: the cuts between pieces are not corners of the drawing, and
        // the caller adds the snap points of the whole curve. At the last level the chord is taken
        // however far the curve bends.
        add_segment(p0, p3);
    }
};

// State shared by the page content and the forms nested in it, so the byte and interpretation
// limits hold for the whole extraction and not for each stream.
struct Extraction {
    const cos::Document& document;
    SnapGeometry geometry;
    std::set<cos::Reference> drawing;  // forms being drawn
    std::size_t bytes_used = 0;
    std::size_t interpretations = 0;

    // Returns 0 when the budget is used up, since the unsigned subtraction must not wrap.
    std::size_t budget_left() const {
        return bytes_used >= kSnapContentBytes ? 0 : kSnapContentBytes - bytes_used;
    }

    // Moves a painted path into the result and empties pending for the next one. The truncated
    // flag is only ever set here, not cleared.
    void commit(Pending& pending) {
        auto& g = geometry;
        g.segments.insert(g.segments.end(), pending.segments.begin(), pending.segments.end());
        g.endpoints.insert(g.endpoints.end(), pending.endpoints.begin(), pending.endpoints.end());
        g.midpoints.insert(g.midpoints.end(), pending.midpoints.begin(), pending.midpoints.end());
        g.truncated = g.truncated || pending.truncated;
        pending = {};
    }

    // These three call each other: content decodes and hands the bytes to operations, which calls
    // draw_form for each Do, which calls content again one level deeper.
    void content(const cos::Object& value, const cos::Dictionary* resources, const cos::Matrix& m,
                 std::size_t depth);
    void operations(const cos::Bytes& bytes, const cos::Dictionary* resources,
                    const cos::Matrix& m0, std::size_t depth);
    void draw_form(const cos::Object& name, const cos::Dictionary* resources,
                   const cos::Matrix& ctm, std::size_t depth);
};

void Extraction::content(const cos::Object& value, const cos::Dictionary* resources,
                         const cos::Matrix& m, std::size_t depth) {
    // The page itself has depth 0. Once anything has set truncated, no further stream is started.
    if (depth > kSnapFormDepth || interpretations >= kSnapInterpretations || geometry.truncated) {
        geometry.truncated = true;
        return;
    }
    const cos::SharedObject resolved = cos::resolve_object(document, value);
    if (const cos::Stream* stream = resolved->as_stream()) {
        if (bytes_used >= kSnapContentBytes) {
            geometry.truncated = true;
            return;
        }
        auto bytes = cos::decode_stream(*stream, budget_left());
        if (!bytes) {
            ++geometry.unreadable_streams;
            return;
        }
        operations(*bytes, resources, m, depth);
        return;
    }
    const cos::Array* array = resolved->as_array();
    if (!array) return;
    // Taken once for the whole array: bytes_used grows only in operations, so the loop subtracts
    // what it has gathered itself.
    const std::size_t budget = budget_left();
    cos::Bytes gathered;
    for (const cos::Object& element : *array) {
        const cos::SharedObject part = cos::resolve_object(document, element);
        const cos::Stream* stream = part->as_stream();
        if (!stream) continue;
        // Also keeps the subtraction below from wrapping. What was gathered so far is still
        // interpreted after the break.
        if (gathered.size() >= budget) {
            geometry.truncated = true;
            break;
        }
        auto bytes = cos::decode_stream(*stream, budget - gathered.size());
        if (!bytes) {
            ++geometry.unreadable_streams;
            continue;
        }
        gathered.insert(gathered.end(), bytes->begin(), bytes->end());
        // The parts are parsed as one content, so a path or saved state may run from one into the
        // next. The line break keeps tokens apart; without it a part ending in 1 and one starting
        // with 2 would read as 12.
        gathered.push_back('\n');
    }
    operations(gathered, resources, m, depth);
}

void Extraction::draw_form(const cos::Object& name, const cos::Dictionary* resources,
                           const cos::Matrix& ctm, std::size_t depth) {
    const cos::Name* key = name.as_name();
    if (!key || !resources) return;
    const cos::Object* xobjects_entry = cos::dict_get(*resources, "XObject");
    if (!xobjects_entry) return;
    const cos::SharedObject xobjects_object = cos::resolve_object(document, *xobjects_entry);
    const cos::Dictionary* xobjects = dictionary_of(*xobjects_object);
    const cos::Object* entry = xobjects ? cos::dict_get(*xobjects, key->bytes) : nullptr;
    if (!entry) return;
    const cos::Reference* ref = entry->as_ref();
    if (ref && drawing.contains(*ref)) return;  // a form that draws itself
    const cos::SharedObject form = cos::resolve_object(document, *entry);
    const cos::Stream* stream = form->as_stream();
    const cos::Object* subtype = stream ? cos::dict_get(stream->dict, "Subtype") : nullptr;
    // Images are XObjects as well, and only forms carry drawing operators.
    if (!subtype || !subtype->is_name("Form")) return;
    cos::Matrix f;
    if (const cos::Object* matrix = cos::dict_get(stream->dict, "Matrix")) {
        const cos::SharedObject value = cos::resolve_object(document, *matrix);
        const cos::Array* array = value->as_array();
        if (array && array->size() == 6) {
            std::array<double, 6> n{};
            bool numbers = true;
            for (std::size_t k = 0; k < 6 && numbers; ++k) {
                const auto number = (*array)[k].as_number();
                numbers = number.has_value();
                if (numbers) n[k] = *number;
            }
            // Used only when all six entries are numbers; otherwise f keeps its default.
            if (numbers) f = {n[0], n[1], n[2], n[3], n[4], n[5]};
        }
    }
    // Keeps the resolved dictionary alive while own_resources points into it, up to the end of the
    // nested call.
    cos::SharedObject own_resources_holder;
    // A form without a resource dictionary of its own looks names up in that of its caller.
    const cos::Dictionary* own_resources = resources;
    if (const cos::Object* r = cos::dict_get(stream->dict, "Resources")) {
        own_resources_holder = cos::resolve_object(document, *r);
        if (const cos::Dictionary* dict = dictionary_of(*own_resources_holder))
            own_resources = dict;
    }
    // The reference is held only while the form is being drawn: this stops direct and indirect
    // recursion, yet a form used twice in a row is drawn both times.
    if (ref) drawing.insert(*ref);
    // The form's own matrix applies first, then the one in force at the Do.
    content(*form, own_resources, concat(f, ctm), depth + 1);
    if (ref) drawing.erase(*ref);
}

// The last `count` operands as numbers, or none when there are too few or
// one of them is not a number.
template <std::size_t N>
std::optional<std::array<double, N>> numbers(const content::Operation& op) {
    if (op.operands.size() < N) return std::nullopt;
    std::array<double, N> out{};
    // Surplus operands in front are ignored: 9 1 2 m moves to (1, 2).
    const std::size_t first = op.operands.size() - N;
    for (std::size_t k = 0; k < N; ++k) {
        const auto number = op.operands[first + k].as_number();
        if (!number) return std::nullopt;
        out[k] = *number;
    }
    return out;
}

// Includes the operators that fill and stroke, because filling closes open subpaths in either
// case.
bool is_fill(std::string_view op) {
    return op == "f" || op == "F" || op == "f*" || op == "B" || op == "B*" || op == "b" ||
           op == "b*";
}

void Extraction::operations(const cos::Bytes& bytes, const cos::Dictionary* resources,
                            const cos::Matrix& m0, std::size_t depth) {
    bytes_used = std::min(kSnapContentBytes, bytes_used + bytes.size());
    ++interpretations;
    const std::size_t end[] = {bytes.size()};
    const content::ParsedContent parsed = content::parse_content(bytes, end, kParseBudget);
    // Nothing is taken from content that fails to parse, and the flag also stops the streams that
    // would follow.
    if (parsed.error) {
        geometry.truncated = true;
        return;
    }
    cos::Matrix ctm = m0;
    std::vector<cos::Matrix> saved;
    // Current and start are stored already transformed, so a later cm affects new points but does
    // not move the ones already placed.
    std::optional<Point> current;
    std::optional<Point> start;
    Pending pending;
    // Closing lines of subpaths left open. A fill bounds its area with them, while a plain stroke
    // does not draw them, so they wait here until the painting operator is known.
    std::vector<std::pair<Point, Point>> closings;

    // Remembers the closing piece of the open subpath; false when too many.
    const auto remember_closing = [&] {
        // A subpath that already ends at its start, for instance after h or re, has no closing
        // piece.
        if (current && start && point_distance(*current, *start) > kTiny) {
            if (closings.size() >= kSnapSegments) return false;
            closings.emplace_back(*current, *start);
        }
        return true;
    };
    // Counts the committed and the pending geometry together, as each Pending checks only its own
    // size.
    const auto over_limits = [&] {
        return geometry.segments.size() + pending.segments.size() > kSnapSegments - 1 ||
               geometry.endpoints.size() + geometry.midpoints.size() + pending.points() >
                   kSnapPoints - 1;
    };
    const auto stop = [&] { geometry.truncated = true; };

    for (const content::Operation& op : parsed.operations) {
        // Stopping here drops the path still under construction; paths already painted remain in
        // the result.
        if (over_limits()) return stop();
        const std::string_view name = op.op;
        if (name == "cm") {
            if (op.operands.size() != 6) continue;
            if (auto n = numbers<6>(op))
                ctm = concat({(*n)[0], (*n)[1], (*n)[2], (*n)[3], (*n)[4], (*n)[5]}, ctm);
        } else if (name == "q") {
            if (saved.size() >= kSnapSavedStates) return stop();
            saved.push_back(ctm);
        } else if (name == "Q") {
            if (saved.empty()) {
                // A Q without a matching q goes back to the matrix this content began with, so a
                // form cannot reach the saved states of its caller.
                ctm = m0;
            } else {
                ctm = saved.back();
                saved.pop_back();
            }
        } else if (name == "m") {
            auto n = numbers<2>(op);
            if (!n) continue;
            // Must run before start and current are overwritten, or the previous subpath's closing
            // line would be lost.
            if (!remember_closing()) return stop();
            start = current = apply(ctm, (*n)[0], (*n)[1]);
        } else if (name == "l") {
            auto n = numbers<2>(op);
            if (!n || !current) continue;
            const Point to = apply(ctm, (*n)[0], (*n)[1]);
            pending.add_line(*current, to);
            current = to;
        } else if (name == "re") {
            auto n = numbers<4>(op);
            if (!n) continue;
            if (!remember_closing()) return stop();
            const auto [x, y, w, h] = *n;
            // Each corner is transformed on its own, so a rotated or skewed matrix gives the right
            // parallelogram.
            const Point corners[] = {apply(ctm, x, y), apply(ctm, x + w, y),
                                     apply(ctm, x + w, y + h), apply(ctm, x, y + h)};
            for (std::size_t k = 0; k < 4; ++k) pending.add_line(corners[k], corners[(k + 1) % 4]);
            // The rectangle is closed, and a following l continues from its first corner.
            start = current = corners[0];
        } else if (name == "c" || name == "v" || name == "y") {
            const bool full = name == "c";
            std::array<double, 6> n{};
            if (full) {
                auto six = numbers<6>(op);
                if (!six) continue;
                n = *six;
            } else {
                auto four = numbers<4>(op);
                if (!four) continue;
                std::copy(four->begin(), four->end(), n.begin());
            }
            if (!current) continue;
            const Point p0 = *current;
            Point p1, p2, p3;
            if (full) {
                p1 = apply(ctm, n[0], n[1]);
                p2 = apply(ctm, n[2], n[3]);
                p3 = apply(ctm, n[4], n[5]);
            } else if (name == "v") {
                // With v the current point doubles as the first control point; with y, below, the
                // end point doubles as the second.
                p1 = p0;
                p2 = apply(ctm, n[0], n[1]);
                p3 = apply(ctm, n[2], n[3]);
            } else {
                p1 = apply(ctm, n[0], n[1]);
                p2 = p3 = apply(ctm, n[2], n[3]);
            }
            if (!usable_point(p0) || !usable_point(p1) || !usable_point(p2) || !usable_point(p3))
                continue;
            const std::size_t before = pending.segments.size();
            pending.flatten(p0, p1, p2, p3, 0);
            if (pending.segments.size() > before) {
                // The middle is the curve's own point at half its parameter, not the middle of the
                // chord. For the control points (0,0), (0,8), (8,8), (8,0) it is (4, 6), whereas
                // the chord's middle is (4, 0).
                pending.add_points(p0, p3,
                                   {(p0.x + 3 * p1.x + 3 * p2.x + p3.x) / 8,
                                    (p0.y + 3 * p1.y + 3 * p2.y + p3.y) / 8});
            }
            current = p3;
        } else if (name == "h") {
            if (current && start) {
                pending.add_line(*current, *start);
                // With current back at start, a later fill does not add the same closing line
                // again.
                current = start;
            }
        } else if (is_fill(name) || name == "s" || name == "S") {
            if (is_fill(name)) {
                // Adds the last subpath, which no m or re has ended. For 0 0 m 4 0 l 4 3 l, f
                // yields three segments including the one from (4,3) to (0,0), s yields the same
                // three, and S only two.
                if (!remember_closing()) return stop();
                for (const auto& [a, b] : closings) {
                    // Tested for each line, since a single fill can add as many lines as there
                    // were open subpaths.
                    if (over_limits()) {
                        pending.truncated = true;
                        break;
                    }
                    pending.add_line(a, b);
                }
            } else if (name == "s" && current && start) {
                pending.add_line(*current, *start);
            }
            commit(pending);
            closings.clear();
            current.reset();
            start.reset();
        } else if (name == "n") {
            // The flag is saved first because resetting pending would clear it along with the
            // path.
            geometry.truncated = geometry.truncated || pending.truncated;
            pending = {};
            closings.clear();
            current.reset();
            start.reset();
        } else if (name == "Do") {
            if (op.operands.empty()) continue;
            draw_form(op.operands.back(), resources, ctm, depth);
        }
    }
}

}  // namespace

// Only a page that cannot be found gives an error. Limits reached and undecodable streams show up
// as truncated and unreadable_streams beside whatever was extracted, and a page without /Contents
// gives empty geometry.
Measured<SnapGeometry> snap_geometry(const cos::Document& document, std::size_t page) {
    auto found = measurement_page(document, page);
    if (!found) return std::unexpected(found.error());
    // Owns the resolved resources for as long as the extraction uses the plain pointer.
    cos::SharedObject resources_holder;
    const cos::Dictionary* resources = nullptr;
    if (const cos::Object* r = cos::dict_get(found->dict, "Resources")) {
        resources_holder = cos::resolve_object(document, *r);
        resources = dictionary_of(*resources_holder);
    }
    Extraction extraction{document, {}, {}, 0, 0};
    if (const cos::Object* contents = cos::dict_get(found->dict, "Contents")) {
        extraction.content(*contents, resources, cos::Matrix{}, 0);
    }
    return std::move(extraction.geometry);
}

}  // namespace ts::measure
