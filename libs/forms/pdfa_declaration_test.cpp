// The PDF/A test reads metadata as it inflates it: a metadata bomb costs
// a piece of memory and the time to reach the mark or the metadata cap.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <string_view>

#include "base/testing/heap_meter.hpp"
#include "cos/stream.hpp"
#include "forms/need_appearances.hpp"
#include "forms/testing/form_pdf.hpp"

namespace ts::forms {
namespace {

using testing::FormPdf;

// zlib data of `head`, `zeros` zero bytes and `tail`, made a piece at a time
// so that the test never holds the inflated metadata either.
std::string zlib_bomb(std::string_view head, std::size_t zeros, std::string_view tail) {
    z_stream zs{};
    deflateInit(&zs, 1);
    std::string out;
    const std::string block(1u << 20, '\0');
    auto feed = [&](std::string_view data, int flush) {
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        zs.avail_in = static_cast<uInt>(data.size());
        do {
            char buffer[1 << 16];
            zs.next_out = reinterpret_cast<Bytef*>(buffer);
            zs.avail_out = sizeof buffer;
            deflate(&zs, flush);
            out.append(buffer, sizeof buffer - zs.avail_out);
        } while (zs.avail_out == 0);
    };
    feed(head, Z_NO_FLUSH);
    for (std::size_t left = zeros; left > 0;) {
        const std::size_t n = std::min(left, block.size());
        feed(std::string_view(block).substr(0, n), Z_NO_FLUSH);
        left -= n;
    }
    feed(tail, Z_FINISH);
    deflateEnd(&zs);
    return out;
}

TEST(DeclaresPdfa, SearchesMetadataWhileInflatingIt) {
    constexpr std::string_view kMark = "<x pdfaid:part='2'/>";
    constexpr std::size_t kBomb = 256u << 20;
    struct Case {
        std::string name;
        std::string head;
        std::size_t zeros;
        std::string tail;
        bool pdfa;
    };
    const Case cases[] = {
        {"mark, then a bomb", std::string(kMark), kBomb, "", true},
        {"a bomb without the mark", "<x/>", kBomb, "", false},
        {"mark across two inflated pieces", "", (64u << 10) - 5, std::string(kMark), true},
        {"mark within the metadata cap", "", cos::kMetadataDecodeLimit - kMark.size(),
         std::string(kMark), true},
        {"mark past the metadata cap", "", cos::kMetadataDecodeLimit, std::string(kMark), false},
    };
    for (const Case& c : cases) {
        FormPdf pdf;
        pdf.object(1, "<< /Type /Catalog /AcroForm << >> /Metadata 4 0 R >>");
        pdf.stream(4, "/Type /Metadata /Filter /FlateDecode", zlib_bomb(c.head, c.zeros, c.tail));
        const cos::Document document = pdf.open();
        const base::testing::HeapMeter meter;
        EXPECT_EQ(declares_pdfa(document), c.pdfa) << c.name;
        EXPECT_LT(meter.peak(), 1u << 20) << c.name;
    }
}

// Metadata that is not Flate alone is decoded whole, but only up to the cap.
TEST(DeclaresPdfa, ReadsOtherFiltersWithinTheCap) {
    struct Case {
        std::string name;
        std::string entries;
        std::string data;
        bool pdfa;
    };
    const Case cases[] = {
        {"plain", "", "<x pdfaid:part='1'/>", true},
        {"hex", "/Filter /ASCIIHexDecode", "3c7820706466616964 3a706172743d2731272f3e>", true},
        {"hex without the mark", "/Filter /ASCIIHexDecode", "3c782f3e>", false},
        {"hex past the cap", "/Filter /ASCIIHexDecode",
         std::string(2 * cos::kMetadataDecodeLimit, '0') + "706466616964 3a70617274>", false},
    };
    for (const Case& c : cases) {
        FormPdf pdf;
        pdf.object(1, "<< /Type /Catalog /Metadata 4 0 R >>");
        pdf.stream(4, "/Type /Metadata " + c.entries, c.data);
        EXPECT_EQ(declares_pdfa(pdf.open()), c.pdfa) << c.name;
    }
}

}  // namespace
}  // namespace ts::forms
