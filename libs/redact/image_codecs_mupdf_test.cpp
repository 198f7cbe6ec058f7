// A scanned page under a small redaction mark, its image stored in each of
// the codecs a scan comes in: the image stays, blank under the mark and as
// it was elsewhere, as MuPDF draws the saved file.
extern "C" {
#include <mupdf/fitz.h>
}

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "cos/full_save.hpp"
#include "cos/page_tree.hpp"
#include "cos/stream.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "cos/testing/save_oracle.hpp"
#include "filters/jpeg_encode.hpp"
#include "redact/apply_redactions.hpp"
#include "redact/resource_dictionaries.hpp"
#include "redact/testing/jpeg2000.hpp"
#include "redact/testing/xfa_removal.hpp"
#include "render/testing/mupdf_reference.hpp"

namespace ts::redact {
namespace {
// Names of their own: the tests of a library are compiled together.
namespace scans {

constexpr int kSide = 64;                   // image pixels; drawn 4 points a pixel
constexpr double kImageAt = 100;            // the image spans 100 to 356 on both axes
const cos::Rect kMark{164, 164, 228, 228};  // 16 × 16 pixels, on JPEG block edges

std::string as_text(const cos::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

cos::Bytes flate(const cos::Bytes& bytes) {
    const cos::Stream stream = cos::new_flate_stream({}, bytes);
    const auto raw = stream.raw_bytes();
    return cos::Bytes(raw.begin(), raw.end());
}

// 8 × 8 blocks of light and dark, `components` bytes a pixel.
cos::Bytes checkered(int components) {
    cos::Bytes samples;
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const bool light = ((row / 8) + (column / 8)) % 2 == 0;
            for (int c = 0; c < components; ++c)
                samples.push_back(static_cast<std::uint8_t>(light ? 220 - 40 * c : 60 + 30 * c));
        }
    }
    return samples;
}

// The same blocks as packed bits, 1 white.
cos::Bytes checkered_bits() {
    cos::Bytes bits(kSide / 8 * kSide, 0);
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            if (((row / 8) + (column / 8)) % 2 == 0)
                bits[row * kSide / 8 + column / 8] |=
                    static_cast<std::uint8_t>(0x80 >> (column % 8));
        }
    }
    return bits;
}

cos::Bytes jpeg(int components) {
    return filters::encode_jpeg_samples(checkered(components), components, kSide, kSide, 85)
        .value_or(cos::Bytes{});
}

cos::Bytes group4(const cos::Bytes& bits) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_buffer* buffer = fz_compress_ccitt_fax_g4(ctx, bits.data(), kSide, kSide);
    unsigned char* data = nullptr;
    const std::size_t size = fz_buffer_storage(ctx, buffer, &data);
    cos::Bytes out(data, data + size);
    fz_drop_buffer(ctx, buffer);
    fz_drop_context(ctx);
    return out;
}

void put_u32(cos::Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put_segment(cos::Bytes& out, std::uint32_t number, std::uint8_t type, const cos::Bytes& data) {
    put_u32(out, number);
    out.push_back(type);
    out.push_back(0);  // refers to no segment
    out.push_back(1);  // page 1
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
}

// An embedded JBIG2 stream: the page, one generic region coded with MMR
// (the Group 4 code) and the end of the page.
cos::Bytes jbig2(const cos::Bytes& bits) {
    cos::Bytes page;
    put_u32(page, kSide);
    put_u32(page, kSide);
    put_u32(page, 0);
    put_u32(page, 0);
    page.insert(page.end(), {0, 0, 0});  // flags, striping
    cos::Bytes region;
    put_u32(region, kSide);
    put_u32(region, kSide);
    put_u32(region, 0);
    put_u32(region, 0);
    region.push_back(0);  // combination OR
    region.push_back(1);  // MMR
    // JBIG2 paints its 1 bits: the Group 4 code of the inverted bits.
    cos::Bytes inverted = bits;
    for (std::uint8_t& byte : inverted) byte = static_cast<std::uint8_t>(~byte);
    const cos::Bytes coded = group4(inverted);
    region.insert(region.end(), coded.begin(), coded.end());
    cos::Bytes out;
    put_segment(out, 0, 48, page);
    put_segment(out, 1, 39, region);
    put_segment(out, 2, 49, {});
    return out;
}

struct Codec {
    const char* what;
    std::string entries;  // the image dictionary's, without /Length
    cos::Bytes data;
    int tolerance;  // how far a pixel outside the mark may move
    // MuPDF smooths the edges of the blocks where it draws the stored
    // picture but not where it draws the copy: those pixels are not compared.
    bool edges_smoothed = false;
};

std::vector<Codec> codecs() {
    const std::string grey = "/ColorSpace /DeviceGray /BitsPerComponent 8";
    const std::string bits = "/ColorSpace /DeviceGray /BitsPerComponent 1";
    const std::string fax_parameters =
        fmt::format("<< /K -1 /Columns {} /Rows {} >>", kSide, kSide);
    return {
        {"a scan stored as Flate around JPEG", grey + " /Filter [/FlateDecode /DCTDecode]",
         flate(jpeg(1)), 6},
        {"an RGB JPEG whose parameters say it is transformed",
         "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /DecodeParms "
         "<< /ColorTransform 1 >>",
         jpeg(3), 6},
        {"an RGB JPEG whose parameters say it is not transformed",
         "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter [/DCTDecode] /DecodeParms "
         "[<< /ColorTransform 0 >>]",
         jpeg(3), 6},
        {"a JPEG 2000 image that gives its own colour", "/Filter /JPXDecode",
         testing::jpeg2000_codestream(checkered(3), kSide, kSide, 3), 0, true},
        {"a Group 4 fax behind Flate",
         bits + " /Filter [/FlateDecode /CCITTFaxDecode] /DecodeParms [null " + fax_parameters +
             "]",
         flate(group4(checkered_bits())), 0},
        {"a JBIG2 image", bits + " /Filter /JBIG2Decode", jbig2(checkered_bits()), 0},
    };
}

cos::Bytes scanned_page(const Codec& codec) {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 456 456] /Contents 4 0 R "
               "/Resources << /XObject << /Scan 5 0 R >> >> /Annots [6 0 R] >>");
    pdf.stream(4, "", fmt::format("q {0} 0 0 {0} {1} {1} cm /Scan Do Q", kSide * 4, kImageAt));
    pdf.stream(5,
               fmt::format("/Type /XObject /Subtype /Image /Width {} /Height {} {}", kSide, kSide,
                           codec.entries),
               as_text(codec.data));
    pdf.object(6, fmt::format("<< /Type /Annot /Subtype /Redact /Rect [{} {} {} {}] >>", kMark.x0,
                              kMark.y0, kMark.x1, kMark.y1));
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 7 /Root 1 0 R"));
    return cos::Bytes(pdf.str().begin(), pdf.str().end());
}

// Device pixels (one a point) whose centre lies at least `margin` inside
// (`inside` true) or outside the mark, within the image.
template <class Visit>
void each_pixel(const render::fixtures::ReferenceRaster& raster, bool inside, bool off_edges,
                Visit visit) {
    constexpr double margin = 2;
    const auto near_edge = [](double v) {
        const double in_block = std::fmod(v - kImageAt, 32);
        return in_block < 4 || in_block > 28;
    };
    for (int y = 0; y < raster.height; ++y) {
        const double page_y = raster.height - y - 0.5;
        for (int x = 0; x < raster.width; ++x) {
            const double page_x = x + 0.5;
            if (page_x < kImageAt + margin || page_y < kImageAt + margin ||
                page_x > kImageAt + kSide * 4 - margin || page_y > kImageAt + kSide * 4 - margin)
                continue;
            const bool in = page_x > kMark.x0 + margin && page_x < kMark.x1 - margin &&
                            page_y > kMark.y0 + margin && page_y < kMark.y1 - margin;
            const bool out = page_x < kMark.x0 - margin || page_x > kMark.x1 + margin ||
                             page_y < kMark.y0 - margin || page_y > kMark.y1 + margin;
            if (off_edges && (near_edge(page_x) || near_edge(page_y))) continue;
            if (inside ? in : out) visit(static_cast<std::size_t>(y * raster.width + x) * 3);
        }
    }
}

}  // namespace scans

using namespace scans;

TEST(RedactImageCodecs, EachScanKeepsItsImageBlankOnlyUnderTheMark) {
    for (const Codec& codec : codecs()) {
        SCOPED_TRACE(codec.what);
        ASSERT_FALSE(codec.data.empty());
        const cos::Bytes original = scanned_page(codec);
        cos::Document document = cos::testing::open_pdf(original);
        const auto report = apply_redactions(document, std::nullopt, testing::xfa_removal());
        ASSERT_TRUE(report.has_value()) << redaction_error_text(report.error());
        EXPECT_EQ(report->images_redacted, 1u);
        EXPECT_EQ(report->images_removed, 0u);
        const auto saved = cos::save_document(document, {});
        ASSERT_TRUE(saved.has_value());
        EXPECT_QPDF_ACCEPTS(*saved);

        // The page still draws an image, under a new name.
        cos::Document reread = cos::testing::open_pdf(*saved);
        const cos::PageEntry page = cos::collect_pages(reread).at(0);
        const cos::Dictionary xobjects = resolve_subdictionary(
            reread, resolved_dictionary(reread, *dict_get(page.dict, "Resources")).value(),
            "XObject");
        EXPECT_FALSE(dict_contains(xobjects, "Scan"));
        ASSERT_TRUE(dict_contains(xobjects, "TSRedacted1"));

        render::fixtures::MupdfReference before_reader(original);
        render::fixtures::MupdfReference after_reader(*saved);
        const auto before = before_reader.render(0, 1.0f);
        const auto after = after_reader.render(0, 1.0f);
        ASSERT_EQ(before.rgb.size(), after.rgb.size());
        int worst_outside = 0;
        each_pixel(before, false, codec.edges_smoothed, [&](std::size_t at) {
            for (std::size_t c = 0; c < 3; ++c)
                worst_outside =
                    std::max(worst_outside, std::abs(before.rgb[at + c] - after.rgb[at + c]));
        });
        EXPECT_LE(worst_outside, codec.tolerance);
        int brightest_inside = 0;
        bool drawn_before = false;
        each_pixel(after, true, false, [&](std::size_t at) {
            for (std::size_t c = 0; c < 3; ++c) {
                brightest_inside = std::max<int>(brightest_inside, after.rgb[at + c]);
                drawn_before = drawn_before || before.rgb[at + c] > 100;
            }
        });
        EXPECT_TRUE(drawn_before);
        EXPECT_LE(brightest_inside, codec.tolerance + 4);
    }
}

}  // namespace
}  // namespace ts::redact
