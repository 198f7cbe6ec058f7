// Files shaped like real ones (nested page tree with inherited attributes,
// fonts, images, annotations, outlines, metadata, compressed content, odd
// references), in the layouts other writers produce: classic tables, object
// and cross-reference streams, linearized, encrypted, updated, damaged. Each
// is loaded, saved in full and incrementally, checked by qpdf and reloaded:
// the pages and everything the catalog reaches must come back equal.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "cos/full_save.hpp"
#include "cos/incremental_save.hpp"
#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "cos/testing/save_oracle.hpp"
#include "filters/flate.hpp"

namespace ts::cos {
namespace {

using testing::PdfBuilder;
using testing::text_of;

// The result is binary and may hold zero bytes. Building the string from iterators keeps them,
// where a C string would end at the first.
std::string flate_text(std::string_view text) {
    Bytes packed = filters::flate_encode(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    return std::string(packed.begin(), packed.end());
}

// Four pages under two inner nodes: 4 and 6 under node 3, 11 and 13 under node 10. Rotation, crop
// box, media box and fonts are partly inherited and partly overridden, so a save that loses a
// parent's attribute changes a page.
Bytes realistic_file() {
    PdfBuilder pdf;
    pdf.raw("%\xE2\xE3\xCF\xD3\n");
    pdf.object(1,
               "<< /Type /Catalog /Pages 2 0 R /Outlines 20 0 R /Names << /Dests 25 0 R >> "
               "/PageLabels << /Nums [0 << /S /r >>] >> /Metadata 30 0 R /Lang (en-GB) >>");
    pdf.object(
        2,
        "<< /Type /Pages /Kids [3 0 R 10 0 R] /Count 4 /Resources << /Font << /F1 40 0 R >> >> "
        "/MediaBox [0 0 612 792] >>");
    pdf.object(3,
               "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 6 0 R] /Count 2 /Rotate 90 "
               "/CropBox [10 10 600 780.5] >>");
    pdf.object(4, "<< /Type /Page /Parent 3 0 R /Contents 5 0 R /Annots [50 0 R] >>");
    const std::string packed =
        flate_text("BT /F1 12 Tf 72 720 Td (First page) Tj ET\n0.5 0.25 0 rg 10 10 50 50 re f");
    // Written as a plain object so that /Length can be a reference. It names object 60, which
    // comes later in the file, so a reader must look ahead to find the stream's end.
    pdf.object(
        5, fmt::format("<< /Filter /FlateDecode /Length 60 0 R >>\nstream\n{}\nendstream", packed));
    pdf.object(60, std::to_string(packed.size()));
    // The content is split over two streams: the q in the first is closed by the Q in the second,
    // so their order must survive.
    pdf.object(6, "<< /Type /Page /Parent 3 0 R /Contents [7 0 R 8 0 R] /UserUnit 2 >>");
    pdf.stream(7, "", "q 1 0 0 1 0 0 cm");
    pdf.stream(8, "", "BT /F1 10 Tf (Second page) Tj ET Q");
    pdf.object(10, "<< /Type /Pages /Parent 2 0 R /Kids [11 0 R 13 0 R] /Count 2 >>");
    pdf.object(11,
               "<< /Type /Page /Parent 10 0 R /MediaBox [0 0 595.276 841.89] /Contents 12 0 R "
               "/Resources << /XObject << /Im1 45 0 R >> /Font << /F1 40 0 R >> >> >>");
    pdf.stream(12, "", "q 100 0 0 100 50 50 cm /Im1 Do Q");
    // This is the page at index 3, whose rotation the incremental test changes. Its media box
    // comes from node 2.
    pdf.object(13, "<< /Type /Page /Parent 10 0 R /Contents 14 0 R /Rotate -90 >>");
    pdf.stream(14, "/Filter /ASCIIHexDecode", "42 54 20 45 54>");
    pdf.object(20, "<< /Type /Outlines /First 21 0 R /Last 22 0 R /Count 2 >>");
    pdf.object(21, "<< /Title (One \\(first\\)) /Parent 20 0 R /Next 22 0 R /Dest [4 0 R /Fit] >>");
    pdf.object(
        22,
        "<< /Title <FEFF0054007700F6> /Parent 20 0 R /Prev 21 0 R /Dest [11 0 R /XYZ 0 792 0] >>");
    pdf.object(25, "<< /Names [(chapter) [4 0 R /Fit]] >>");
    pdf.stream(30, "/Type /Metadata /Subtype /XML",
               "<?xpacket begin=''?><x:xmpmeta xmlns:x='adobe:ns:meta/'/>");
    pdf.object(40,
               "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding "
               "/FirstChar 32 /LastChar 34 /Widths 41 0 R >>");
    pdf.object(41, "[278 278 355]");
    // Two by two pixels of three bytes make 12. The length is passed because the data holds zero
    // bytes, and the literal would otherwise end at the first.
    pdf.stream(45,
               "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
               "/BitsPerComponent 8",
               std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\x10\x20\x30", 12));
    // The note points to its page and its popup, and both point back, so walking these objects
    // must cope with cycles. Object 99 does not exist; PDF reads such a reference as null.
    pdf.object(50,
               "<< /Type /Annot /Subtype /Text /Rect [100 100 120 120] /P 4 0 R /Contents (a note) "
               "/Popup 51 0 R /IRT 99 0 R /M (D:20240101000000Z) /C [1 0.5 0] >>");
    pdf.object(
        51,
        "<< /Type /Annot /Subtype /Popup /Parent 50 0 R /Rect [120 100 220 160] /Open false >>");
    // Nothing in the file refers to this object.
    pdf.object(70, "<< /Unreachable (junk) >>");
    pdf.object(
        80,
        "<< /Title (Round trip) /Author <FEFF004A006F00EB> /CreationDate (D:20200101120000+01'00') "
        "/Score 3.25 /Empty () >>");
    // /Size is one more than the highest object number, 80. The unused numbers in between are gaps
    // the savers have to handle.
    pdf.startxref(
        pdf.table(pdf.all_objects(),
                  "/Size 81 /Root 1 0 R /Info 80 0 R /ID [<00112233445566778899AABBCCDDEEFF> "
                  "<00112233445566778899AABBCCDDEEFF>]"));
    return *pdf.bytes();
}

// One row per layout. The strings may be empty but not null, since their first character is read
// to tell. A password must be the same one that the qpdf arguments encrypt with.
struct Layout {
    const char* label;
    const char* qpdf_arguments;  // empty: the file as written
    const char* password;        // empty: not encrypted
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Layout. Without it a failure would print the struct as raw bytes.
void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.label; }

class SaveRoundTrip : public ::testing::TestWithParam<Layout> {
  protected:
    Bytes source() const {
        const Layout& layout = GetParam();
        Bytes file = realistic_file();
        return *layout.qpdf_arguments ? testing::qpdf_transform(file, layout.qpdf_arguments) : file;
    }

    // No password at all is different from an empty one, so unencrypted layouts pass nullopt.
    std::optional<std::string> password() const {
        return *GetParam().password ? std::optional<std::string>(GetParam().password)
                                    : std::nullopt;
    }
};

TEST_P(SaveRoundTrip, FullSaveReloadsWithTheSamePagesAndObjects) {
    Document document = testing::reload(source(), password());
    // Checked first, because comparing two documents that had both lost their pages could prove
    // little.
    ASSERT_EQ(collect_pages(document).size(), 4u);
    for (bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "plain");
        auto saved = save_document(document, {.compress = compress});
        ASSERT_TRUE(saved.has_value()) << saved.error().message();
        EXPECT_QPDF_ACCEPTS(*saved, GetParam().password);
        Document reloaded = testing::reload(*saved, password());
        testing::expect_same_content(document, reloaded);
        // Saving the reloaded file must give the same bytes again, for encrypted layouts too, so
        // nothing in the output may differ from one save to the next.
        EXPECT_EQ(*save_document(reloaded, {.compress = compress}), *saved);
    }
}

TEST_P(SaveRoundTrip, IncrementalSaveKeepsTheOldBytesAndAddsTheChange) {
    const Bytes file = source();
    Document document = testing::reload(file, password());
    // The page is looked up by position and its number taken from the entry, because qpdf may have
    // renumbered the objects.
    const PageEntry page = collect_pages(document).at(3);
    // A copy is edited, so the document changes only through set_object, which is how the edit
    // becomes part of the update.
    Dictionary dict = *get_object(document, page.number)->as_dict();
    dict_set(dict, "Rotate", Object::integer(180));
    set_object(document, page.number, page.generation, std::move(dict));
    // Nothing refers to this string, so the update also has to cope with a new object outside the
    // page tree.
    add_object(document, Object::string("an added object"));

    auto saved = save_update(document, {.mod_date = "D:20240601000000Z"});
    ASSERT_TRUE(saved.has_value()) << saved.error().message();
    // The update may only append: every byte of the source, encrypted or not, must still be at its
    // place.
    EXPECT_TRUE(std::equal(file.begin(), file.end(), saved->begin()));
    EXPECT_QPDF_ACCEPTS(*saved, GetParam().password);
    Document reloaded = testing::reload(*saved, password());
    // The document already holds both edits, so this compares the file with the edited state and
    // not with the source.
    testing::expect_same_content(document, reloaded);
    EXPECT_EQ(page_rotation(collect_pages(reloaded).at(3).dict, reloaded), 180);
    // The date must arrive in the information dictionary, which realistic_file writes without a
    // /ModDate.
    auto info = resolve_dict(reloaded, *dict_get(reloaded.trailer, "Info"));
    EXPECT_EQ(dict_string_bytes(reloaded, *info, "ModDate"), "D:20240601000000Z");
}

// GoogleTest builds test names from the labels, so they must be unique and contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Layouts, SaveRoundTrip,
    ::testing::Values(
        Layout{"table", "", ""}, Layout{"object_streams", "--object-streams=generate", ""},
        Layout{"linearized", "--linearize", ""},
        Layout{"qdf", "--qdf --object-streams=disable", ""},
        Layout{"aes128", "--encrypt open full 128 --use-aes=y --", "open"},
        Layout{"rc4_40_streams", "--object-streams=generate --encrypt open full 40 --", "open"},
        Layout{"aes256_streams", "--object-streams=generate --encrypt open full 256 --", "open"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SaveRoundTrip, RepairedFileSavesAsAWholeNewFile) {
    std::string damaged = text_of(realistic_file());
    // Wrong offsets everywhere: the table is shifted by inserted bytes.
    damaged.insert(damaged.find("1 0 obj"), "% a comment that moves every object\n");
    auto loaded = load_document(share_bytes(testing::bytes_of(damaged)),
                                OpenCredentials::password(), kFullDecodeLimit);
    ASSERT_TRUE(loaded.has_value());
    // An empty section list shows that the index was rebuilt. Without this check the test could
    // pass on a file that opened normally.
    ASSERT_TRUE(loaded->xref_sections->empty());
    // With no sections left there is no earlier table for an update to build on. The result is
    // therefore judged by qpdf and by reloading, not by whether the old bytes are still in front.
    auto saved = save_update(*loaded, {});
    ASSERT_TRUE(saved.has_value());
    EXPECT_QPDF_ACCEPTS(*saved);
    Document reloaded = testing::reload(*saved);
    testing::expect_same_content(*loaded, reloaded);
}

}  // namespace
}  // namespace ts::cos
