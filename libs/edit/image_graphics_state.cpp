/*
 * Follows content operators one at a time to keep the matrix and the clip in force at each point.
 * image_state_in makes the starting state; apply_image_graphics_op must then receive the operators
 * in content order, since each result builds on the ones before. A call classifies the operator,
 * checks its coordinates and the size limits, and only then changes the state, so a failed call
 * leaves it as it was. Path points are stored already mapped by the current matrix, and a later
 * "cm" doesn't move them.
 */
#include "edit/image_graphics_state.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>

#include "content/operands.hpp"

namespace ts::edit {
namespace {

// The operators the state follows; all others leave it as it is.
enum class TrackedOp : std::uint8_t {
    // Must stay the zero value: the table below starts zero-filled, and a byte not set there has
    // to read as untracked.
    None,
    Save,
    Restore,
    Concat,
    MoveTo,
    LineTo,
    CurveTo,
    CurveFromCurrent,  // "v"
    CurveToEnd,        // "y"
    Rectangle,
    ClosePath,
    Clip,
    ClipEvenOdd,
    // Painting operators and "n" alike: for this state, each just ends the path and applies a
    // pending clip.
    PathEnd,
};

// The one-byte operators by their byte: one look instead of a string
// compare per operator, as every operation of a page passes here.
constexpr std::array<TrackedOp, 256> kOneByteOps = [] {
    std::array<TrackedOp, 256> ops{};
    const auto set = [&](char byte, TrackedOp op) { ops[static_cast<unsigned char>(byte)] = op; };
    set('q', TrackedOp::Save);
    set('Q', TrackedOp::Restore);
    set('m', TrackedOp::MoveTo);
    set('l', TrackedOp::LineTo);
    set('c', TrackedOp::CurveTo);
    set('v', TrackedOp::CurveFromCurrent);
    set('y', TrackedOp::CurveToEnd);
    set('h', TrackedOp::ClosePath);
    set('W', TrackedOp::Clip);
    for (const char byte : std::string_view("BFSbfns")) set(byte, TrackedOp::PathEnd);
    return ops;
}();

TrackedOp tracked_op(std::string_view op) {
    // The cast matters because char may be signed, and a byte above 127 would then be a negative
    // index.
    if (op.size() == 1) return kOneByteOps[static_cast<unsigned char>(op[0])];
    if (op.size() != 2) return TrackedOp::None;
    if (op == "cm") return TrackedOp::Concat;
    if (op == "re") return TrackedOp::Rectangle;
    if (op == "W*") return TrackedOp::ClipEvenOdd;
    if (op == "B*" || op == "b*" || op == "f*") return TrackedOp::PathEnd;
    return TrackedOp::None;
}

bool takes_coordinates(TrackedOp op) {
    switch (op) {
        case TrackedOp::Concat:
        case TrackedOp::MoveTo:
        case TrackedOp::LineTo:
        case TrackedOp::CurveTo:
        case TrackedOp::CurveFromCurrent:
        case TrackedOp::CurveToEnd:
        case TrackedOp::Rectangle:
            return true;
        default:
            return false;
    }
}

// The numbers an operator's coordinates come from: the trailing run of
// numeric operands, its last six at most, in order. The operands are read
// once, for the check and for the values.
struct TrailingNumbers {
    std::array<double, 6> values;  // only the first `count` are set
    std::size_t count = 0;

    // Has to be true for from_end before at() is called, or count - from_end wraps below zero.
    // With six numbers held, at(4, 0) is the third.
    bool has(std::size_t n) const { return count >= n; }
    // The n-th of the last `from_end` numbers.
    double at(std::size_t from_end, std::size_t n) const { return values[count - from_end + n]; }
};

bool valid_coordinate(double v) {
    // Also false for a NaN or an infinity.
    return std::fabs(v) <= kMaxImageCoordinate;
}

// False when a numeric operand is not a valid coordinate.
bool read_coordinates(std::span<const cos::Object> operands, TrailingNumbers& out) {
    constexpr std::size_t kKept = std::tuple_size_v<decltype(TrailingNumbers::values)>;
    const std::size_t first_kept = operands.size() > kKept ? operands.size() - kKept : 0;
    // Operands too far forward to be used are still checked, so one out-of-range number among them
    // fails the operator. Non-numbers here are skipped.
    for (const cos::Object& operand : operands.first(first_kept)) {
        const std::optional<double> v = content::operand_number(operand);
        if (v && !valid_coordinate(*v)) return false;
    }
    std::size_t count = 0;
    for (const cos::Object& operand : operands.subspan(first_kept)) {
        const std::optional<double> v = content::operand_number(operand);
        if (!v) {
            // A non-number breaks the run: the operands 1 2 /X 3 4 leave a count of 2, with 3 and
            // 4 kept. At most six operands get here, so the count can't pass the array's end.
            count = 0;
            continue;
        }
        if (!valid_coordinate(*v)) return false;
        out.values[count++] = *v;
    }
    out.count = count;
    return true;
}

PathPoint map(const cos::Matrix& m, double x, double y) {
    return {m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f};
}

// The last 2n numbers as n points, when there are that many.
template <std::size_t N>
std::optional<std::array<PathPoint, N>> trailing_points(const TrailingNumbers& numbers,
                                                        const cos::Matrix& ctm) {
    // Extra leading numbers are ignored: "c" after 9 10 20 30 40 50 60 uses (10, 20), (30, 40) and
    // (50, 60). With too few numbers, the operator adds no segment.
    if (!numbers.has(2 * N)) return std::nullopt;
    std::array<PathPoint, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = map(ctm, numbers.at(2 * N, 2 * i), numbers.at(2 * N, 2 * i + 1));
    return out;
}

std::optional<PathPoint> current_point(const Path& path) {
    if (path.empty()) return std::nullopt;
    return std::visit(
        [](const auto& s) -> std::optional<PathPoint> {
            if constexpr (requires { s.to; }) return s.to;
            return std::nullopt;
        },
        path.back());
}

// In PDF a clip takes effect after the operator that ends the path, so "10 10 50 50 re W n"
// changes the clip at "n", not at "W". The pending mark and the path are cleared in either case,
// or they would run on into the next path.
void end_path(ImageGraphicsState& state) {
    if (state.pending_clip != PendingClip::None) {
        const std::optional<cos::Rect> box = path_bounds(state.path);
        const std::optional<cos::Rect> clipped =
            box ? intersect_boxes(*box, state.clip_box) : std::nullopt;
        state.clip_box = clipped.value_or(cos::Rect{});
        // A copy of its own size, so that the working path keeps its room.
        state.clip_paths = state.clip_paths.with(ClipPath{
            std::make_shared<const Path>(state.path), state.pending_clip == PendingClip::EvenOdd});
    }
    state.pending_clip = PendingClip::None;
    state.path.clear();
}

// What a tracked operator does to the state, its coordinates already read.
void follow(ImageGraphicsState& state, TrackedOp tracked, const TrailingNumbers& numbers) {
    switch (tracked) {
        case TrackedOp::None:
            break;
        case TrackedOp::Save:
            // The path and the pending clip are not saved, as PDF keeps the current path outside
            // the graphics state.
            state.saved.push_back({state.clip_paths, state.ctm, state.clip_box});
            break;
        case TrackedOp::Restore:
            // A "Q" without a matching "q" is ignored. The clip list is moved out before pop_back
            // destroys the entry that top refers to.
            if (!state.saved.empty()) {
                SavedImageState& top = state.saved.back();
                state.clip_paths = std::move(top.clip_paths);
                state.ctm = top.ctm;
                state.clip_box = top.clip_box;
                state.saved.pop_back();
            }
            break;
        case TrackedOp::Concat:
            // The operand matrix comes first in the product, so it applies before the matrix
            // already in force; the order can't be swapped. Six numbers fill the whole array, so
            // v[0] to v[5] are all set.
            if (numbers.has(6)) {
                const auto& v = numbers.values;
                state.ctm =
                    content::multiply_matrix({v[0], v[1], v[2], v[3], v[4], v[5]}, state.ctm);
            }
            break;
        case TrackedOp::MoveTo:
            if (auto p = trailing_points<1>(numbers, state.ctm))
                state.path.push_back(MoveTo{(*p)[0]});
            break;
        case TrackedOp::LineTo:
            if (auto p = trailing_points<1>(numbers, state.ctm))
                state.path.push_back(LineTo{(*p)[0]});
            break;
        case TrackedOp::CurveTo:
            if (auto p = trailing_points<3>(numbers, state.ctm))
                state.path.push_back(CubicTo{(*p)[0], (*p)[1], (*p)[2]});
            break;
        case TrackedOp::CurveFromCurrent: {
            auto p = trailing_points<2>(numbers, state.ctm);
            // This point was mapped when it was stored and must not go through the matrix again.
            // Without one, the curve is dropped.
            const std::optional<PathPoint> current = current_point(state.path);
            if (p && current) state.path.push_back(CubicTo{*current, (*p)[0], (*p)[1]});
            break;
        }
        case TrackedOp::CurveToEnd:
            if (auto p = trailing_points<2>(numbers, state.ctm))
                state.path.push_back(CubicTo{(*p)[0], (*p)[1], (*p)[1]});
            break;
        case TrackedOp::Rectangle:
            if (numbers.has(4)) {
                const double x = numbers.at(4, 0), y = numbers.at(4, 1);
                const double width = numbers.at(4, 2), height = numbers.at(4, 3);
                const cos::Matrix& m = state.ctm;
                // Each corner is mapped on its own, so the shape stays right under rotation or
                // skew. Under the identity, 10 20 30 40 gives (10, 20), (40, 20), (40, 60) and
                // (10, 60).
                state.path.push_back(MoveTo{map(m, x, y)});
                state.path.push_back(LineTo{map(m, x + width, y)});
                state.path.push_back(LineTo{map(m, x + width, y + height)});
                state.path.push_back(LineTo{map(m, x, y + height)});
                state.path.push_back(ClosePath{});
            }
            break;
        case TrackedOp::ClosePath:
            state.path.push_back(ClosePath{});
            break;
        case TrackedOp::Clip:
            state.pending_clip = PendingClip::Nonzero;
            break;
        case TrackedOp::ClipEvenOdd:
            state.pending_clip = PendingClip::EvenOdd;
            break;
        case TrackedOp::PathEnd:
            end_path(state);
            break;
    }
}

}  // namespace

ImageGraphicsState image_state_in(const cos::Rect& visible_box) {
    ImageGraphicsState state;
    // Later clips are intersected with this box, so no clip can reach outside it.
    state.clip_box = visible_box;
    return state;
}

EditResult<void> apply_image_graphics_op(ImageGraphicsState& state, std::string_view op,
                                         std::span<const cos::Object> operands) {
    const TrackedOp tracked = tracked_op(op);
    TrailingNumbers numbers;
    if (takes_coordinates(tracked) && !read_coordinates(operands, numbers)) {
        return edit_failure("the image path contains invalid coordinates");
    }
    // Measured before the operator acts, so a list can end one over its limit, and a path up to
    // five over through a rectangle. The next call then fails, whatever its operator.
    if (state.path.size() > kMaxImagePathSegments || state.saved.size() > kMaxImageSavedStates ||
        state.clip_paths.size() > kMaxImageClips) {
        return edit_failure("the image clip or graphics state exceeds its complexity budget");
    }
    follow(state, tracked, numbers);
    return {};
}

}  // namespace ts::edit
