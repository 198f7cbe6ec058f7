#include "ui/comments/document_text_key.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <vector>

#include "base/temporary_name.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/editing/editing_tab_record.hpp"

namespace ts::ui {

namespace {

// SipHash-1-3 under zero keys of no input (the tests check it against
// OpenSSL). The key is asked for in every frame with a document, mostly
// with no text open: hashing there would make the first such frame set
// OpenSSL up on the interface thread (about 2 ms when nothing used it
// before), ahead of the first page's request.
constexpr std::uint64_t kNoInputHash = 15130871412783076140u;

std::uint64_t text_object_hash(const std::optional<TextEditSession>& text_object) {
    if (!text_object) return kNoInputHash;
    std::vector<std::uint8_t> bytes(text_object->text.begin(), text_object->text.end());
    bytes.push_back(0xFF);
    // OpenSSL's SipHash is only missing from a broken installation; the key
    // then still names the document by its id and edit count.
    return base::siphash13_bytes({0, 0}, bytes).value_or(0);
}

}  // namespace

std::string document_cache_key(const engine::Session& session, const DocumentTab& tab) {
    return fmt::format("{}:{}:{}", tab.document_id, session.edit_count,
                       text_object_hash(tool_record<EditingTabRecord>(tab).text_edit));
}

}  // namespace ts::ui
