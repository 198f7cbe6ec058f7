/*
 * Works out which run of operations stands for one image, so that an edit can wrap, rewrite or
 * clip that run. One pass over the page tracks the matrix, the clip and the open "q" levels; the
 * first level to close that holds the wanted image, paints nothing else and began unclipped
 * becomes the group. The two lookups then test for fixed operation patterns around or inside such
 * a range, so they need indexes into the same operation list. The turn matrix stands apart and is
 * computed from a box.
 */
#include "edit/image_group.hpp"

#include <cmath>
#include <string_view>
#include <vector>

#include "content/operands.hpp"

namespace ts::edit {
namespace {

bool is_path_end(std::string_view op) {
    return op == "B" || op == "F" || op == "S" || op == "b" || op == "f" || op == "n" ||
           op == "s" || op == "B*" || op == "b*" || op == "f*";
}
bool is_path_building(std::string_view op) {
    return op == "re" || op == "m" || op == "l" || op == "c" || op == "v" || op == "y";
}
// "n" is absent because it ends a path without marking the page: a group that sets up a clip with
// it can still count as holding just the image.
bool is_painting(std::string_view op) {
    return op == "B" || op == "F" || op == "S" || op == "b" || op == "f" || op == "s" ||
           op == "B*" || op == "b*" || op == "f*" || op == "BI" || op == "Do" || op == "Tj" ||
           op == "TJ" || op == "sh" || op == "'" || op == "\"";
}

// The matrix, clip and path flags are those in force at the "q", while the two holds flags fill up
// until the matching "Q".
struct OpenGroup {
    std::size_t start = 0;
    cos::Matrix ctm;
    bool clipped = false;
    bool path_open = false;
    bool holds_image = false;
    bool holds_other = false;
};

}  // namespace

EditResult<ImageGroup> find_image_group(std::span<const content::Operation> operations,
                                        std::size_t image) {
    cos::Matrix ctm;
    bool clipped = false;
    bool pending_clip = false;
    bool path_open = false;
    bool in_text = false;
    std::vector<OpenGroup> open;
    std::optional<ImageGroup> group;
    std::optional<cos::Matrix> at_image;
    bool clipped_at_image = false;
    for (std::size_t i = 0; i < operations.size(); ++i) {
        const std::string_view op = operations[i].op;
        if (op == "q") {
            if (open.size() >= kMaxImageGroups)
                return edit_failure("the image graphics state is too deeply nested to transform");
            open.push_back({i, ctm, clipped, path_open});
        } else if (op == "Q") {
            if (open.empty()) continue;
            const OpenGroup closed = open.back();
            open.pop_back();
            ctm = closed.ctm;
            clipped = closed.clipped;
            // Levels close from the inside out, so the first match is the innermost one. In "q re
            // W n q Do Q Q" the inner level began clipped and is passed over; the outer one
            // becomes the group, from 0 to 7.
            if (!group && closed.holds_image && !closed.holds_other && !closed.clipped &&
                !closed.path_open)
                group = ImageGroup{ImageGroupKind::Group, closed.start, i, closed.ctm};
        } else if (op == "cm") {
            if (auto m = content::trailing_operands_matrix(operations[i].operands))
                ctm = content::multiply_matrix(*m, ctm);
        } else if (op == "W" || op == "W*") {
            pending_clip = true;
        } else if (is_path_building(op)) {
            path_open = true;
        } else if (op == "BT") {
            in_text = true;
        } else if (op == "ET") {
            in_text = false;
        }
        if (is_path_end(op)) {
            // "W" merely marks the current path; the clip takes hold when the path ends, so it
            // counts from here on.
            if (pending_clip) clipped = true;
            pending_clip = false;
            path_open = false;
        }
        if (i == image) {
            if (in_text) return edit_failure("an image inside a text object cannot be transformed");
            at_image = ctm;
            clipped_at_image = clipped;
            for (OpenGroup& g : open) g.holds_image = true;
        } else if (is_painting(op)) {
            for (OpenGroup& g : open) g.holds_other = true;
        }
    }
    if (!at_image) return edit_failure("the image operation is missing");
    // With no clip in force the "Do" can be changed by itself, so this wins even where a group was
    // found.
    if (!clipped_at_image) return ImageGroup{ImageGroupKind::Alone, image, image, *at_image};
    if (group) return *group;
    return ImageGroup{ImageGroupKind::None, image, image, *at_image};
}

std::optional<WrapperCm> find_wrapper_cm(std::span<const content::Operation> operations,
                                         std::size_t start, std::size_t end) {
    // Keeps start - 2 from wrapping below zero and end + 1 inside the list.
    if (start < 2 || end + 1 >= operations.size()) return std::nullopt;
    if (operations[start - 2].op != "q" || operations[end + 1].op != "Q") return std::nullopt;
    const content::Operation& cm = operations[start - 1];
    if (cm.op != "cm" || cm.operands.size() != 6) return std::nullopt;
    const auto m = content::trailing_operands_matrix(cm.operands);
    if (!m || !std::isfinite(m->a) || !std::isfinite(m->b) || !std::isfinite(m->c) ||
        !std::isfinite(m->d) || !std::isfinite(m->e) || !std::isfinite(m->f))
        return std::nullopt;
    return WrapperCm{start - 1, *m};
}

// For "q re W n" with the "q" at 0 this gives 1 and 3, both inclusive. A "W" with no path before
// it gives nothing.
std::optional<std::pair<std::size_t, std::size_t>> find_group_clip(
    std::span<const content::Operation> operations, std::size_t group_start) {
    std::size_t i = group_start + 1;
    const std::size_t first = i;
    while (i < operations.size() && (is_path_building(operations[i].op) || operations[i].op == "h"))
        ++i;
    if (i == first || i >= operations.size()) return std::nullopt;
    if (operations[i].op != "W" && operations[i].op != "W*") return std::nullopt;
    ++i;
    if (i >= operations.size() || operations[i].op != "n") return std::nullopt;
    return std::pair{first, i};
}

cos::Matrix image_quarter_turn_matrix(const cos::Rect& box, std::uint32_t quarter_turns,
                                      bool flip_horizontal, bool flip_vertical) {
    const double sx = flip_horizontal ? -1 : 1;
    const double sy = flip_vertical ? -1 : 1;
    cos::Matrix m;
    switch (quarter_turns % 4) {
        case 0:
            m = {sx, 0, 0, sy, 0, 0};
            break;
        case 1:
            m = {0, -sy, sx, 0, 0, 0};
            break;
        case 2:
            m = {-sx, 0, 0, -sy, 0, 0};
            break;
        default:
            m = {0, sy, -sx, 0, 0, 0};
            break;
    }
    const double cx = (box.x0 + box.x1) / 2;
    const double cy = (box.y0 + box.y1) / 2;
    // Chooses the translation that leaves the centre in place. For the box 0 0 10 20 and one turn,
    // the centre is 5, 10 and the translation -5, 15, so the corner 0, 0 lands on -5, 15 and 10,
    // 20 on 15, 5.
    m.e = cx - (m.a * cx + m.c * cy);
    m.f = cy - (m.b * cx + m.d * cy);
    return m;
}

}  // namespace ts::edit
