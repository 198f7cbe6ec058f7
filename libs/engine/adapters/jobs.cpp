#include "engine/adapters/jobs.hpp"

namespace ts::engine {

std::expected<std::vector<PageRecognition>, std::string> start_recognition(
    Engine&, DocumentId, const std::vector<std::uint64_t>&, const RecognitionOptions&) {
    return std::unexpected("text recognition is not available yet");
}

}  // namespace ts::engine
