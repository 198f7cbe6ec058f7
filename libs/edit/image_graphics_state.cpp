#include "edit/image_graphics_state.hpp"

#include <cmath>
#include <string_view>

#include "content/operands.hpp"
#include "edit/operand_geometry.hpp"

namespace ts::edit {
namespace {

bool is_coordinate_operator(std::string_view op) {
    return op == "c" || op == "l" || op == "m" || op == "v" || op == "y" || op == "re" ||
           op == "cm";
}

bool is_path_end(std::string_view op) {
    return op == "B" || op == "F" || op == "S" || op == "b" || op == "f" || op == "n" ||
           op == "s" || op == "B*" || op == "b*" || op == "f*";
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

}  // namespace

ImageGraphicsState image_state_in(const cos::Rect& visible_box) {
    ImageGraphicsState state;
    state.clip_box = visible_box;
    return state;
}

EditResult<void> apply_image_graphics_op(ImageGraphicsState& state, std::string_view op,
                                         std::span<const cos::Object> operands) {
    if (is_coordinate_operator(op) && !coordinates_valid(operands)) {
        return edit_failure("the image path contains invalid coordinates");
    }
    if (state.path.size() > kMaxImagePathSegments || state.saved.size() > kMaxImageSavedStates ||
        state.clip_paths.size() > kMaxImageClips) {
        return edit_failure("the image clip or graphics state exceeds its complexity budget");
    }
    // Most operators change nothing here: one look at the first byte passes
    // them by.
    static constexpr std::string_view kTracked = "qQcmlvyrehWBFSbfns";
    if (op.empty() || op.size() > 2 || kTracked.find(op.front()) == std::string_view::npos)
        return {};
    if (op == "q") {
        state.saved.push_back({state.clip_paths, state.ctm, state.clip_box});
    } else if (op == "Q") {
        if (!state.saved.empty()) {
            SavedImageState& top = state.saved.back();
            state.clip_paths = std::move(top.clip_paths);
            state.ctm = top.ctm;
            state.clip_box = top.clip_box;
            state.saved.pop_back();
        }
    } else if (op == "cm") {
        if (auto m = content::trailing_operands_matrix(operands))
            state.ctm = content::multiply_matrix(*m, state.ctm);
    } else if (op == "m" || op == "l") {
        if (auto p = trailing_points<1>(operands, state.ctm)) {
            if (op == "m")
                state.path.push_back(MoveTo{(*p)[0]});
            else
                state.path.push_back(LineTo{(*p)[0]});
        }
    } else if (op == "c") {
        if (auto p = trailing_points<3>(operands, state.ctm))
            state.path.push_back(CubicTo{(*p)[0], (*p)[1], (*p)[2]});
    } else if (op == "v") {
        auto p = trailing_points<2>(operands, state.ctm);
        const std::optional<PathPoint> current = current_point(state.path);
        if (p && current) state.path.push_back(CubicTo{*current, (*p)[0], (*p)[1]});
    } else if (op == "y") {
        if (auto p = trailing_points<2>(operands, state.ctm))
            state.path.push_back(CubicTo{(*p)[0], (*p)[1], (*p)[1]});
    } else if (op == "re") {
        if (auto r = re_operands_rect(operands)) {
            const cos::Matrix& m = state.ctm;
            state.path.push_back(MoveTo{map(m, r->x, r->y)});
            state.path.push_back(LineTo{map(m, r->x + r->width, r->y)});
            state.path.push_back(LineTo{map(m, r->x + r->width, r->y + r->height)});
            state.path.push_back(LineTo{map(m, r->x, r->y + r->height)});
            state.path.push_back(ClosePath{});
        }
    } else if (op == "h") {
        state.path.push_back(ClosePath{});
    } else if (op == "W") {
        state.pending_clip = PendingClip::Nonzero;
    } else if (op == "W*") {
        state.pending_clip = PendingClip::EvenOdd;
    } else if (is_path_end(op)) {
        end_path(state);
    }
    return {};
}

}  // namespace ts::edit
