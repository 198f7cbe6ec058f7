// Arbitrary bytes as a PDF, as the content of a page that names a picture
// and two forms, or as a picture file: the page's image placements (drawn
// directly and inside forms), its text read through forms, every image
// operation on every placement, and the picture decoder, without
// crashing, hanging, growing without bound or pointing past what they index.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "content/content_parser.hpp"
#include "cos/open.hpp"
#include "edit/form_images.hpp"
#include "edit/form_paragraphs.hpp"
#include "edit/image_group.hpp"
#include "edit/image_operations.hpp"
#include "render/picture_decoder.hpp"

namespace {

using namespace ts;

constexpr std::size_t kPagesLooked = 2;

void check(bool condition) {
    if (!condition) std::abort();
}

// The page is parsed afresh and the indices are checked against that parse, so the placements must
// come from the same state of the document. After an edit, pass the edited copy with its own new
// list.
void check_placements(const cos::Document& document, std::size_t page,
                      const std::vector<edit::ImagePlacement>& placements) {
    auto parsed = edit::parse_page(document, page);
    check(parsed.has_value());
    for (const edit::ImagePlacement& p : placements) {
        check(p.operation_index < parsed->operations.size());
        check(parsed->operations[p.operation_index].op == "Do");
        // Content without parts still allows stream index 0, hence the minimum of one.
        check(p.stream_index < std::max<std::size_t>(parsed->parts.size(), 1));
        check(p.clip_paths.size() <= edit::kMaxImageClips + 1);
        (void)edit::image_contains_point(p, {p.bounds.x0, p.bounds.y0});
    }
}

// Forms and text are read even when the direct placements could not be listed; only the operations
// further down need that list.
void exercise(const cos::Document& document, std::size_t page) {
    auto placements = edit::find_page_images(document, page);
    if (placements) check_placements(document, page, *placements);
    (void)edit::find_page_images_in_forms(document, page);
    if (auto text = edit::page_text_regions(document, page)) {
        for (const edit::TextRegion& region : text->regions)
            for (const edit::TextPiece& piece : region.pieces)
                check(piece.start <= piece.end && piece.end <= region.text.size());
    }
    if (!placements) return;
    const std::size_t count = placements->size();
    // Each placement costs five document copies and rewrites, so the cap of four keeps a page at
    // twenty or fewer.
    for (std::size_t i = 0; i < std::min<std::size_t>(count, 4); ++i) {
        const edit::ImagePlacement& p = (*placements)[i];
        // One operation of each kind. The first matrix moves the picture by 7 and -3 without
        // scaling; the crop keeps the left half, so bounds from 0 to 10 across become 0 to 5. A
        // placement without an object of its own is given 1 0 as replacement, which in the built
        // page is the catalog and not a picture.
        const edit::ImageOperation operations[] = {
            edit::ImageTransform{{1, 0, 0, 1, 7, -3}},
            edit::ImageTransform{edit::image_quarter_turn_matrix(p.bounds, 1, true, false)},
            edit::ImageCropBox{
                {p.bounds.x0, p.bounds.y0, (p.bounds.x0 + p.bounds.x1) / 2, p.bounds.y1}},
            edit::ImageReplacement{p.object.value_or(cos::Reference{1, 0})},
            edit::ImageDeletion{},
        };
        for (const edit::ImageOperation& operation : operations) {
            // A fresh copy for each operation keeps index i and count valid; on a shared document,
            // an earlier edit could shift the placements.
            cos::Document copy = cos::copy_document(document);
            if (!edit::replace_image(copy, page, i, operation)) continue;
            // What was written reads again, and a deletion drops one image.
            auto after = edit::find_page_images(copy, page);
            if (!after) continue;
            check_placements(copy, page, *after);
            if (std::holds_alternative<edit::ImageDeletion>(operation))
                check(after->size() + 1 == count);
        }
    }
}

// The object numbers are written into the references by hand, so renumbering one means changing
// each place that names it. The input can draw Im1, Fm1 and Fm2 and show text with F1.
std::string content_page(std::string_view content) {
    std::string out = "%PDF-1.7\n";
    auto object = [&](int n, const std::string& body) {
        out += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
    };
    object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject << /Im1 "
           "5 0 R /Fm1 6 0 R /Fm2 7 0 R >> /Font << /F1 8 0 R >> >> /Contents 4 0 R >>");
    auto stream = [&](int n, const std::string& entries, std::string_view data) {
        // Length counts the data alone, without the line break added before endstream.
        object(n, "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" +
                      std::string(data) + "\nendstream");
    };
    stream(4, "", content);
    // One pixel of 8-bit gray needs exactly one byte of data.
    stream(5, "/Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
           "x");
    // This form draws itself after the picture and the other form, so readers that follow forms
    // must stop the recursion. Neither form has resources, so their names can be found only
    // through the page.
    stream(6, "/Subtype /Form /BBox [0 0 50 50]", "/Im1 Do /Fm2 Do /Fm1 Do");
    // The matrix doubles and then shifts by one, taking the point (3, 4) to (7, 9), so placements
    // inside this form depend on it being applied.
    stream(7, "/Subtype /Form /BBox [0 0 9 9] /Matrix [2 0 0 2 1 1]",
           "BT /F1 9 Tf (form) Tj ET /Im1 Do");
    object(8, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    out += "trailer\n<< /Root 1 0 R /Size 9 >>\n%%EOF\n";
    return out;
}

void as_pdf(std::string_view text) {
    cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(text.begin(), text.end()));
    // A small decode limit keeps decompression bombs within the fuzzer's memory.
    auto document = cos::load_document(bytes, cos::OpenCredentials::password(), 16 << 20);
    if (!document) return;
    for (std::size_t page = 0; page < kPagesLooked; ++page) {
        // The first index without a page ends the loop, so a one-page document is exercised once.
        if (!edit::page_entry_at(*document, page)) break;
        exercise(*document, page);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    // The remainder picks the case: 3 gives a whole PDF, 4 page content and 5 a picture file.
    switch (data[0] % 3) {
        case 0:
            as_pdf(rest);
            break;
        case 1:
            as_pdf(content_page(rest));
            break;
        default: {
            // The clipboard's limits.
            auto picture =
                render::decode_picture(std::span(data + 1, data + size), 64'000'000, 256'000'000);
            // Any other alternative is a refusal and is accepted. A decoded picture has four bytes
            // per pixel, so 3 by 2 needs 24; widening the width first keeps the product out of
            // 32-bit arithmetic.
            if (auto* done = std::get_if<render::DecodedPicture>(&picture))
                check(done->rgba.size() == std::size_t{done->width} * done->height * 4);
            break;
        }
    }
    return 0;
}
