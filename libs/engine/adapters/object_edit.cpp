/*
 * Answers with an error rather than an empty list, so a caller can tell the refusal from a page
 * without objects.
 */
#include "engine/adapters/object_edit.hpp"

namespace ts::engine {

std::expected<std::vector<PageObject>, std::string> page_object_list(const cos::Document&,
                                                                     std::uint64_t) {
    return std::unexpected("selecting page objects is not available yet");
}

}  // namespace ts::engine
