#pragma once
// Stand-in for importing comments, which is not available yet. Form data is
// read and written by the xfdf library.
#include <expected>
#include <string>

#include "cos/document.hpp"

namespace ts::engine {

std::expected<void, std::string> import_comments(cos::Document& document, const cos::Bytes& bytes);

}  // namespace ts::engine
