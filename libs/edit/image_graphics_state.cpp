#include "edit/image_graphics_state.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "content/operands.hpp"
#include "edit/operand_geometry.hpp"

namespace ts::edit {
namespace {

// The operators the state follows; all others leave it as it is.
enum class TrackedOp : std::uint8_t {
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

bool coordinates_valid(std::span<const cos::Object> operands) {
    for (const cos::Object& operand : operands) {
        const std::optional<double> v = content::operand_number(operand);
        if (v && (!std::isfinite(*v) || std::fabs(*v) > kMaxImageCoordinate)) return false;
    }
    return true;
}

PathPoint map(const cos::Matrix& m, double x, double y) {
    return {m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f};
}

// The last 2n operands as n points, when they are all numbers.
template <std::size_t N>
std::optional<std::array<PathPoint, N>> trailing_points(std::span<const cos::Object> operands,
                                                        const cos::Matrix& ctm) {
    if (operands.size() < 2 * N) return std::nullopt;
    const std::size_t first = operands.size() - 2 * N;
    std::array<PathPoint, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        const auto x = content::operand_number(operands[first + 2 * i]);
        const auto y = content::operand_number(operands[first + 2 * i + 1]);
        if (!x || !y) return std::nullopt;
        out[i] = map(ctm, *x, *y);
    }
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

// Kept out of apply_image_graphics_op, which most operations leave at
// once: its work does not weigh on their way through.
[[gnu::noinline]] void follow(ImageGraphicsState& state, TrackedOp tracked,
                              std::span<const cos::Object> operands) {
    switch (tracked) {
        case TrackedOp::None:
            break;
        case TrackedOp::Save:
            state.saved.push_back({state.clip_paths, state.ctm, state.clip_box});
            break;
        case TrackedOp::Restore:
            if (!state.saved.empty()) {
                SavedImageState& top = state.saved.back();
                state.clip_paths = std::move(top.clip_paths);
                state.ctm = top.ctm;
                state.clip_box = top.clip_box;
                state.saved.pop_back();
            }
            break;
        case TrackedOp::Concat:
            if (auto m = content::trailing_operands_matrix(operands))
                state.ctm = content::multiply_matrix(*m, state.ctm);
            break;
        case TrackedOp::MoveTo:
            if (auto p = trailing_points<1>(operands, state.ctm))
                state.path.push_back(MoveTo{(*p)[0]});
            break;
        case TrackedOp::LineTo:
            if (auto p = trailing_points<1>(operands, state.ctm))
                state.path.push_back(LineTo{(*p)[0]});
            break;
        case TrackedOp::CurveTo:
            if (auto p = trailing_points<3>(operands, state.ctm))
                state.path.push_back(CubicTo{(*p)[0], (*p)[1], (*p)[2]});
            break;
        case TrackedOp::CurveFromCurrent: {
            auto p = trailing_points<2>(operands, state.ctm);
            const std::optional<PathPoint> current = current_point(state.path);
            if (p && current) state.path.push_back(CubicTo{*current, (*p)[0], (*p)[1]});
            break;
        }
        case TrackedOp::CurveToEnd:
            if (auto p = trailing_points<2>(operands, state.ctm))
                state.path.push_back(CubicTo{(*p)[0], (*p)[1], (*p)[1]});
            break;
        case TrackedOp::Rectangle:
            if (auto r = re_operands_rect(operands)) {
                const cos::Matrix& m = state.ctm;
                state.path.push_back(MoveTo{map(m, r->x, r->y)});
                state.path.push_back(LineTo{map(m, r->x + r->width, r->y)});
                state.path.push_back(LineTo{map(m, r->x + r->width, r->y + r->height)});
                state.path.push_back(LineTo{map(m, r->x, r->y + r->height)});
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
    state.clip_box = visible_box;
    return state;
}

EditResult<void> apply_image_graphics_op(ImageGraphicsState& state, std::string_view op,
                                         std::span<const cos::Object> operands) {
    const TrackedOp tracked = tracked_op(op);
    if (takes_coordinates(tracked) && !coordinates_valid(operands)) {
        return edit_failure("the image path contains invalid coordinates");
    }
    if (state.path.size() > kMaxImagePathSegments || state.saved.size() > kMaxImageSavedStates ||
        state.clip_paths.size() > kMaxImageClips) {
        return edit_failure("the image clip or graphics state exceeds its complexity budget");
    }
    if (tracked != TrackedOp::None) follow(state, tracked, operands);
    return {};
}

}  // namespace ts::edit
