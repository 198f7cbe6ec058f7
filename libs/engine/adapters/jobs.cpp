#include "engine/adapters/jobs.hpp"

namespace ts::engine {

std::expected<cos::Bytes, std::string> print_pages_as_images(const Session&,
                                                             const std::vector<std::uint64_t>&,
                                                             const print::ImagePrint&, bool) {
    return std::unexpected("printing as an image isn't available yet");
}

}  // namespace ts::engine
