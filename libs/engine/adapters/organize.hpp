#pragma once
// Stand-in for page organisation: counting pages; rebuilding a page tree is
// not available yet.
#include <cstdint>
#include <expected>
#include <string>

#include "cos/document.hpp"

namespace ts::engine {

struct OrganizeError {
    std::string text;
    std::string message() const { return text; }
};

std::expected<std::uint64_t, OrganizeError> count_pages(const cos::Document& document);

// Refuses for now, so a document with a broken page tree is kept as it is.
std::expected<cos::Document, OrganizeError> rebuild_page_tree(const cos::Document& document);

}  // namespace ts::engine
