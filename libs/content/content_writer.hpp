#pragma once
// Writing operations back as content-stream bytes, one operation a line.
#include <span>

#include "content/content_error.hpp"
#include "content/operation.hpp"

namespace ts::content {

// Appends the operands and operator (or the inline image) and one LF. An
// operand (or inline image entry) that is or holds a stream is refused, and
// nothing of the operation is appended.
[[nodiscard]] ContentResult<void> write_operation(const Operation& operation, cos::Bytes& out);
ContentResult<cos::Bytes> write_content(std::span<const Operation> operations);

}  // namespace ts::content
