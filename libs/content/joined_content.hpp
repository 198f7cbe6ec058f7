#pragma once
// Several content streams joined into one buffer for the parser, each piece
// followed by one space so that no token runs across a stream boundary.
#include <span>
#include <string_view>

#include "content/operation.hpp"

namespace ts::content {

JoinedContent join_with_spaces(std::span<const cos::Bytes> pieces);
JoinedContent join_strs_with_spaces(std::span<const std::string_view> pieces);

}  // namespace ts::content
