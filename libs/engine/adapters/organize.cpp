/*
 * Fails with an OrganizeError of the invalid kind and leaves both documents as they were, whatever
 * page is asked for.
 */
#include "engine/adapters/organize.hpp"

namespace ts::engine {

std::expected<PageXObject, organize::OrganizeError> pages_as_form_xobjects(cos::Document&,
                                                                           const cos::Document&,
                                                                           std::uint64_t) {
    return std::unexpected(
        organize::OrganizeError::invalid("turning a page into an XObject is not available yet"));
}

}  // namespace ts::engine
