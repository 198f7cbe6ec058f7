#include "ui/comments/document_text_key.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <vector>

#include "base/temporary_name.hpp"
#include "ui/canvas/document_tab.hpp"

namespace ts::ui {

namespace {

std::uint64_t path_hash(const std::optional<std::string>& path) {
    std::vector<std::uint8_t> bytes;
    if (path) {
        bytes.assign(path->begin(), path->end());
        bytes.push_back(0xFF);
    }
    // OpenSSL's SipHash is only missing from a broken installation; the key
    // then still names the document by its id and generation.
    return base::siphash13_bytes({0, 0}, bytes).value_or(0);
}

}  // namespace

std::string document_cache_key(const engine::Session& session, const DocumentTab& tab) {
    return fmt::format("{}:{}:{}", tab.document_id, session.render_generation,
                       path_hash(session.file_path));
}

}  // namespace ts::ui
