// Arbitrary bytes opened as a PDF, counted for hidden information, cleaned
// of every kind and saved. The inventory always has nine records and never
// changes the document; a sanitize run that succeeds asks for a full save.
#include "redact/sanitize.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "redact/hidden_inventory.hpp"

namespace {

using namespace ts;

constexpr std::size_t kMaxInput = 32 * 1024;

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput) return 0;
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data, data + size));
    auto document =
        cos::load_document(bytes, cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    if (!document) return 0;
    const std::size_t changed = document->changed_objects.size();
    const auto inventory = redact::find_hidden_information(*document);
    check(inventory.size() == 9);
    check(document->changed_objects.size() == changed);
    const auto sanitized = redact::sanitize_all_kinds(*document);
    if (!sanitized) return 0;
    check(document->rewrite_required);
    (void)cos::save_document(*document, {});
    return 0;
}
