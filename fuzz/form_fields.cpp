// The form reader over outside bytes. Input starting with "%PDF" is opened as
// a document and its field tree read; anything else is taken as script and
// DA text for the AF recognisers, the button-script reader and parse_field_da.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cos/open.hpp"
#include "forms/af_scripts.hpp"
#include "forms/appearance_basics.hpp"
#include "forms/button_script.hpp"
#include "forms/field_tree.hpp"
#include "forms/names.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (text.starts_with("%PDF")) {
        cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data, data + size));
        // A small decode limit keeps decompression bombs within the fuzzer's memory.
        auto document = cos::load_document(bytes, cos::OpenCredentials::password(), 16 << 20);
        if (document) (void)forms::read_form_fields(*document);
        return 0;
    }
    (void)forms::parse_af_action(text);
    (void)forms::parse_range_validate(text);
    (void)forms::parse_calculate_action(text);
    (void)forms::parse_button_script(text);
    (void)forms::parse_field_da(text);
    (void)forms::simplified_notation_script(text);
    (void)forms::decode_name_escapes(forms::name_bytes_to_string(text));
    return 0;
}
