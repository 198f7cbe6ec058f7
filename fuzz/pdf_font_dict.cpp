// Opens the input as a PDF file (repaired by scanning when it is damaged) and
// reads every dictionary among its first objects as a font: the font model,
// code splitting, widths, text encoding, the editing font and the searches
// for embedded fonts to reuse. Everything must end without a crash, a hang
// or an unbounded allocation.
#include <cstdint>
#include <string>

#include "cos/open.hpp"
#include "fonts/char_codes.hpp"
#include "fonts/editing_font.hpp"
#include "fonts/embedded_font_reuse.hpp"
#include "fonts/font_loader.hpp"

namespace {

using namespace ts;

constexpr std::size_t kMaxFonts = 32;
// Fuzz inputs stay small; so does what a stream may decode to here.
constexpr std::uint64_t kDecodeLimit = 64u * 1024 * 1024;

void exercise(const cos::Document& document, const cos::Dictionary& dict, std::string_view input) {
    const fonts::PdfFont font = fonts::load_pdf_font(document, dict);
    double total = 0;
    for (const fonts::CharCode& code : fonts::split_codes(font, input.substr(0, 4096))) {
        total += fonts::char_width(font, code.code);
    }
    (void)total;
    (void)fonts::encode_with_font(font, "Hello, W\u00f6rld \u2014 \U0001F600 \uFFFD");
    (void)fonts::load_embedded_font_for_editing(document, dict);
    const std::uint8_t program[] = {0, 1, 0, 0};
    const fonts::EmbeddedFontParts parts{"Name", "cmap", fonts::text_bytes("map"), program};
    (void)fonts::find_identical_embedded_font(document, dict, parts);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data, data + size));
    auto document = cos::load_document(bytes, cos::OpenCredentials::password(), kDecodeLimit);
    if (!document) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t fonts_read = 0;
    for (const std::uint32_t number : cos::object_numbers(*document)) {
        if (fonts_read == kMaxFonts) break;
        const cos::SharedObject object = cos::get_object(*document, number);
        const cos::Dictionary* dict = object->as_dict();
        if (!dict && object->as_stream()) dict = &object->as_stream()->dict;
        if (!dict) continue;
        ++fonts_read;
        exercise(*document, *dict, input);
    }
    return 0;
}
