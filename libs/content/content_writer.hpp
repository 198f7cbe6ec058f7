#pragma once
// Writing operations back as content-stream bytes, one operation a line.
#include <span>

#include "content/operation.hpp"

namespace ts::content {

// Appends the operands and operator (or the inline image) and one LF.
void write_operation(const Operation& operation, cos::Bytes& out);
cos::Bytes write_content(std::span<const Operation> operations);

}  // namespace ts::content
