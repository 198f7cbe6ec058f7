/*
 * Prepares a block of replacement text operations for its place in the content stream, so that the
 * content after it finds the state it expects. shares_text_object decides between two places: at
 * the anchor's BT, or at its first operation when text that stays comes earlier in the same text
 * object. text_block_ctm and close_text_block both ask it, so they must be given the same
 * arguments for transform and position to agree.
 */
#include "edit/text_block.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>

#include "edit/operand_geometry.hpp"
#include "edit/styled_measure.hpp"
#include "edit/text_shows.hpp"

namespace ts::edit {

content::Operation text_op(std::string_view name, std::vector<cos::Object> operands) {
    return content::new_operation(name, std::move(operands));
}

std::vector<cos::Object> matrix_operands(const cos::Matrix& m) {
    auto numbers = matrix_number_objects(m);
    return {std::make_move_iterator(numbers.begin()), std::make_move_iterator(numbers.end())};
}

// Takes the text matrix's x axis through the ctm and compares its unit vector with (1, 0), so
// scale doesn't matter: (12, 0) is upright, while (0, 12) and the mirrored (-12, 0) are not.
bool upright(const Paragraph& p) {
    const double x = p.text_matrix.a * p.ctm.a + p.text_matrix.b * p.ctm.c;
    const double y = p.text_matrix.a * p.ctm.b + p.text_matrix.b * p.ctm.d;
    const double h = std::hypot(x, y);
    if (!(h > 1e-9) || !std::isfinite(h)) return true;
    return std::fabs(y / h) < 0.001 && std::fabs(x / h - 1) < 0.001;
}

namespace {

// Whether text that stays stands in the anchor's text object before the
// anchor's first operation: the block then goes at that operation.
bool shares_text_object(const Paragraph& anchor, std::span<const content::Operation> operations,
                        const std::unordered_set<std::size_t>& remove) {
    const std::set<std::size_t> handled(remove.begin(), remove.end());
    const std::size_t first_op = anchor.ops.empty() ? anchor.bt_index : anchor.ops.front();
    std::size_t cursor = 0;
    // The first two tests keep the subspan within `operations` and its length from wrapping.
    return first_op > anchor.bt_index && first_op <= operations.size() &&
           next_unhandled_text_show(operations.subspan(anchor.bt_index, first_op - anchor.bt_index),
                                    cursor, handled, anchor.bt_index)
               .has_value();
}

}  // namespace

const cos::Matrix& text_block_ctm(const Paragraph& anchor,
                                  std::span<const content::Operation> operations,
                                  const std::unordered_set<std::size_t>& remove) {
    return shares_text_object(anchor, operations, remove) ? anchor.ctm : anchor.bt_ctm;
}

std::size_t close_text_block(std::vector<content::Operation>& block, const Paragraph& anchor,
                             std::span<const content::Operation> operations,
                             const std::unordered_set<std::size_t>& remove) {
    if (!shares_text_object(anchor, operations, remove)) {
        std::ranges::move(text_state_operations(anchor.bt_style), std::back_inserter(block));
        return anchor.bt_index;
    }
    const std::size_t first_op = anchor.ops.empty() ? anchor.bt_index : anchor.ops.front();
    std::ranges::move(text_state_operations(anchor.style), std::back_inserter(block));
    // The result reads ET, block, text state, BT, Tm. BT resets the text and line matrices, so Tm
    // must follow it for the remaining text; the text state outlasts a text object and can stand
    // before BT.
    block.insert(block.begin(), text_op("ET"));
    block.push_back(text_op("BT"));
    block.push_back(text_op("Tm", matrix_operands(anchor.line_matrix)));
    return first_op;
}

}  // namespace ts::edit
