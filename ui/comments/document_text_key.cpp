#include "ui/comments/document_text_key.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <vector>

#include "base/temporary_name.hpp"
#include "ui/canvas/document_tab.hpp"

namespace ts::ui {

namespace {

std::uint64_t text_object_hash(const std::optional<TextEditSession>& text_object) {
    std::vector<std::uint8_t> bytes;
    if (text_object) {
        bytes.assign(text_object->text.begin(), text_object->text.end());
        bytes.push_back(0xFF);
    }
    // OpenSSL's SipHash is only missing from a broken installation; the key
    // then still names the document by its id and edit count.
    return base::siphash13_bytes({0, 0}, bytes).value_or(0);
}

}  // namespace

std::string document_cache_key(const engine::Session& session, const DocumentTab& tab) {
    return fmt::format("{}:{}:{}", tab.document_id, session.edit_count,
                       text_object_hash(tab.text_edit));
}

}  // namespace ts::ui
