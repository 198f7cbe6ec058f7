// Arbitrary PDFs through the page-font readers of text editing (the fonts a
// page offers, each font's space advance and complete program), and
// arbitrary font files loaded into a small page. The first byte chooses.
#include "edit/page_fonts.hpp"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "edit/source_font.hpp"
#include "fonts/font_loader.hpp"

namespace {

using namespace ts;

constexpr std::size_t kPagesLooked = 4;

void check(bool condition) {
    if (!condition) std::abort();
}

cos::SharedBytes bytes_of(std::string_view text) {
    return cos::share_bytes(cos::Bytes(text.begin(), text.end()));
}

// A document that fails to load is an accepted outcome; once it loads, the font listing must
// succeed for each page looked at.
void fuzz_pdf(const std::uint8_t* data, std::size_t size) {
    // A small decode limit keeps decompression bombs within the fuzzer's memory.
    auto document = cos::load_document(cos::share_bytes(cos::Bytes(data, data + size)),
                                       cos::OpenCredentials::password(), 16 << 20);
    if (!document) return;
    const std::vector<cos::PageEntry> pages = cos::collect_pages(*document);
    for (std::size_t i = 0; i < pages.size() && i < kPagesLooked; ++i) {
        auto fonts = edit::collect_page_fonts(*document, i);
        // The index comes from the collected page list, so it names an existing page, and damaged
        // fonts on it are no excuse for an error.
        check(fonts.has_value());
        std::size_t total = 0;
        for (const edit::PageFont& font : *fonts) total += font.program.size();
        // The budget covers the programs of one page together, not each font, and the total starts
        // again at zero for the next page.
        check(total <= edit::kPageFontBudget);

        const cos::Object* resources = cos::dict_get(pages[i].dict, "Resources");
        // A missing or unusable entry passes null or nullopt down this chain of lookups, so the
        // single test of page_fonts at its end covers each way it can fail.
        const auto resource_dict =
            resources ? cos::resolve_dict(*document, *resources) : std::nullopt;
        const cos::Object* font_value =
            resource_dict ? cos::dict_get(*resource_dict, "Font") : nullptr;
        const auto page_fonts =
            font_value ? cos::resolve_dict(*document, *font_value) : std::nullopt;
        if (!page_fonts) continue;
        // A damaged dictionary may list a great many fonts; stopping at eight bounds the work per
        // page.
        for (std::size_t f = 0; f < page_fonts->entries.size() && f < 8; ++f) {
            const cos::DictEntry& entry = page_fonts->entries[f];
            // An entry that yields no font dictionary skips the loading, yet its key still goes to
            // the program lookup below, which has to cope with it.
            if (auto dict = edit::font_entry_dict(*document, entry.value)) {
                const fonts::PdfFont font = fonts::load_pdf_font(*document, *dict);
                (void)edit::space_advance(*document, *page_fonts, font);
            }
            (void)edit::embedded_font_program_for_editing(*document, *page_fonts, entry.key);
        }
    }
}

// The document is fixed and only the font file varies. Its resources sit on the Pages node, so the
// page itself has none and the new font has to be added where they are inherited. There is no
// cross-reference table, so loading depends on finding the objects by scanning.
void fuzz_font_file(const std::uint8_t* data, std::size_t size) {
    const std::string pdf =
        "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 /Resources << /Font << /F1 4 0 R >> >> "
        ">> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >> endobj\n"
        "4 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n"
        "trailer << /Root 1 0 R >>\n%%EOF\n";
    auto document = cos::load_document(bytes_of(pdf), cos::OpenCredentials::password(), 1 << 20);
    check(document.has_value());
    // Taken before the call because a refusal is judged by this count: an object recorded as
    // changed on a failed load would raise it and abort.
    const std::size_t before = document->changed_objects.size();
    auto name = edit::load_document_font(*document, 0, std::span(data, size));
    // A refused file leaves the document as it was.
    check(name.has_value() || document->changed_objects.size() == before);
    if (name) check(edit::collect_page_fonts(*document, 0).has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The low bit decides, so 3 selects a font file and 2 a PDF. The selector byte is not passed
    // on, which means a seed file needs one extra byte in front of its data.
    if (data[0] & 1) {
        fuzz_font_file(data + 1, size - 1);
    } else {
        fuzz_pdf(data + 1, size - 1);
    }
    return 0;
}
