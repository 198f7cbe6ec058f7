/*
 * Builds small PDF files in memory, opens and edits them, and checks what save_update makes of
 * them. The usual path runs from a built file through open_pdf and an edit (touch, or a direct
 * write to changed_objects) to updated, after which appended_part cuts off the old bytes so that
 * the new section can be compared as text. Many tests then reopen the result and also hand it to
 * qpdf, so a mistake shared by this library's writer and reader can still show. Expected texts
 * spell out object numbers, offsets and /Size values, so they depend on how the builder numbers
 * its objects. Each test builds its own input and shares no state with the others.
 */
#include "cos/incremental_save.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "cos/parser.hpp"
#include "cos/protection.hpp"
#include "cos/snapshot.hpp"
#include "cos/stream.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "cos/testing/save_oracle.hpp"
#include "cos/xref_read.hpp"

namespace ts::cos {
namespace {

using testing::open_pdf;
using testing::PdfBuilder;
using testing::text_of;
using testing::touch;

// Saves and unwraps in one step. A failed save is recorded with its message and yields empty
// bytes, so the calling test runs on; gtest's ASSERT macros cannot be used here because the
// function returns a value. Tests that expect a refusal call save_update themselves.
Bytes updated(const Document& document, SaveOptions options = {}) {
    auto bytes = save_update(document, options);
    EXPECT_TRUE(bytes.has_value()) << (bytes ? "" : bytes.error().message());
    return bytes ? std::move(*bytes) : Bytes{};
}

// What the update appended after the old bytes.
std::string appended_part(const Bytes& old_file, const Bytes& new_file) {
    // The central promise of an incremental save: the old file is an unaltered prefix of the new
    // one. Checking it here covers every test that looks at the appended text.
    EXPECT_TRUE(std::equal(old_file.begin(), old_file.end(), new_file.begin()));
    return std::string(new_file.begin() + static_cast<std::ptrdiff_t>(old_file.size()),
                       new_file.end());
}

// Objects 1..7 (a catalog, a page tree and pages) and a cross-reference
// stream 8, /Size 9.
Bytes stream_form_file() {
    PdfBuilder pdf;
    testing::write_page_tree(pdf, 2);
    pdf.object(7, "<< /Note (seven) >>");
    auto entries = pdf.all_objects();
    // The stream lists itself, so its offset is taken from pdf.size() just before it is written.
    // Writing anything between this line and the xref_stream call would make entry 8 point to the
    // wrong place.
    entries.emplace_back(8, XrefEntry::in_use(pdf.size(), 0));
    auto at = pdf.xref_stream(8, entries, "/Size 9 /Root 1 0 R");
    pdf.startxref(at);
    return *pdf.bytes();
}

TEST(IncrementalSave, TableFormListsOnlyTheChangedObjects) {
    const Bytes file = *testing::simple_pdf(5).bytes();  // objects 1..13, /Size 14
    Document document = open_pdf(file);
    touch(document, 3);
    touch(document, 12);
    Bytes bytes = updated(document);
    const std::string added = appended_part(file, bytes);
    const std::uint64_t old_startxref = *find_startxref(file);

    const std::size_t twelve = added.find("12 0 obj\n");
    // The first match is the table's own keyword: "startxref" also ends in these letters but
    // stands after the trailer.
    const std::size_t xref = added.find("xref\n");
    ASSERT_TRUE(added.starts_with("3 0 obj\n"));
    ASSERT_NE(twelve, std::string::npos);
    // Objects 3 and 12 are not neighbours, so the table has two runs of one entry each, and two
    // runs are far too few for bridging. The old file ends in a line break, so nothing is inserted
    // and object 3 starts exactly at file.size(); object 12 starts at file.size() plus its
    // position in the appended text.
    const std::string table =
        fmt::format("xref\n3 1\n{:010} 00000 n \n12 1\n{:010} 00000 n \ntrailer\n<<", file.size(),
                    file.size() + twelve);
    EXPECT_EQ(added.substr(xref, table.size()), table);
    // No number was added, so /Size stays at 14, and the remaining keys are carried over from the
    // old trailer.
    EXPECT_NE(added.find("trailer\n<</Size 14/Root 1 0 R/Info 13 0 R/ID ["), std::string::npos)
        << added;
    EXPECT_NE(added.find(fmt::format("/Prev {}>>", old_startxref)), std::string::npos) << added;
    EXPECT_TRUE(added.ends_with(fmt::format(">>\nstartxref\n{}\n%%EOF\n", file.size() + xref)));
    Document reloaded = testing::reload(bytes);
    testing::expect_same_content(document, reloaded);
    EXPECT_EQ(revision_ends(reloaded).size(), 2u);
    EXPECT_QPDF_ACCEPTS(bytes);
}

// A reader that goes through a section's runs one by one pays for each on
// every lookup: many scattered changes are written as one run, the numbers
// between them with the entries the file already has.
TEST(IncrementalSave, BridgesShortGapsBetweenManyScatteredChanges) {
    const Bytes file = *testing::simple_pdf(100).bytes();
    Document document = open_pdf(file);
    // Touches 3, 6, ... 201, which is 67 numbers and so 67 separate runs, just over the 64 that
    // are left alone. Each gap holds two numbers, well within the longest bridged gap of 16. With
    // three fewer changes the table would keep its scattered runs and the checks below would fail.
    for (std::uint32_t n = 3; n <= 201; n += 3) touch(document, n);
    Bytes bytes = updated(document);
    const std::string added = appended_part(file, bytes);
    const std::size_t xref = added.find("xref\n");
    const std::size_t trailer = added.find("trailer\n", xref);
    ASSERT_NE(trailer, std::string::npos);
    const std::string table = added.substr(xref, trailer - xref);
    EXPECT_TRUE(table.starts_with("xref\n3 199\n")) << table.substr(0, 40);
    // One line for "xref", one for the run's header "3 199" and one for each of the numbers 3 to
    // 201.
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 2 + 199);
    Document reloaded = testing::reload(bytes);
    // Looks at the first number of each gap (4, 7, ... 199). None was changed, so its entry in the
    // new section must equal the one the old file gave.
    for (std::uint32_t n = 4; n <= 200; n += 3) {
        EXPECT_EQ(document_xref_entry(reloaded, n), document_xref_entry(document, n)) << n;
    }
    testing::expect_same_content(document, reloaded);
    EXPECT_EQ(revision_ends(reloaded).size(), 2u);
    EXPECT_QPDF_ACCEPTS(bytes);
}

TEST(IncrementalSave, BridgesGapsInACrossReferenceStreamToo) {
    PdfBuilder pdf;
    testing::write_page_tree(pdf, 2);
    for (std::uint32_t n = 7; n <= 206; ++n) pdf.object(n, fmt::format("<< /N {} >>", n));
    auto entries = pdf.all_objects();
    entries.emplace_back(207, XrefEntry::in_use(pdf.size(), 0));
    pdf.startxref(pdf.xref_stream(207, entries, "/Size 208 /Root 1 0 R"));
    const Bytes file = *pdf.bytes();
    Document document = open_pdf(file);
    // Again 67 changed numbers, 7, 10, ... 205, each two apart from the next, this time in a file
    // whose newest section is a stream.
    for (std::uint32_t n = 7; n <= 205; n += 3) touch(document, n);
    Bytes bytes = updated(document);
    auto xref =
        parse_indirect_object(bytes, static_cast<std::size_t>(*find_startxref(bytes)), nullptr, {});
    ASSERT_TRUE(xref.has_value());
    // 7 to 205 form one run of 199. Objects 206 and 207 lie past the last change, and only gaps
    // between changes are bridged, so they are left to the old section. The new stream takes
    // number 208, the old /Size, and lists itself in a run of its own.
    EXPECT_EQ(testing::written(*dict_get(xref->value.as_stream()->dict, "Index")), "[7 199 208 1]");
    Document reloaded = testing::reload(bytes);
    for (std::uint32_t n = 8; n <= 205; n += 3) {
        EXPECT_EQ(document_xref_entry(reloaded, n), document_xref_entry(document, n)) << n;
    }
    testing::expect_same_content(document, reloaded);
    EXPECT_QPDF_ACCEPTS(bytes);
}

TEST(IncrementalSave, StreamFormWritesAStreamNumberedWithTheOldSize) {
    const Bytes file = stream_form_file();
    Document document = open_pdf(file);
    touch(document, 7);
    Bytes bytes = updated(document);
    auto xref =
        parse_indirect_object(bytes, static_cast<std::size_t>(*find_startxref(bytes)), nullptr, {});
    ASSERT_TRUE(xref.has_value());
    // The old /Size 9 is the first number not in use, so the new stream becomes object 9 and /Size
    // grows to 10 to cover it. /Index therefore names the changed object 7 and the stream itself.
    EXPECT_EQ(xref->number, 9u);
    const Dictionary& dict = xref->value.as_stream()->dict;
    EXPECT_EQ(testing::written(*dict_get(dict, "Index")), "[7 1 9 1]");
    EXPECT_EQ(dict_get_int(dict, "Size"), 10);
    EXPECT_EQ(dict_get_int(dict, "Prev"), static_cast<std::int64_t>(*find_startxref(file)));
    Document reloaded = testing::reload(bytes);
    EXPECT_EQ(document_xref_entry(reloaded, 9)->kind, XrefEntry::Kind::InUse);
    testing::expect_same_content(document, reloaded);
    EXPECT_QPDF_ACCEPTS(bytes);
}

TEST(IncrementalSave, InsertsALineBreakOnlyWhenTheFileLacksOne) {
    const std::string base = text_of(*testing::simple_pdf(1).bytes());  // ends "%%EOF\n"
    struct Case {
        std::string file;
        bool line_break_added;
    };
    // Either "\n" or "\r" as the last byte counts as a line break. Only the second case, which
    // ends in "%%EOF", gets one inserted; the offsets must then start from file.size() + 1, or the
    // reload below would look for object 3 one byte too early.
    const Case cases[] = {
        {base, false},
        {base.substr(0, base.size() - 1), true},
        {base.substr(0, base.size() - 1) + "\r", false},
    };
    for (const Case& c : cases) {
        const Bytes file = testing::bytes_of(c.file);
        Document document = open_pdf(file);
        touch(document, 3);
        Bytes bytes = updated(document);
        const std::string added = appended_part(file, bytes);
        EXPECT_EQ(added.starts_with("\n3 0 obj\n"), c.line_break_added);
        EXPECT_EQ(added.starts_with("3 0 obj\n"), !c.line_break_added);
        // The object's recorded offset is where its header really is.
        Document reloaded = testing::reload(bytes);
        EXPECT_TRUE(dict_contains(*get_object(reloaded, 3)->as_dict(), "Touched"));
        EXPECT_QPDF_ACCEPTS(bytes);
    }
}

TEST(IncrementalSave, DeletedObjectBecomesAFreeEntryWithItsGeneration) {
    const Bytes file = *testing::simple_pdf(2).bytes();
    for (bool stream_form : {false, true}) {
        const Bytes source = stream_form ? stream_form_file() : file;
        Document document = open_pdf(source);
        // Enters the deletion directly. The generation in the change goes straight into the free
        // entry, so 5 must come back both in the table row and after reloading; an entry written
        // with generation 0 would fail.
        document.changed_objects[6] = ChangedEntry::deleted(5);
        Bytes bytes = updated(document);
        const std::string added = appended_part(source, bytes);
        // Nothing is written for it; only the stream form writes an object,
        // its cross-reference stream 9.
        EXPECT_EQ(added.find(" 0 obj"),
                  stream_form ? added.find("9 0 obj") + 1 : std::string::npos);
        Document reloaded = testing::reload(bytes);
        EXPECT_EQ(document_xref_entry(reloaded, 6), XrefEntry::free(5)) << stream_form;
        EXPECT_TRUE(get_object(reloaded, 6)->is_null());
        EXPECT_QPDF_ACCEPTS(bytes);
        if (!stream_form) {
            EXPECT_NE(added.find("6 1\n0000000000 00005 f \n"), std::string::npos) << added;
        }
    }
}

TEST(IncrementalSave, WithoutChangesAppendsAnEmptySection) {
    const Bytes file = *testing::simple_pdf(1).bytes();
    Bytes bytes = updated(open_pdf(file));
    const std::string added = appended_part(file, bytes);
    // "0 0" is a section with no entries. With no object in front of it the table starts at
    // file.size(), which is the value expected after startxref.
    EXPECT_TRUE(added.starts_with("xref\n0 0\ntrailer\n<<")) << added;
    EXPECT_NE(added.find(fmt::format("/Prev {}", *find_startxref(file))), std::string::npos);
    EXPECT_TRUE(added.ends_with(fmt::format("\nstartxref\n{}\n%%EOF\n", file.size()))) << added;
    EXPECT_QPDF_ACCEPTS(bytes);
}

TEST(IncrementalSave, ModificationDateUpdatesTheInformationDictionary) {
    const Bytes file = *testing::simple_pdf(1).bytes();  // /Info is object 5
    Document document = open_pdf(file);
    Bytes bytes = updated(document, {.mod_date = "D:20240102030405Z"});
    const std::string added = appended_part(file, bytes);
    EXPECT_TRUE(added.starts_with(
        "5 0 obj\n<</Title (Plain title)/Producer (tests)/ModDate (D:20240102030405Z)>>"))
        << added;
    // The date is set on a copy made inside save_update, so the caller's document must not show a
    // change it did not make.
    EXPECT_TRUE(document.changed_objects.empty());
    EXPECT_QPDF_ACCEPTS(bytes);
}

TEST(IncrementalSave, OffsetsCountFromTheHeaderWhenTheFileDoes) {
    const std::string junk = "junk before!";  // 12 bytes
    const Bytes file = testing::bytes_of(junk + text_of(*testing::simple_pdf(1).bytes()));
    Document document = open_pdf(file);
    ASSERT_EQ(document.header_offset, 12u);
    ASSERT_TRUE(document.xref_sections->back().read_relative_to_header);
    touch(document, 3);
    Bytes bytes = updated(document);
    const std::string text = text_of(bytes);
    const std::size_t object = text.rfind("3 0 obj\n");
    // The file counts from its header, so the update has to as well: what is recorded is the real
    // position less the 12 bytes of junk. rfind picks the appended object 3 rather than the old
    // one.
    EXPECT_NE(text.find(fmt::format("3 1\n{:010} 00000 n \n", object - 12)), std::string::npos);
    // The leading line break in the pattern keeps "startxref" from matching; the + 1 steps over it
    // to the keyword.
    const std::size_t xref = text.rfind("\nxref\n") + 1;
    EXPECT_TRUE(text.ends_with(fmt::format("startxref\n{}\n%%EOF\n", xref - 12)));
    Document reloaded = open_pdf(bytes);
    EXPECT_TRUE(dict_contains(*get_object(reloaded, 3)->as_dict(), "Touched"));
    EXPECT_QPDF_ACCEPTS(bytes);
}

// Read from byte 0, the update's offsets land on the blanks before the file's
// last object and table, which the reader skips to; the update is read as it
// is written, with its own object and section.
TEST(IncrementalSave, AnUpdateCountingFromTheHeaderIsReadPastBlanksBeforeTheOldOne) {
    const std::size_t junk = 500;
    PdfBuilder pdf;
    testing::write_page_tree(pdf, 1);
    // Read from byte 0, a recorded offset lands 500 bytes before the real place. The old object,
    // its table and the file's tail must together stay within 500 bytes, and the 601 blanks must
    // outlast what is left of the 500, so that the wrong place falls inside the blanks. Changing
    // the junk length or the blanks upsets this balance.
    pdf.raw(std::string(600, ' ') + "\n");
    const std::uint64_t old_object = pdf.object(5, "<< /Version (old) >>");
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 6 /Root 1 0 R"));
    Document document = open_pdf(testing::bytes_of(std::string(junk, 'j') + pdf.str()));
    ASSERT_TRUE(document.xref_sections->back().read_relative_to_header);
    touch(document, 5);
    const Bytes bytes = updated(document);
    const std::string text = text_of(bytes);
    const std::size_t new_object = text.rfind("5 0 obj\n");
    const std::size_t new_table = text.rfind("\nxref\n") + 1;
    // Confirms the setup before anything is concluded from it: from byte 0, the offsets of the new
    // object and of the new table both lead over blanks to old object 5. From the header they name
    // a first byte, which is the case where reads_from_header_first returns true.
    ASSERT_EQ(text.find_first_not_of(" \n", new_object - junk), junk + old_object);
    ASSERT_EQ(text.find_first_not_of(" \n", new_table - junk), junk + old_object);
    const Document reloaded = open_pdf(bytes);
    EXPECT_FALSE(reloaded.repaired_on_load);
    EXPECT_EQ(reloaded.xref_sections->size(), 2u);
    EXPECT_TRUE(dict_contains(*get_object(reloaded, 5)->as_dict(), "Touched"));
    EXPECT_EQ(collect_pages(reloaded).size(), 1u);
}

// A damaged row (its generation no number) is read alike by the reader of
// a whole table, which took this file (its trailer has no /Size), and by the
// reader of sections in place, which takes the update's chain: the update
// opens again without repair.
TEST(IncrementalSave, AnUpdateReadsTheOldRowsAsTheFileWasRead) {
    PdfBuilder pdf;
    testing::write_page_tree(pdf, 1);
    const std::uint64_t at = pdf.size();
    pdf.raw("xref\n0 5\n");
    for (const auto& [number, entry] : pdf.all_objects()) {
        // Three bytes of 0xFF, a backtick and a 0 fill the five places of the generation, so the
        // row is still 20 bytes long and the rows after it stay aligned. Only the generation is
        // damaged; the offset and the "n" can still be read.
        pdf.raw(number == 2 ? fmt::format("{:010} \xff\xff\xff`0 n\r\n", entry.offset)
                            : PdfBuilder::table_line(entry));
    }
    pdf.raw("trailer\n<< /Root 1 0 R >>\n");
    pdf.startxref(at);
    const Bytes file = *pdf.bytes();
    Document document = open_pdf(file);
    ASSERT_FALSE(document.repaired_on_load);
    ASSERT_EQ(collect_pages(document).size(), 1u);
    touch(document, 3);
    const Bytes bytes = updated(document);
    const Document reloaded = open_pdf(bytes);
    EXPECT_FALSE(reloaded.repaired_on_load)
        << (reloaded.warnings ? reloaded.warnings->front() : std::string());
    EXPECT_EQ(reloaded.xref_sections->size(), 2u);
    // The update holds only object 3, so this entry comes from the damaged row in the old section:
    // its offset is kept and its generation reads as 0.
    EXPECT_EQ(document_xref_entry(reloaded, 2), XrefEntry::in_use(pdf.offset_of(2), 0));
    EXPECT_EQ(collect_pages(reloaded).size(), 1u);
}

TEST(IncrementalSave, FallsBackToAFullSave) {
    const Bytes file = *testing::simple_pdf(1).bytes();
    struct Case {
        const char* label;
        Document document;
    };
    std::vector<Case> cases;
    cases.push_back({"new document", new_document()});
    Document protection_removed = open_pdf(file);
    remove_encryption(protection_removed);
    cases.push_back({"protection changed", std::move(protection_removed)});
    Document rewrite = open_pdf(file);
    rewrite.rewrite_required = true;
    cases.push_back({"rewrite required", std::move(rewrite)});
    // Damaged cross-reference data: the index is rebuilt by scanning.
    std::string damaged = text_of(file);
    // "startxref\n" is 10 characters long, so the replacement starts at the first digit of the
    // offset. Three characters replace three, and the file keeps its length.
    damaged.replace(damaged.rfind("startxref\n") + 10, 3, "999");
    cases.push_back({"repaired", open_pdf(testing::bytes_of(damaged))});
    // A rebuilt index leaves no sections, and that is what sends save_update to the full save,
    // since there is no section for /Prev to point to.
    ASSERT_TRUE(cases.back().document.xref_sections->empty());

    for (const Case& c : cases) {
        // Both saves get the same seed, since the file identifier is made with it and the outputs
        // are compared byte for byte.
        Bytes bytes = updated(c.document, {.id_seed = 3});
        EXPECT_EQ(bytes, *save_document(c.document, {.id_seed = 3})) << c.label;
        EXPECT_TRUE(text_of(bytes).starts_with("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj")) << c.label;
        EXPECT_QPDF_ACCEPTS(bytes);
    }
}

// Runs once for RC4 and once each for 128-bit and 256-bit AES. The trailer's file identifier is
// left alone for an encrypted file, as the 128-bit keys are derived from it.
TEST(IncrementalSave, EncryptsChangedObjectsWithTheFileHandler) {
    const Bytes plain = *testing::simple_pdf(2).bytes();
    for (const char* encryption :
         {"--encrypt open full 128 --use-aes=n --", "--encrypt open full 128 --use-aes=y --",
          "--encrypt open full 256 --"}) {
        const Bytes file = testing::qpdf_transform(plain, encryption);
        Document document = open_pdf(file, "open");
        ASSERT_TRUE(document.security) << encryption;
        // A compressed content stream: qpdf's check decodes it, which fails
        // on wrongly encrypted data.
        const std::string content = "BT /F1 24 Tf 72 700 Td (Changed text) Tj ET";
        Dictionary dict;
        Stream stream = new_flate_stream(dict, testing::bytes_of(content));
        const std::uint32_t page = collect_pages(document)[0].number;
        Dictionary page_dict = *get_object(document, page)->as_dict();
        dict_set(page_dict, "Contents",
                 Object(Reference{add_object(document, Object(std::move(stream))), 0}));
        // A string inside a dictionary is encrypted on its own, apart from stream data, so it
        // needs a check besides the content stream.
        dict_set(page_dict, "Label", Object::string("a string to encrypt"));
        // The page keeps its number and generation. With the 128-bit methods both enter the
        // object's key, so the header written and the key used must agree on them.
        set_object(document, page, object_generation(document, page), std::move(page_dict));

        Bytes bytes = updated(document);
        EXPECT_EQ(text_of(bytes).find("Changed text"), std::string::npos) << encryption;
        EXPECT_EQ(text_of(bytes).find("a string to encrypt"), std::string::npos) << encryption;
        Document reloaded = testing::reload(bytes, "open");
        testing::expect_same_content(document, reloaded);
        EXPECT_QPDF_ACCEPTS(bytes, "open");
    }
}

TEST(IncrementalSave, RefusesACrossReferenceStreamPastTheLastNumber) {
    Document document = open_pdf(stream_form_file());
    touch(document, 7);
    // The size passed on is the larger of this and the old /Size 9, hence 4294967295. A
    // cross-reference stream would take that number for itself and need /Size 4294967296, which
    // does not fit in 32 bits.
    document.next_number = 4294967295u;
    auto refused = save_update(document, {});
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message(), "syntax error at byte 0: too many objects to save");
    // A table carries /Size 4294967295 without needing a number of its own.
    Document table = open_pdf(*testing::simple_pdf(1).bytes());
    touch(table, 3);
    table.next_number = 4294967295u;
    auto bytes = save_update(table, {});
    ASSERT_TRUE(bytes.has_value());
    EXPECT_NE(text_of(*bytes).find("trailer\n<</Size 4294967295/"), std::string::npos);
}

TEST(IncrementalSave, RefusesADocumentOpenedWithADecodeLimit) {
    auto document =
        load_document(testing::simple_pdf(1).bytes(), OpenCredentials::password(), 268435456);
    ASSERT_TRUE(document.has_value());
    // The document is unchanged and still refused: the decode limit is tested before anything
    // else, so such a document does not reach the full save either.
    auto result = save_update(*document, {});
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, PdfError::Kind::ReadOnly);
}

}  // namespace
}  // namespace ts::cos
