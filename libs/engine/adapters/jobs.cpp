/*
 * Both jobs return their refusal text at once and read none of their arguments, so no session is
 * touched and an empty page list gets the same answer as a full one.
 */
#include "engine/adapters/jobs.hpp"

namespace ts::engine {

std::expected<std::vector<PageRecognition>, std::string> start_recognition(
    Engine&, DocumentId, const std::vector<std::uint64_t>&, const RecognitionOptions&) {
    return std::unexpected("text recognition is not available yet");
}

std::expected<cos::Bytes, std::string> print_pages_as_images(const Session&,
                                                             const std::vector<std::uint64_t>&,
                                                             const print::ImagePrint&, bool) {
    return std::unexpected("printing as an image isn't available yet");
}

}  // namespace ts::engine
