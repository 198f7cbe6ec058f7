#include "engine/adapters/object_edit.hpp"

namespace ts::engine {

std::expected<std::vector<PageObject>, std::string> page_object_list(const cos::Document&,
                                                                     std::uint64_t) {
    return std::unexpected("selecting page objects is not available yet");
}

std::expected<void, std::string> add_image_item(cos::Document&, std::uint64_t, const cos::Rect&,
                                                cos::Reference) {
    return std::unexpected("adding images is not available yet");
}

}  // namespace ts::engine
