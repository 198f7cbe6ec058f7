// A word-list file: its bytes decoded as text, then split into the terms
// of a search.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/utf8.hpp"
#include "create/text_decode.hpp"
#include "redact/text_search.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = ts::create::decode_text_file({data, size});
    if (!ts::base::is_valid_utf8(text)) std::abort();
    const auto terms = ts::redact::parse_search_terms(text);
    if (terms.size() > ts::redact::kSearchTerms) std::abort();
    return 0;
}
