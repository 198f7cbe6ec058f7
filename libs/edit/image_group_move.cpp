/*
 * Moves a set of placed images by one page displacement, by turning it into new matrices for the
 * operations around them. move_parsed_images first computes the moves, keyed by operation index,
 * then lets two passes claim entries: clipped groups, then wrappers. What is left gets a new "q",
 * "cm" and "Q". A claimed entry leaves the map, which keeps an image from being moved twice. The
 * three maps are merged into one set of replacements, and the document is written once the edits
 * have been built from it.
 */
#include "edit/image_group_move.hpp"

#include <cmath>
#include <string_view>

#include "content/operands.hpp"
#include "edit/image_group.hpp"
#include "edit/page_images.hpp"
#include "edit/text_group_move.hpp"
#include "edit/geometry_limits.hpp"

namespace ts::edit {
namespace {

double determinant(const cos::Matrix& m) { return m.a * m.d - m.b * m.c; }

// The finite test catches products that overflowed. An image scaled by 1e-13 both ways has a
// determinant of 1e-26 and counts as having no area.
bool invertible(const cos::Matrix& m) {
    const double det = determinant(m);
    return std::isfinite(det) && std::abs(det) >= kMinDeterminant;
}

// Bounds the six numbers of a matrix before they go into a "cm". It says nothing about the
// determinant: a singular matrix can pass.
bool sound(const cos::Matrix& m) {
    for (double v : {m.a, m.b, m.c, m.d, m.e, m.f}) {
        if (!std::isfinite(v) || std::abs(v) > kMatrixLimit) return false;
    }
    return true;
}

// Divides by the determinant without testing it, so invertible has to hold first.
cos::Matrix inverse(const cos::Matrix& m) {
    const double det = determinant(m);
    const double a = m.d / det, b = -m.b / det, c = -m.c / det, d = m.a / det;
    return {a, b, c, d, -(m.e * a + m.f * c), -(m.e * b + m.f * d)};
}

content::Operation cm_operation(const cos::Matrix& m) {
    std::vector<cos::Object> operands;
    operands.reserve(6);
    for (double v : {m.a, m.b, m.c, m.d, m.e, m.f}) operands.push_back(cos::Object::real(v));
    return content::new_operation("cm", std::move(operands));
}

auto too_large() { return edit_failure("the image move is too large"); }

// "q", any "cm"s, "re", "W"/"W*", "n", "cm" before the image at k and "Q"
// after it.
bool clipped_group_at(std::span<const content::Operation> ops, std::size_t k) {
    // The shortest match is "q re W n cm Do Q", which puts the image at 5.
    if (k < 5 || k + 1 >= ops.size()) return false;
    if (ops[k - 1].op != "cm" || ops[k - 2].op != "n" ||
        (ops[k - 3].op != "W" && ops[k - 3].op != "W*") || ops[k - 4].op != "re" ||
        ops[k + 1].op != "Q") {
        return false;
    }
    // k - 5 is either the "q" itself or the last "cm" after it. move_parsed_images relies on this
    // when it looks there for a "cm" to update.
    std::size_t i = k - 5;
    while (i > 0 && ops[i].op == "cm") --i;
    return ops[i].op == "q";
}

// A group change wins over a wrapper change at the same operation, and
// either over a move there.
std::map<std::size_t, std::vector<content::Operation>> group_image_replacements(
    std::span<const content::Operation> operations,
    const std::map<std::size_t, GroupCmChange>& group_changes,
    const std::map<std::size_t, cos::Matrix>& wrapper_changes,
    const std::map<std::size_t, ImageMove>& moves) {
    // emplace leaves an existing key alone, so the order of the three loops below is what sets the
    // precedence.
    std::map<std::size_t, std::vector<content::Operation>> replacements;
    const auto here = [&](std::size_t i) {
        content::Operation operation = operations[i];
        operation.start = operation.end = 0;
        return operation;
    };
    for (const auto& [i, change] : group_changes) {
        if (i >= operations.size()) continue;
        if (change.insert) {
            // A replacement takes the place of the operation at i, so an insertion has to put that
            // operation back after the new "cm".
            replacements.emplace(i, std::vector{cm_operation(change.matrix), here(i)});
        } else {
            replacements.emplace(i, std::vector{cm_operation(change.matrix)});
        }
    }
    for (const auto& [i, matrix] : wrapper_changes) {
        if (i < operations.size()) replacements.emplace(i, std::vector{cm_operation(matrix)});
    }
    for (const auto& [i, move] : moves) {
        if (i >= operations.size()) continue;
        replacements.emplace(
            i, std::vector{content::new_operation("q", {}), cm_operation(move.local_move), here(i),
                           content::new_operation("Q", {})});
    }
    return replacements;
}

}  // namespace

// Takes changes that were worked out beforehand and needs no document. An image covered by a group
// or wrapper change must not be in moves as well: the entries sit at different indexes, so both
// would apply.
EditResult<std::vector<cos::Bytes>> write_group_image_moves(
    const PageContent& content, std::span<const content::Operation> operations,
    const std::map<std::size_t, GroupCmChange>& group_changes,
    const std::map<std::size_t, cos::Matrix>& wrapper_changes,
    const std::map<std::size_t, ImageMove>& moves) {
    return replace_operations(
        content, operations,
        group_image_replacements(operations, group_changes, wrapper_changes, moves));
}

EditResult<void> move_images_in_group(cos::Document& document, std::uint64_t page,
                                      std::span<const std::uint64_t> images, double dx, double dy) {
    if (images.empty()) return {};
    auto parsed = parse_page(document, page);
    if (!parsed) return std::unexpected(parsed.error());
    auto placements =
        find_page_images(document, parsed->entry.dict, parsed->joined, parsed->operations);
    if (!placements) return std::unexpected(placements.error());
    auto moved =
        move_parsed_images(document, page, {parsed->parts, parsed->joined, parsed->operations},
                           *placements, images, dx, dy);
    if (!moved) return std::unexpected(moved.error());
    return {};
}

EditResult<std::vector<content::ContentEdit>> move_parsed_images(
    cos::Document& document, std::uint64_t page, const ReadContent& read,
    std::span<const ImagePlacement> placements, std::span<const std::uint64_t> images, double dx,
    double dy) {
    if (images.empty()) return std::vector<content::ContentEdit>{};
    std::map<std::size_t, ImageMove> moves;
    for (const std::uint64_t index : images) {
        if (index >= placements.size()) return edit_failure("a selected image no longer exists");
        const ImagePlacement& placement = placements[index];
        const cos::Matrix& m = placement.ctm;
        if (!invertible(m)) return edit_failure("a selected image has no area");
        const double det = determinant(m);
        // Solves for the shift that the image's matrix turns into dx, dy; the matrix's own
        // translation plays no part. At 10 0 0 10 5 5 a move by 10, -5 becomes 1, -0.5.
        const double px = (m.d * dx - m.c * dy) / det;
        const double py = (m.a * dy - m.b * dx) / det;
        // A tiny image makes a move huge in its own space: at a scale of 1e-5, a move by 1e8
        // becomes 1e13.
        if (!std::isfinite(px) || !std::isfinite(py) || std::abs(px) > kMatrixLimit ||
            std::abs(py) > kMatrixLimit) {
            return too_large();
        }
        // Keyed by operation, so an image selected twice still moves once.
        moves.insert_or_assign(placement.operation_index,
                               ImageMove{{1, 0, 0, 1, px, py}, m, {1, 0, 0, 1, dx, dy}});
    }
    const std::span<const content::Operation> ops = read.operations;
    bool in_text = false;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const std::string_view op = ops[i].op;
        if (op == "BT") in_text = true;
        if (in_text && moves.contains(i)) {
            return edit_failure("an image inside a text object cannot be moved in a group");
        }
        if (op == "ET") in_text = false;
    }

    std::map<std::size_t, GroupCmChange> group_changes;
    for (auto it = moves.begin(); it != moves.end();) {
        const std::size_t k = it->first;
        // Empty both when the pattern does not match and when the "cm" gives no matrix; the entry
        // then stays for the passes below.
        const auto inner = clipped_group_at(ops, k)
                               ? content::trailing_operands_matrix(ops[k - 1].operands)
                               : std::nullopt;
        if (!inner) {
            ++it;
            continue;
        }
        if (!invertible(*inner)) return too_large();
        // The image's matrix is the inner "cm" times whatever was in force at the "re", so taking
        // the inner one off the front leaves the matrix at the clip.
        const cos::Matrix at_rect = content::multiply_matrix(inverse(*inner), it->second.ctm);
        if (!invertible(at_rect)) return too_large();
        // The page displacement expressed in the space of the "re". Placed ahead of the clip, it
        // shifts the clip and the image together.
        const cos::Matrix t = content::multiply_matrix(
            content::multiply_matrix(at_rect, it->second.displacement), inverse(at_rect));
        if (!sound(t)) return too_large();
        const auto outer = ops[k - 5].op == "cm"
                               ? content::trailing_operands_matrix(ops[k - 5].operands)
                               : std::nullopt;
        // Joining keeps repeated moves from piling up "cm"s: 1 0 0 1 10 -5 moved again by 10, -5
        // becomes 1 0 0 1 20 -10. If the product leaves the limits, a separate "cm" goes in before
        // the "re" instead.
        const cos::Matrix joined = outer ? content::multiply_matrix(t, *outer) : cos::Matrix{};
        if (outer && sound(joined)) {
            group_changes.insert_or_assign(k - 5, GroupCmChange{joined, false});
        } else {
            group_changes.insert_or_assign(k - 4, GroupCmChange{t, true});
        }
        it = moves.erase(it);
    }

    std::map<std::size_t, cos::Matrix> wrapper_changes;
    for (auto it = moves.begin(); it != moves.end();) {
        const auto wrapper = find_wrapper_cm(ops, it->first, it->first);
        if (!wrapper) {
            ++it;
            continue;
        }
        // The local shift goes in front of the wrapper's matrix. With 1, -0.5 and 10 0 0 10 5 5
        // the new translation is 10 + 5 = 15 and -5 + 5 = 0.
        const cos::Matrix moved = content::multiply_matrix(it->second.local_move, wrapper->matrix);
        if (!sound(moved)) return too_large();
        wrapper_changes.insert_or_assign(wrapper->index, moved);
        it = moves.erase(it);
    }
    for (const auto& [index, move] : moves) {
        if (index >= ops.size() || ops[index].op != "Do") {
            return edit_failure("a selected image operation is missing");
        }
    }
    // Built before the document is touched, so a failure here leaves the page as it was.
    auto edits = replacement_edits(
        read.joined, ops, group_image_replacements(ops, group_changes, wrapper_changes, moves));
    if (!edits) return std::unexpected(edits.error());
    const std::vector<cos::Bytes> buffers = content::splice_content_streams(read.joined, *edits);
    cos::Object contents = write_page_contents(document, read.parts, buffers);
    if (auto stored = store_page_contents(document, page, std::move(contents)); !stored) {
        return std::unexpected(stored.error());
    }
    return std::move(*edits);
}

}  // namespace ts::edit
