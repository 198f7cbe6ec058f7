/*
 * Saves small documents with save_document and judges the output in up to three ways: as raw text,
 * by loading it again, and by letting qpdf read it. Fixtures are built byte by byte with
 * PdfBuilder, assembled in memory with new_document and set_object, or encrypted by qpdf, so the
 * qpdf command has to be available. Most checks name exact object numbers, which follow from the
 * breadth-first walk starting at the trailer; a change to the queueing order breaks them even when
 * the output is still a valid PDF. The helpers load_for_save, ensure_file_id and write_xref_stream
 * are also called directly, for cases such as running out of numbers that would be impractical to
 * reach through a whole save.
 */
#include "cos/full_save.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "cos/open.hpp"
#include "cos/parser.hpp"
#include "cos/save_xref.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "cos/testing/save_oracle.hpp"
#include "cos/xref_read.hpp"

namespace ts::cos {
namespace {

using testing::PdfBuilder;
using testing::text_of;
using testing::written;

Document open_built(const PdfBuilder& pdf) { return testing::open_pdf(*pdf.bytes()); }

// A failed save is recorded as a test failure with its message, and the caller goes on with empty
// bytes. Tests that expect a refusal therefore call save_document themselves.
Bytes saved(const Document& document, SaveOptions options = {}) {
    auto bytes = save_document(document, options);
    EXPECT_TRUE(bytes.has_value()) << (bytes ? "" : bytes.error().message());
    return bytes ? std::move(*bytes) : Bytes{};
}

// The object that the last startxref of the file points at.
IndirectObject last_xref_object(const Bytes& file) {
    auto offset = find_startxref(file);
    EXPECT_TRUE(offset.has_value());
    auto parsed = parse_indirect_object(file, static_cast<std::size_t>(*offset), nullptr, {});
    EXPECT_TRUE(parsed.has_value());
    return parsed ? std::move(*parsed) : IndirectObject{};
}

// Catalog 5, information dictionary 9, page tree 30, one page 31; object 40
// is reached by nothing and the catalog refers to a missing object 77.
PdfBuilder scattered_numbers(std::string_view extra_trailer = "") {
    // The numbers have gaps and are out of walking order on purpose, so that an object that kept
    // its old number shows up. The extra text is placed inside the trailer dictionary after /Info,
    // which decides when its references are queued.
    PdfBuilder pdf("%PDF-1.4\n");
    pdf.object(5, "<< /Type /Catalog /Pages 30 0 R /Extra 77 0 R >>");
    pdf.object(9, "<< /Title (Scattered) >>");
    pdf.object(30, "<< /Type /Pages /Kids [31 0 R] /Count 1 >>");
    pdf.object(31, "<< /Type /Page /Parent 30 0 R /MediaBox [0 0 612 792] >>");
    pdf.object(40, "<< /Unreachable true >>");
    // /Size 41 is one more than the highest object, 40, so the reference to 77 points past the
    // table as well as at nothing.
    auto xref = pdf.table(pdf.all_objects(),
                          fmt::format("/Size 41 /Root 5 0 R /Info 9 0 R {}", extra_trailer));
    pdf.startxref(xref);
    return pdf;
}

// What qpdf reads for the catalog's /Reals array of a saved file.
std::vector<double> reals_qpdf_reads(const Bytes& file) {
    testing::TempFile saved_file(file);
    // The catalog is object 1 in a saved file because /Root is the first reference queued, so the
    // number can be fixed here.
    const auto shown = testing::run_command("qpdf --show-object=1 " + saved_file.path().string());
    EXPECT_EQ(shown.exit_code, 0) << shown.output;
    std::vector<double> reals;
    // The local open_built is a text offset and hides the function of that name. "/Reals [" has 8
    // characters, so open_built + 8 is the first character after the bracket, and the substring
    // ends just before the next "]".
    const std::size_t open_built = shown.output.find("/Reals [");
    if (open_built == std::string::npos) return reals;
    std::istringstream values(
        shown.output.substr(open_built + 8, shown.output.find(']', open_built) - open_built - 8));
    for (std::string token; values >> token;) reals.push_back(std::strtod(token.c_str(), nullptr));
    return reals;
}

// The comparison is exact, without a tolerance: the decimal digits written must parse back to the
// very same double. Values beyond the float range come back as the largest float with their sign
// kept, and 1e-300 comes back as 0.
TEST(FullSave, RealsOfEveryMagnitudeAreReadByQpdf) {
    const float largest = std::numeric_limits<float>::max();
    struct Case {
        double value;
        double read;  // what a reader gets back
    } cases[] = {
        {1e20, 1e20},
        {-1e20, -1e20},
        {1e15, 1e15},
        {9.223372036854775808e18, 9.223372036854775808e18},  // 2^63, past every integer
        {123456789.25, 123456789.25},
        {1e38, 1e38},
        {1e39, largest},  // clamped to the largest 32-bit float
        {-1e300, -largest},
        {1e-7, 1e-7},
        {1e-300, 0},
    };
    Array reals;
    for (const Case& c : cases) reals.push_back(Object::real(c.value));
    // Both layouts are tried because the catalog, which holds the array, is written differently in
    // each: as an object of its own or packed into an object stream.
    for (const bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "plain");
        Document document = open_built(testing::simple_pdf(1));
        Object catalog = *get_object(document, 1);
        // The array is copied into the catalog, not moved, because the second pass of the loop
        // needs it again.
        dict_set(*catalog.as_dict(), "Reals", Object(reals));
        set_object(document, 1, 0, std::move(catalog));
        const Bytes file =
            saved(document, {.mod_date = std::nullopt, .id_seed = 1, .compress = compress});
        EXPECT_QPDF_ACCEPTS(file);
        const std::vector<double> read = reals_qpdf_reads(file);
        // The loop below indexes cases by the position in read, so a different count has to stop
        // the test here.
        ASSERT_EQ(read.size(), std::size(cases));
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i], cases[i].read) << cases[i].value;
        }
    }
}

// The file is tiny and comes nowhere near 268435456 bytes (256 MiB), so it is the presence of a
// limit that causes the refusal, not reaching it.
TEST(FullSave, RefusesADocumentOpenedWithADecodeLimit) {
    auto document =
        load_document(testing::simple_pdf(1).bytes(), OpenCredentials::password(), 268435456);
    ASSERT_TRUE(document.has_value());
    auto result = save_document(*document, {});
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().message(),
              "this document was opened read-only with a decode limit and cannot be saved");
}

// The trailer queues 5 and 9, which become 1 and 2. The catalog then adds 30 as 3, while the
// missing 77 turns into null and uses up no number. The page tree adds 31 as 4, and the page's
// /Parent leads back to 30, which already has its number 3. Nothing leads to 40.
TEST(FullSave, RenumbersBreadthFirstAndDropsWhatNothingReaches) {
    Document document = open_built(scattered_numbers());
    Bytes bytes = saved(document);
    const std::string text = text_of(bytes);
    // The second line is a comment of four bytes above 127, the PDF convention that tells transfer
    // tools the file is binary.
    EXPECT_TRUE(text.starts_with("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n")) << text;
    EXPECT_NE(text.find("1 0 obj\n<</Type /Catalog/Pages 3 0 R/Extra null>>\nendobj\n"),
              std::string::npos);
    EXPECT_NE(text.find("2 0 obj\n<</Title (Scattered)>>\nendobj\n"), std::string::npos);
    EXPECT_NE(text.find("3 0 obj\n<</Type /Pages/Kids [4 0 R]/Count 1>>\nendobj\n"),
              std::string::npos);
    EXPECT_NE(text.find("4 0 obj\n<</Type /Page/Parent 3 0 R/MediaBox [0 0 612 792]>>"),
              std::string::npos);
    EXPECT_EQ(text.find("Unreachable"), std::string::npos);
    Document reloaded = testing::reload(bytes);
    EXPECT_EQ(written(*dict_get(reloaded.trailer, "Root")), "1 0 R");
    EXPECT_EQ(written(*dict_get(reloaded.trailer, "Info")), "2 0 R");
    EXPECT_QPDF_ACCEPTS(bytes);
}

TEST(FullSave, CopiesCustomTrailerKeysWithTheirReferencesRemapped) {
    // The custom key's references are queued right after /Root and /Info.
    Document document =
        open_built(scattered_numbers("/Custom [31 0 R 40 0 R 77 0 R] /Prev 3 /XRefStm 9"));
    // The trailer queues 5, 9, 31 and 40 as 1 to 4 before the catalog is walked, so the page gets
    // 3 here although its page tree comes later. /Prev and /XRefStm are offsets into the old file
    // and would point at unrelated bytes in the new one.
    Bytes bytes = saved(document);
    EXPECT_QPDF_ACCEPTS(bytes);
    Document reloaded = testing::reload(bytes);
    EXPECT_EQ(written(*dict_get(reloaded.trailer, "Custom")), "[3 0 R 4 0 R null]");
    EXPECT_EQ(written(*get_object(reloaded, 4)), "<</Unreachable true>>");
    EXPECT_FALSE(dict_contains(reloaded.trailer, "XRefStm"));
}

TEST(FullSave, WritesAClassicTableWithoutCompression) {
    Document document = open_built(testing::simple_pdf(1));
    Bytes bytes = saved(document);
    const std::string text = text_of(bytes);
    // Catalog, information dictionary, page tree, page, content stream.
    std::string table = "xref\n0 6\n0000000000 65535 f \n";
    for (int n = 1; n <= 5; ++n) {
        // The newline in front makes sure the match is a whole line, not the tail of a longer
        // number. It is not part of the object, so the offset in the table is at + 1.
        std::size_t at = text.find(fmt::format("\n{} 0 obj\n", n));
        ASSERT_NE(at, std::string::npos) << n;
        table += fmt::format("{:010} 00000 n \n", at + 1);
    }
    // "startxref" also ends in "xref", but it comes after the table, so the first match is the
    // table keyword itself.
    std::size_t xref = text.find("xref\n");
    ASSERT_NE(xref, std::string::npos);
    // Each entry must be exactly 20 bytes, hence the ten-digit offset, the five-digit generation
    // and the space before the newline; readers find an entry by multiplying.
    EXPECT_EQ(text.substr(xref, table.size()), table);
    EXPECT_NE(text.find("trailer\n<</Root 1 0 R/Info 2 0 R/ID [<"), std::string::npos);
    EXPECT_TRUE(text.ends_with(fmt::format("/Size 6>>\nstartxref\n{}\n%%EOF\n", xref))) << text;
    EXPECT_QPDF_ACCEPTS(bytes);
}

// Object streams and cross-reference streams came with PDF 1.5, so compression raises a lower
// version to 1.5. It never lowers one: 1.7 and 2.0 stay, and 1.4 stays when nothing is compressed.
TEST(FullSave, HeaderVersionIsAtLeast15WithObjectStreams) {
    struct Case {
        const char* header;
        bool compress;
        const char* expected;
    };
    const Case cases[] = {
        {"%PDF-1.4\n", true, "%PDF-1.5\n"},
        {"%PDF-1.7\n", true, "%PDF-1.7\n"},
        {"%PDF-1.4\n", false, "%PDF-1.4\n"},
        {"%PDF-2.0\n", true, "%PDF-2.0\n"},
    };
    for (const Case& c : cases) {
        PdfBuilder pdf(c.header);
        testing::write_page_tree(pdf, 1);
        pdf.startxref(pdf.table(pdf.all_objects(), "/Size 5 /Root 1 0 R"));
        Bytes bytes = saved(open_built(pdf), {.compress = c.compress});
        EXPECT_TRUE(text_of(bytes).starts_with(c.expected)) << c.header;
        EXPECT_QPDF_ACCEPTS(bytes);
    }
}

// The headers have no digits at all, a major number without a minor one, and letters in place of
// digits.
TEST(FullSave, HeaderWithoutAUsableVersionIsWrittenAs14) {
    for (const char* header : {"%PDF-  \n", "%PDF-1\n", "%PDF-x.y\n"}) {
        PdfBuilder pdf(header);
        testing::write_page_tree(pdf, 1);
        pdf.startxref(pdf.table(pdf.all_objects(), "/Size 5 /Root 1 0 R"));
        Bytes bytes = saved(open_built(pdf));
        EXPECT_TRUE(text_of(bytes).starts_with("%PDF-1.4\n")) << header;
        EXPECT_QPDF_ACCEPTS(bytes);
    }
}

TEST(FullSave, WritesADirectCatalogAsAnObject) {
    Document document = new_document();
    // Object 2 is the catalog of a new document. Its value is copied straight into the trailer, so
    // /Root holds a dictionary where PDF demands a reference, and the save has to give it a number
    // of its own.
    dict_set(document.trailer, "Root", Object(*get_object(document, 2)));
    Bytes bytes = saved(document);
    EXPECT_NE(text_of(bytes).find("/Root 1 0 R"), std::string::npos);
    EXPECT_QPDF_ACCEPTS(bytes);
}

// An ordinary reference to a missing object becomes null, but losing one of these two would leave
// a file without pages, so the save fails. The message names the object by its number in the
// source: 7, not the number it would have been given.
TEST(FullSave, RefusesToLoseTheCatalogOrThePageTree) {
    struct Case {
        const char* catalog;  // object 1, or nothing
        const char* message;
    };
    const Case cases[] = {
        {nullptr, "the catalog (object 1) could not be read; nothing was written"},
        {"<< /Type /Catalog /Pages 7 0 R >>",
         "the page tree (object 7) could not be read; nothing was written"},
    };
    for (const Case& c : cases) {
        Document document;
        if (c.catalog) {
            Lexer lexer{
                std::span(reinterpret_cast<const std::uint8_t*>(c.catalog), std::strlen(c.catalog)),
                0};
            set_object(document, 1, 0, *parse_object(lexer, 0));
        }
        dict_set(document.trailer, "Root", Object(Reference{1, 0}));
        auto result = save_document(document, {});
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message(), fmt::format("syntax error at byte 0: {}", c.message));
    }
}

// A new document whose catalog reaches 248 more objects, three of them streams.
Document many_objects() {
    // The 248 objects get numbers 3 to 250 here, after the two of new_document, and index i has
    // number i + 3, so the streams are 13, 103 and 203. Because the catalog lists them in order,
    // they keep these numbers in the saved file, except that catalog and page tree swap places.
    Document document = new_document();
    Array extra;
    for (int i = 0; i < 248; ++i) {
        Dictionary dict;
        dict_set(dict, "Index", Object::integer(i));
        Object object = (i == 10 || i == 100 || i == 200)
                            ? Object(new_stream(std::move(dict), testing::bytes_of("stream data")))
                            : Object(std::move(dict));
        extra.push_back(Object(Reference{add_object(document, std::move(object)), 0}));
    }
    // The loaded object is shared, so its dictionary is copied, changed and put back with
    // set_object instead of being edited in place.
    auto catalog = get_object(document, 2);
    Dictionary dict = *catalog->as_dict();
    dict_set(dict, "Extra", Object(std::move(extra)));
    set_object(document, 2, 0, std::move(dict));
    return document;
}

// Of the 250 objects, the three streams cannot go inside an object stream, which leaves 247 to
// pack: 100, 100 and 47. The containers take the numbers after the objects, 251 to 253, and the
// cross-reference stream comes last as 254.
TEST(FullSave, PacksObjectsIntoStreamsOfAHundred) {
    Bytes bytes = saved(many_objects(), {.compress = true});
    Document reloaded = testing::reload(bytes);
    auto entry = [&](std::uint32_t n) { return document_xref_entry(reloaded, n); };
    // Catalog 1, page tree 2, then the 248 in order: streams at 13, 103, 203.
    for (std::uint32_t n : {13u, 103u, 203u})
        EXPECT_EQ(entry(n)->kind, XrefEntry::Kind::InUse) << n;
    EXPECT_EQ(entry(1), XrefEntry::compressed(251, 0));
    EXPECT_EQ(entry(2), XrefEntry::compressed(251, 1));
    // Numbers 1 to 101 without stream 13 are 100 objects, so 101 is the last in the first
    // container, at index 99.
    EXPECT_EQ(entry(101), XrefEntry::compressed(251, 99));
    EXPECT_EQ(entry(102), XrefEntry::compressed(252, 0));
    // Number 103 is a stream and takes no place, so 104 follows 102 directly at index 1.
    EXPECT_EQ(entry(104), XrefEntry::compressed(252, 1));
    // The last container holds 204 to 250, which is 47 objects, so the final index is 46.
    EXPECT_EQ(entry(250), XrefEntry::compressed(253, 46));
    for (std::uint32_t n : {251u, 252u, 253u, 254u})
        EXPECT_EQ(entry(n)->kind, XrefEntry::Kind::InUse) << n;
    EXPECT_FALSE(entry(255).has_value());
    for (auto [stream, count] : {std::pair{251u, 100}, {252u, 100}, {253u, 47}}) {
        EXPECT_EQ(dict_get_int(get_object(reloaded, stream)->as_stream()->dict, "N"), count);
    }

    IndirectObject xref = last_xref_object(bytes);
    EXPECT_EQ(xref.number, 254u);
    const Dictionary& dict = xref.value.as_stream()->dict;
    EXPECT_EQ(dict_get_int(dict, "Size"), 255);
    const Array& widths = *dict_get(dict, "W")->as_array();
    EXPECT_EQ(written(widths[0]), "1");
    // The third field holds a generation or an index within an object stream. The middle width is
    // not compared.
    EXPECT_EQ(written(widths[2]), "2");
    // The range starts at the free entry 0 and covers 255 numbers, so it includes 254, the
    // cross-reference stream's own entry.
    EXPECT_EQ(written(*dict_get(dict, "Index")), "[0 255]");
    EXPECT_EQ(dict_get_int(reloaded.trailer, "Size"), 255);
    testing::expect_same_content(many_objects(), reloaded);
    EXPECT_QPDF_ACCEPTS(bytes);
}

// For the reloaded file to save to itself, its numbers must already be in walking order, its
// identifier pair must be kept, and the same date must replace the old one without moving it.
TEST(FullSave, SavingAgainGivesTheSameBytes) {
    for (bool compress : {false, true}) {
        Document document = open_built(scattered_numbers());
        SaveOptions options{.mod_date = "D:20240102030405Z", .id_seed = 7, .compress = compress};
        Bytes first = saved(document, options);
        EXPECT_EQ(saved(document, options), first);
        // The saved file is a fixed point: its own save is itself.
        EXPECT_EQ(saved(testing::reload(first), options), first) << compress;
    }
}

// A direct /Info stays in the trailer, so its /Author reference is queued right after /Root and 9
// becomes 2. The new date goes behind the existing entries, and without an /Info a dictionary
// holding just the date is made.
TEST(FullSave, ModificationDateGoesIntoTheInformationDictionary) {
    struct Case {
        const char* trailer_info;
        const char* objects;
        const char* expected_info;
    };
    const Case cases[] = {
        // Written in place, it stays so, with its entries.
        {"/Info << /Title (Direct) /Author 9 0 R >>", "(Someone)",
         "<</Title (Direct)/Author 2 0 R/ModDate (D:20240102030405Z)>>"},
        {"/Info 9 0 R", "<< /Title (Kept) >>", "<</Title (Kept)/ModDate (D:20240102030405Z)>>"},
        // A stream (a page's content, say) is not overwritten by a dictionary.
        {"/Info 9 0 R", "<< /Length 3 >>\nstream\nabc\nendstream", "<</Length 3>>"},
        {"", "", "<</ModDate (D:20240102030405Z)>>"},
    };
    for (const Case& c : cases) {
        PdfBuilder pdf;
        testing::write_page_tree(pdf, 1);
        if (*c.objects) pdf.object(9, c.objects);
        pdf.startxref(
            pdf.table(pdf.all_objects(), fmt::format("/Size 10 /Root 1 0 R {}", c.trailer_info)));
        Document document = open_built(pdf);
        Bytes bytes = saved(document, {.mod_date = "D:20240102030405Z"});
        Document reloaded = testing::reload(bytes);
        // qpdf warns of a stream as /Info, in the original as in the copy.
        const bool info_is_stream = get_object(document, 9)->as_stream() != nullptr;
        if (!info_is_stream) EXPECT_QPDF_ACCEPTS(bytes);
        auto info = resolve_dict(reloaded, *dict_get(reloaded.trailer, "Info"));
        ASSERT_TRUE(info) << c.trailer_info;
        EXPECT_EQ(written(Object(*info)), c.expected_info) << c.trailer_info;
        // The caller's document keeps its own trailer and no changes.
        EXPECT_TRUE(document.changed_objects.empty());
    }
}

// Only an array of exactly two strings is kept as it is. In the other cases a new identifier of 16
// bytes is made and used for both halves.
TEST(FullSave, KeepsAPairIdentifierAndReplacesAnyOther) {
    struct Case {
        const char* id;
        bool kept;
    };
    const Case cases[] = {
        {"/ID [<0102> <0304>]", true},
        {"/ID [<01> <02> <03>]", false},
        {"/ID (not an array)", false},
        {"", false},
    };
    for (const Case& c : cases) {
        PdfBuilder pdf;
        testing::write_page_tree(pdf, 1);
        pdf.startxref(pdf.table(pdf.all_objects(), fmt::format("/Size 5 /Root 1 0 R {}", c.id)));
        Bytes bytes = saved(open_built(pdf), {.id_seed = 1});
        EXPECT_QPDF_ACCEPTS(bytes);
        Document reloaded = testing::reload(bytes);
        const Array* id = dict_get(reloaded.trailer, "ID")->as_array();
        ASSERT_TRUE(id && id->size() == 2) << c.id;
        if (c.kept) {
            EXPECT_EQ(written(Object(*id)), "[<0102> <0304>]");
            continue;
        }
        EXPECT_EQ((*id)[0].as_string()->bytes.size(), 16u) << c.id;
        EXPECT_TRUE(objects_equal((*id)[0], (*id)[1]));
    }
}

TEST(FileIdentifier, HashesTheSeedAndASampleOfTheFile) {
    auto id_of = [](std::uint64_t seed, const Bytes& bytes) {
        // Each call starts from an empty trailer, because an identifier pair already present would
        // be kept and the hash never reached.
        Dictionary trailer;
        ensure_file_id(trailer, seed, bytes);
        return dict_get(trailer, "ID")->as_array()->front().as_string()->bytes;
    };
    const Bytes file = testing::bytes_of("%PDF-1.7 some file bytes");
    EXPECT_EQ(id_of(1, file), id_of(1, file));
    EXPECT_NE(id_of(1, file), id_of(2, file));
    EXPECT_NE(id_of(1, file), id_of(1, testing::bytes_of("%PDF-1.7 other bytes")));
    // The empty input hashes nothing: h is the seed mixed with the basis.
    const std::uint64_t h = 0xcbf29ce484222325ULL;
    std::string expected;
    // The hash is stored with its highest byte first. Seed 0 leaves the basis unchanged, so the
    // identifier starts with the bytes cb f2 9c e4. Only the first 8 of its 16 bytes are compared.
    for (int shift = 56; shift >= 0; shift -= 8) expected.push_back(static_cast<char>(h >> shift));
    EXPECT_EQ(id_of(0, {}).substr(0, 8), expected);
}

// A reader needs the encryption dictionary before it can decrypt any object stream, so that
// dictionary cannot sit inside one. Compression is on, and both objects would be packed like other
// dictionaries if they were not held back.
TEST(FullSave, EncryptedDocumentKeepsItsCatalogAndEncryptionDictionaryOutOfStreams) {
    Bytes plain = *testing::simple_pdf(2).bytes();
    // The user password is "open" and the owner password "full", with 256-bit encryption. Later
    // loads and the qpdf check use the user password.
    Bytes encrypted = testing::qpdf_transform(plain, "--encrypt open full 256 --");
    Document document = testing::reload(encrypted, "open");
    ASSERT_TRUE(document.security);
    Bytes bytes = saved(document, {.compress = true});

    Document reloaded = testing::reload(bytes, "open");
    ASSERT_TRUE(reloaded.security);
    EXPECT_EQ(written(*dict_get(reloaded.trailer, "ID")),
              written(*dict_get(document.trailer, "ID")));
    auto root = dict_get_ref(reloaded.trailer, "Root");
    auto encrypt = dict_get_ref(reloaded.trailer, "Encrypt");
    ASSERT_TRUE(root && encrypt);
    EXPECT_EQ(document_xref_entry(reloaded, root->number)->kind, XrefEntry::Kind::InUse);
    EXPECT_EQ(document_xref_entry(reloaded, encrypt->number)->kind, XrefEntry::Kind::InUse);
    // The encryption dictionary is written as it was read: its /O is the same.
    auto old_encrypt = resolve_dict(document, *dict_get(document.trailer, "Encrypt"));
    auto new_encrypt = resolve_dict(reloaded, Object(*encrypt));
    EXPECT_EQ(dict_get(*new_encrypt, "O")->as_string()->bytes,
              dict_get(*old_encrypt, "O")->as_string()->bytes);
    testing::expect_same_content(document, reloaded);
    EXPECT_QPDF_ACCEPTS(bytes, "open");
}

TEST(FullSave, WritesInTheClearWhenTheTrailerNamesNoEncryption) {
    // A repair may pick a trailer without /Encrypt after a handler was opened
    // from another one; objects encrypted under it would be unreadable.
    Bytes encrypted =
        testing::qpdf_transform(*testing::simple_pdf(2).bytes(), "--encrypt \"\" full 128 --");
    Document document = testing::reload(encrypted);
    ASSERT_TRUE(document.security);
    // Only the trailer entry goes. document.security stays set, so the objects can still be
    // decrypted while they are read, but the writer has to go by the trailer and leave them
    // unencrypted.
    dict_remove(document.trailer, "Encrypt");
    for (bool compress : {false, true}) {
        Bytes bytes = saved(document, {.compress = compress});
        EXPECT_QPDF_ACCEPTS(bytes);
        Document reloaded = testing::reload(bytes);
        EXPECT_FALSE(reloaded.security);
        testing::expect_same_content(document, reloaded);
    }
}

// Each number is asked for with the right and the wrong kind, in both directions. A missing object
// reads as null and is refused although it is not a stream and was not said to be one.
TEST(FullSave, LoadForSaveRefusesAnObjectThatReadsDifferently) {
    Document document = many_objects();
    DocumentCopy copy = clone_document(document);
    struct Case {
        std::uint32_t number;
        bool was_stream;
        bool ok;
    };
    // Object 2 is the catalog, 13 a stream, 999 missing.
    const Case cases[] = {{2, false, true},
                          {2, true, false},
                          {13, true, true},
                          {13, false, false},
                          {999, false, false}};
    for (const Case& c : cases) {
        auto result = load_for_save(copy, c.number, c.was_stream);
        EXPECT_EQ(result.has_value(), c.ok) << c.number;
        if (!c.ok) {
            EXPECT_EQ(
                result.error().message(),
                fmt::format("syntax error at byte 0: object {} read differently while saving; "
                            "nothing was written",
                            c.number));
        }
    }
}

TEST(FullSave, KeepsAContentStreamWithoutEndstreamAsItWasRecovered) {
    const std::string content = "BT /F1 12 Tf 72 700 Td (The whole page) Tj ET";
    PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>");
    // A short /Length and no "endstream": the data runs to "endobj".
    pdf.object(4, "<< /Length 7 >>\nstream\n" + content);
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 5 /Root 1 0 R"));
    // Going by /Length alone would give the first 7 bytes, "BT /F1 ", and lose the text. The saved
    // stream must carry the recovered data together with a length that fits it.
    const Bytes file = saved(open_built(pdf));
    EXPECT_QPDF_ACCEPTS(file);
    const Document reloaded = testing::reload(file);
    // The page was renumbered, so it is looked up through the page tree instead of by its old
    // number 3.
    const SharedObject page = get_object(reloaded, collect_pages(reloaded).at(0).number);
    const SharedObject stream = resolve_object(reloaded, *dict_get(*page->as_dict(), "Contents"));
    ASSERT_NE(stream->as_stream(), nullptr);
    const PdfResult<Bytes> data = decode_stream(*stream->as_stream(), kFullDecodeLimit);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(text_of(*data), content);
}

// Object 5 is never defined. In /Contents its place is removed and the pieces around it close up,
// so [4 5 4] becomes two entries: the repeated 4 is not merged.
TEST(FullSave, DropsAMissingContentStreamFromTheContentArray) {
    PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                  "/Contents [4 0 R 5 0 R 4 0 R] /Keep [5 0 R] >>");
    pdf.stream(4, "", "0 0 m 10 10 l S");
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 6 /Root 1 0 R"));
    const Bytes file = saved(open_built(pdf));
    EXPECT_QPDF_ACCEPTS(file);
    const Document reloaded = testing::reload(file);
    const Dictionary page = collect_pages(reloaded).at(0).dict;
    const Object* contents = dict_get(page, "Contents");
    ASSERT_NE(contents, nullptr);
    ASSERT_NE(contents->as_array(), nullptr);
    EXPECT_EQ(contents->as_array()->size(), 2u);
    // Other arrays keep their places.
    EXPECT_EQ(written(*dict_get(page, "Keep")), "[null]");
}

TEST(FullSave, RefusesACrossReferenceStreamPastTheLastNumber) {
    Bytes out;
    Dictionary trailer;
    std::map<std::uint32_t, XrefEntry> entries{{1, XrefEntry::in_use(15, 0)}};
    // The last argument is the stream's own number. For 4294967295, the largest 32-bit value,
    // /Size would have to be 4294967296, which wraps to 0 in 32 bits. The call fails before it
    // appends anything to out.
    auto refused = write_xref_stream(out, 0, trailer, entries, 4294967295u);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().detail, "too many objects to save");
    EXPECT_TRUE(out.empty());
    // The last usable number still works, and /Size is one more, unwrapped.
    ASSERT_TRUE(write_xref_stream(out, 0, trailer, entries, 4294967294u).has_value());
    // The trailer is updated by the call: /Size is set in the dictionary the caller passed in.
    EXPECT_EQ(dict_get_int(trailer, "Size"), 4294967295);
}

}  // namespace
}  // namespace ts::cos
