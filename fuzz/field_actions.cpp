// The readers of field actions, document scripts and field looks over
// outside bytes. Input starting with "%PDF" is opened and every field's
// actions and look are read, then the document scripts; anything else is
// taken as a default-appearance text to patch.
#include "forms/field_actions.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cos/open.hpp"
#include "forms/da_text.hpp"
#include "forms/document_javascripts.hpp"
#include "forms/field_look.hpp"
#include "forms/field_tree.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (text.starts_with("%PDF")) {
        cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data, data + size));
        // A small decode limit keeps decompression bombs within the fuzzer's memory.
        auto document = cos::load_document(bytes, cos::OpenCredentials::password(), 16 << 20);
        if (!document) return 0;
        const forms::FormFields form = forms::read_form_fields(*document);
        // A few fields reach every reader; each action read rereads the form.
        constexpr std::size_t kFieldsRead = 8;
        for (std::size_t i = 0; i < form.fields.size() && i < kFieldsRead; ++i) {
            (void)forms::read_field_actions(*document, form.fields[i].name);
            (void)forms::read_field_properties(*document, form.fields[i]);
        }
        (void)forms::document_javascripts(*document);
        return 0;
    }
    forms::AppearancePatch patch;
    patch.font = forms::FieldFont::Courier;
    patch.text_colour = forms::Rgb{1, 0, 0};
    (void)forms::patch_da_text(text, true, 9, patch);
    return 0;
}
