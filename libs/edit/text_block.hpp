#pragma once
// Pieces shared by the blocks of operations the paragraph rewrites write in
// place of a region's text.
#include <cstddef>
#include <span>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "content/operation.hpp"
#include "cos/geometry.hpp"
#include "edit/paragraphs.hpp"

namespace ts::edit {

content::Operation text_op(std::string_view name, std::vector<cos::Object> operands = {});
std::vector<cos::Object> matrix_operands(const cos::Matrix& m);

// The paragraph's baseline runs along the page's x axis (a degenerate
// direction counts as upright).
bool upright(const Paragraph& paragraph);

// The transform in force where close_text_block puts the block: at the
// anchor's BT, or at its first operation when the block goes inside its
// text object. A "cm" inside the text object makes the two differ.
const cos::Matrix& text_block_ctm(const Paragraph& anchor,
                                  std::span<const content::Operation> operations,
                                  const std::unordered_set<std::size_t>& remove);

// Closes the block written against `anchor`: the text state the content
// after it expects, and, when text that stays shares the anchor's text
// object before it, the text object ended before the block and opened
// again after it. Returns the operation index the block goes at.
std::size_t close_text_block(std::vector<content::Operation>& block, const Paragraph& anchor,
                             std::span<const content::Operation> operations,
                             const std::unordered_set<std::size_t>& remove);

}  // namespace ts::edit
