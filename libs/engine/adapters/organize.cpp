#include "engine/adapters/organize.hpp"

#include "cos/page_tree.hpp"

namespace ts::engine {

std::expected<std::uint64_t, OrganizeError> count_pages(const cos::Document& document) {
    return cos::collect_pages(document).size();
}

std::expected<cos::Document, OrganizeError> rebuild_page_tree(const cos::Document&) {
    return std::unexpected(OrganizeError{"rebuilding the page tree is not available yet"});
}

}  // namespace ts::engine
