/*
 * Builds small PDF files in memory with PdfBuilder, runs them through read(), and checks what
 * comes back: the index, trailer, section list, warnings and dropped entries. An object's offset
 * is known only once the object is written, so the cases write objects first, then the table or
 * stream that lists them, then startxref. Many cases also pin whether the lazy form or the map
 * form was taken, since both must answer look-ups alike. Between and after these, the startxref
 * search, the usual-row decoder, the decimal parser, the map builder and the merge are called
 * directly.
 */
#include "cos/xref.hpp"

#include <gtest/gtest.h>

#include <tuple>

#include "cos/testing/pdf_builder.hpp"
#include "cos/xref_read.hpp"
#include "cos/xref_rows.hpp"
#include "cos/xref_table.hpp"
#include "filters/flate.hpp"

namespace ts::cos {
namespace {

using testing::Entries;
using testing::PdfBuilder;

// The bytes travel with the result because a look-up is given them along with the index: a lazily
// kept table is answered from the rows in the file. The members that look into `xref` dereference
// it unchecked, so a test has to assert that the read succeeded before it calls them.
struct ReadResult {
    PdfResult<CrossReference> xref;
    std::vector<std::string> warnings;
    SharedBytes bytes;

    std::optional<XrefEntry> entry(std::uint32_t n) const {
        return xref_entry(xref->index, n, *bytes);
    }
    // The entry of rows placed by number from the ones the reader decoded.
    std::optional<XrefEntry> entry_as_read(std::uint32_t n) const {
        // The index is copied once and the same shared pointer goes to both the constructor and
        // the look-up. Comparing this answer with entry() shows that the rows decoded during the
        // walk agree with the ones read again from the bytes.
        const auto index = std::make_shared<const XrefIndex>(xref->index);
        XrefRows rows(index, *bytes, xref->rows_as_read);
        return rows.entry(index, *bytes, n);
    }
    // The index is a variant: XrefSections is the lazy form, and a file that could not be kept
    // that way holds the merged map instead.
    bool lazy() const { return std::holds_alternative<XrefSections>(xref->index); }
};

// `header_offset` is the number of bytes before the PDF header; the default of 0 suits a file that
// starts with it.
ReadResult read(const std::string& file, std::uint64_t header_offset = 0) {
    // The result has no empty state, so it begins as an error that the call below replaces. The
    // bytes have to be in place first, as the call reads them from `r`.
    ReadResult r{
        std::unexpected(PdfError::not_pdf()), {}, share_bytes(Bytes(file.begin(), file.end()))};
    // Warnings go straight into `r`, so they are kept even when the read itself fails, and a test
    // can check both.
    r.xref = read_cross_reference({r.bytes, *r.bytes}, 1073741824, header_offset, r.warnings);
    return r;
}

// A whole expected error, so that a comparison covers the byte offset as well as the message.
PdfError syntax(std::string message, std::uint64_t offset) {
    return PdfError::syntax(std::move(message), offset);
}

// The plain case: rows at equal distances and a /Size of 8, one above the highest number 7, meet
// the conditions of the lazy form. Object 0 can be looked up as a free entry but is missing from
// the object numbers, which list live objects.
TEST(Xref, ClassicTableIsReadLazilyWithTheTrailerAndSectionInfo) {
    PdfBuilder pdf = testing::simple_pdf(2);
    ReadResult r = read(pdf.str());
    ASSERT_TRUE(r.xref) << r.xref.error().message();
    EXPECT_TRUE(r.lazy());
    EXPECT_EQ(r.entry(0), XrefEntry::free(65535));
    EXPECT_EQ(r.entry(3), XrefEntry::in_use(pdf.offset_of(3), 0));
    EXPECT_FALSE(r.entry(99));
    EXPECT_EQ(dict_get_int(r.xref->trailer, "Size"), 8);
    ASSERT_EQ(r.xref->sections.size(), 1u);
    EXPECT_FALSE(r.xref->sections[0].is_stream);
    EXPECT_EQ(xref_object_numbers(r.xref->index, *r.bytes),
              (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(r.warnings.empty());
}

TEST(Xref, LfOnlyEntriesKeepAStrideOf19AndMixedLineEndsTakeTheMapForm) {
    PdfBuilder pdf;
    testing::write_page_tree(pdf, 1);
    std::uint64_t xref = pdf.table(pdf.all_objects(), "/Size 5 /Root 1 0 R", "\n");
    pdf.startxref(xref);
    ReadResult lf = read(pdf.str());
    ASSERT_TRUE(lf.lazy());
    const auto& part = std::get<XrefSections>(lf.xref->index).sections[0].primary;
    // A row is 10 + 1 + 5 + 1 + 1 = 18 bytes up to its type, and a lone line feed makes 19. The
    // stride is measured from row to row, so this table is as regular as one with 20-byte rows.
    EXPECT_EQ(part.subsections[0].stride, 19u);

    PdfBuilder mixed;
    testing::write_page_tree(mixed, 1);
    std::uint64_t at = mixed.size();
    mixed.raw("xref\n0 5\n");
    Entries all = mixed.all_objects();
    // Even rows take 20 bytes and odd ones 19, so the rows start at 0, 20, 39, 59 and 78. The
    // second row sets the stride to 20, the third lies only 19 further on, and the lazy reader
    // gives up without an error. The map form then has to give the same entries.
    for (std::size_t i = 0; i < all.size(); ++i) {
        mixed.raw(PdfBuilder::table_line(all[i].second, i % 2 ? "\n" : "\r\n"));
    }
    mixed.raw("trailer\n<< /Size 5 /Root 1 0 R >>\n");
    mixed.startxref(at);
    ReadResult m = read(mixed.str());
    ASSERT_TRUE(m.xref);
    EXPECT_FALSE(m.lazy());
    for (std::uint32_t n = 0; n < 5; ++n) EXPECT_EQ(m.entry(n), all[n].second) << n;
}

TEST(Xref, StartxrefIsSearchedInTheLast4096Bytes) {
    struct Case {
        std::string file;
        PdfResult<std::int64_t> expected;
    };
    // The keyword and its value take 12 bytes, and the 4096 blanks after them push the whole of it
    // just out of the searched window.
    std::string far = "startxref\n0\n" + std::string(4096, ' ');
    // A missing keyword is reported at the end of the file, a bad value at the keyword: byte 3 in
    // "xx startxref -5". A negative number, a real (even 12.0) and a name are all refused, a
    // comment before the number is skipped, and of two keywords the last one counts.
    const Case cases[] = {
        {"startxre", std::unexpected(syntax("no startxref", 8))},
        {far, std::unexpected(syntax("no startxref", far.size()))},
        {"xx startxref -5", std::unexpected(syntax("bad startxref value", 3))},
        {"startxref 12.0", std::unexpected(syntax("bad startxref value", 0))},
        {"startxref /Name", std::unexpected(syntax("bad startxref value", 0))},
        {"startxref % comment\n 17", 17},
        {"startxref 5 startxref 9", 9},
    };
    for (const Case& c : cases) {
        Bytes bytes(c.file.begin(), c.file.end());
        EXPECT_EQ(find_startxref(bytes), c.expected) << c.file;
    }
}

TEST(Xref, SubsectionNumberedFromOneWithObjectZerosEntryIsReadFromZero) {
    PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    std::uint64_t at = pdf.size();
    // The header claims objects 1 to 3, but the first row is the free entry with offset 0 and
    // generation 65535, and the second leads to "1 0 obj". Both signs are needed before the rows
    // are renumbered 0 to 2. Taken literally, object 1 would be free and object 2 would point at
    // object 1.
    pdf.raw("xref\n1 3\n");
    pdf.raw(PdfBuilder::table_line(XrefEntry::free(65535)));
    pdf.raw(PdfBuilder::table_line(XrefEntry::in_use(pdf.offset_of(1), 0)));
    pdf.raw(PdfBuilder::table_line(XrefEntry::in_use(pdf.offset_of(2), 0)));
    pdf.raw("trailer\n<< /Size 3 /Root 1 0 R >>\n");
    pdf.startxref(at);
    const std::string warning = fmt::format(
        "xref subsection at {} is numbered from 1 but begins with object 0's entry; read from 0",
        at);
    ReadResult lazy = read(pdf.str());
    ASSERT_TRUE(lazy.xref);
    EXPECT_TRUE(lazy.lazy());
    EXPECT_EQ(lazy.entry(1), XrefEntry::in_use(pdf.offset_of(1), 0));
    EXPECT_EQ(lazy.entry(0), XrefEntry::free(65535));
    EXPECT_EQ(lazy.warnings, std::vector<std::string>{warning});

    // The map form records the same warning (/Size too small forces it).
    std::string small = pdf.str();
    // The highest number is 2, so /Size 2 no longer exceeds it and the lazy form is refused. The
    // replacement is as long as the text it replaces, which keeps every offset valid.
    small.replace(small.find("/Size 3"), 7, "/Size 2");
    ReadResult map = read(small);
    ASSERT_TRUE(map.xref);
    EXPECT_FALSE(map.lazy());
    EXPECT_EQ(map.entry(2), XrefEntry::in_use(pdf.offset_of(2), 0));
    // Exactly one warning is expected: giving up the lazy form must not leave a second copy
    // behind.
    EXPECT_EQ(map.warnings, std::vector<std::string>{warning});
}

TEST(Xref, InUseEntryAtOffsetZeroIsDroppedAndAnOlderSectionDecides) {
    PdfBuilder pdf;
    testing::write_page_tree(pdf, 1);
    pdf.object(5, "(old)");
    Entries old_entries = pdf.all_objects();
    std::uint64_t first = pdf.table(old_entries, "/Size 6 /Root 1 0 R");
    pdf.startxref(first);
    std::uint64_t second = pdf.size();
    // Two in-use rows at offset 0 with different outcomes. The one for object 0 is skipped without
    // a trace; the one for object 5 stops the lazy reader, and the map form records it as dropped
    // and leaves the number open for an older section.
    pdf.raw("xref\n0 1\n0000000000 65535 n\r\n5 1\n0000000000 00000 n\r\n");
    pdf.raw(fmt::format("trailer\n<< /Size 6 /Root 1 0 R /Prev {} >>\n", first));
    pdf.startxref(second);
    ReadResult r = read(pdf.str());
    ASSERT_TRUE(r.xref) << r.xref.error().message();
    EXPECT_FALSE(r.lazy());
    EXPECT_EQ(r.entry(5), XrefEntry::in_use(pdf.offset_of(5), 0));
    EXPECT_EQ(r.entry(0), XrefEntry::free(65535));  // object 0's "n" entry is skipped
    // A dropped entry names the section that listed it, here the newer one, not the section whose
    // entry was used in its place.
    EXPECT_EQ(r.xref->dropped, (std::vector<DroppedEntry>{{static_cast<std::int64_t>(second), 5}}));
    EXPECT_EQ(r.xref->sections.size(), 2u);
    // Reading starts at the newest section and follows /Prev, yet the list is kept the other way
    // round.
    EXPECT_EQ(r.xref->sections[0].offset, static_cast<std::int64_t>(first));  // oldest first
}

TEST(Xref, GenerationsAreClampedOrDefaulted) {
    PdfBuilder pdf;
    testing::write_page_tree(pdf, 1);
    std::uint64_t at = pdf.size();
    pdf.raw("xref\n0 3\n0000000000 65535 f\r\n");
    // 99999 fits in the parsed 32 bits but not in an entry's 16, so it becomes 65535; "x" is no
    // number and counts as 0. The second of these rows is shorter than 20 bytes, which does no
    // harm to the stride, as it is the last and only the starts of rows are compared.
    pdf.raw(fmt::format("{:010} 99999 n\r\n{:010} x n\r\n", pdf.offset_of(1), pdf.offset_of(2)));
    pdf.raw("trailer\n<< /Size 5 /Root 1 0 R >>\n");
    pdf.startxref(at);
    ReadResult r = read(pdf.str());
    ASSERT_TRUE(r.xref);
    EXPECT_EQ(r.entry(1), XrefEntry::in_use(pdf.offset_of(1), 65535));
    EXPECT_EQ(r.entry(2), XrefEntry::in_use(pdf.offset_of(2), 0));
}

TEST(Xref, BadTablesFailWithTheirMessages) {
    struct Case {
        std::string body;  // after "xref\n"
        std::string message;
    };
    // The ranges are tried just past their edges: 4294967295 + 2 is one more than the 4294967296
    // allowed, and 10000001 is one above the limit on a single count. "nn" is read as one token
    // and so is not the type "n". The row "-000000001" has a good type but an offset that does not
    // parse, and an in-use row without an offset is refused.
    const Case cases[] = {
        {"0 x\n", "bad xref subsection header"},
        {"-1 2\n", "invalid xref object range"},
        {"4294967295 2\n", "invalid xref object range"},
        {"0 10000001\n", "invalid xref object range"},
        {"0 1\n0000000000 65535 q\r\n", "bad xref entry"},
        {"0 1\n0000000000 65535 nn\r\n", "bad xref entry"},
        {"0 1\n-000000001 00000 n\r\n", "bad xref entry"},
        {"0 1\n0000000000 65535 f\r\ntrailer 5", "trailer is not a dictionary"},
    };
    for (const Case& c : cases) {
        // The header line is nine bytes long, so "xref" begins at byte 9, the value given to
        // startxref.
        std::string file = "%PDF-1.7\nxref\n" + c.body + "\nstartxref\n9\n%%EOF\n";
        ReadResult r = read(file);
        ASSERT_FALSE(r.xref) << c.body;
        EXPECT_EQ(r.xref.error().kind, PdfError::Kind::Syntax);
        EXPECT_EQ(r.xref.error().detail, c.message) << c.body;
    }
}

// A file whose only section is a cross-reference stream with the given
// dictionary entries and rows.
std::string stream_file(std::string_view entries, std::string_view rows) {
    // None of the callers passes a /Root, and the reads of well-formed rows still succeed: finding
    // the catalog is not a condition for reading the cross-reference data. The stream, object 3,
    // also need not be listed in its own rows.
    PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    std::uint64_t at = pdf.stream(3, fmt::format("/Type /XRef {}", entries), rows);
    pdf.startxref(at);
    return pdf.str();
}

TEST(Xref, StreamWidthsAndIndexRules) {
    {
        // Two widths are too few, as a row has three fields.
        ReadResult r = read(stream_file("/W [1 2] /Size 3", ""));
        ASSERT_FALSE(r.xref);
        EXPECT_EQ(r.xref.error().detail, "xref stream /W invalid");
    }
    {
        // Rows of no width would never move through the data, so this is an error of its own, not
        // an empty table.
        ReadResult r = read(stream_file("/W [0 0 0] /Size 3", ""));
        ASSERT_FALSE(r.xref);
        EXPECT_EQ(r.xref.error().detail, "xref stream row width 0");
    }
    {
        // /W [1 9 1] is read as rows of 10 bytes with an 8-byte middle field.
        std::string rows = PdfBuilder::row(XrefEntry::free(65535), {1, 8, 1}) +
                           PdfBuilder::row(XrefEntry::in_use(9, 3), {1, 8, 1});
        // Each row really is 1 + 8 + 1 = 10 bytes. Were the declared 9 used for stepping, the
        // second row would be looked for one byte too late and object 1 would not come out as
        // offset 9, generation 3.
        ReadResult r = read(stream_file("/W [1 9 1] /Size 2", rows));
        ASSERT_TRUE(r.xref) << r.xref.error().message();
        EXPECT_EQ(r.entry(1), XrefEntry::in_use(9, 3));
    }
    {
        // No type field: every row is in use.
        std::string rows = PdfBuilder::row(XrefEntry::in_use(9, 0), {0, 4, 1}) +
                           PdfBuilder::row(XrefEntry::in_use(40, 0), {0, 4, 1});
        // /Index starts at 1, so the second row belongs to object 2. Without a type field there is
        // no way to mark a row free or compressed.
        ReadResult r = read(stream_file("/W [0 4 1] /Index [1 2] /Size 3", rows));
        ASSERT_TRUE(r.xref);
        EXPECT_EQ(r.entry(2), XrefEntry::in_use(40, 0));
    }
    {
        std::string rows;
        for (std::uint32_t i = 0; i < 3; ++i)
            rows += PdfBuilder::row(XrefEntry::in_use(9 + i, 0), {1, 4, 2});
        // The final 10 has no count to go with it. It is ignored, and the pair before it is still
        // good enough for the lazy form.
        ReadResult r = read(stream_file("/W [1 4 2] /Index [0 3 10] /Size 3", rows));
        ASSERT_TRUE(r.xref);
        EXPECT_TRUE(r.lazy());
        EXPECT_EQ(r.entry(2), XrefEntry::in_use(11, 0));
    }
    {
        // Pairs out of order take the map form with the same entries.
        std::string rows;
        for (std::uint32_t i = 0; i < 4; ++i)
            rows += PdfBuilder::row(XrefEntry::in_use(9 + i, 0), {1, 4, 2});
        // Rows are handed out in the order of the pairs: offsets 9 and 10 go to objects 5 and 6,
        // then 11 and 12 to objects 1 and 2.
        ReadResult r = read(stream_file("/W [1 4 2] /Index [5 2 1 2] /Size 7", rows));
        ASSERT_TRUE(r.xref);
        EXPECT_FALSE(r.lazy());
        EXPECT_EQ(r.entry(6), XrefEntry::in_use(10, 0));
        EXPECT_EQ(r.entry(2), XrefEntry::in_use(12, 0));
    }
    {
        // Seven rows for ten declared numbers: the last three have no entry.
        std::string rows;
        for (std::uint32_t i = 0; i < 7; ++i)
            rows += PdfBuilder::row(XrefEntry::in_use(9 + i, 0), {1, 4, 2});
        // /Size 10 exceeds the declared numbers 0 to 9; /Size 5 is below object 6, which does have
        // a row, and so forces the map form. A number whose row is absent must come out as no
        // entry in both.
        for (std::string size : {"/Size 10", "/Size 5"}) {  // lazy, then map form
            ReadResult r = read(stream_file("/W [1 4 2] /Index [0 10] " + size, rows));
            ASSERT_TRUE(r.xref);
            EXPECT_EQ(r.lazy(), size == "/Size 10");
            EXPECT_EQ(r.entry(6), XrefEntry::in_use(15, 0));
            EXPECT_FALSE(r.entry(7));
        }
    }
    {
        // A five-byte index field is clamped to 32 bits.
        std::string rows = std::string("\x02\x00\x00\x00\x05\x01\x00\x00\x00\x05", 10);
        // The row reads as type 2, stream 5 and an index of 2^32 + 5, which is cut to 4294967295
        // instead of wrapping round to 5. The string needs its explicit length of 10, because the
        // zero bytes would otherwise end it early.
        ReadResult r = read(stream_file("/W [1 4 5] /Index [4 1] /Size 5", rows));
        ASSERT_TRUE(r.xref);
        EXPECT_EQ(r.entry(4), XrefEntry::compressed(5, 4294967295u));
    }
}

TEST(Xref, StreamTrailerLosesItsStreamKeys) {
    PdfBuilder pdf;
    testing::write_page_tree(pdf, 1);
    Entries entries = pdf.all_objects();
    // The stream lists itself as object 5, so its offset has to be taken before it is written.
    std::uint64_t at = pdf.size();
    entries.emplace_back(5, XrefEntry::in_use(at, 0));
    pdf.xref_stream(5, entries, "/Size 6 /Root 1 0 R /Info 1 0 R /ID [(a) (b)] /Filter []");
    pdf.startxref(at);
    ReadResult r = read(pdf.str());
    ASSERT_TRUE(r.xref) << r.xref.error().message();
    EXPECT_TRUE(r.lazy());
    EXPECT_TRUE(r.xref->sections[0].is_stream);
    std::vector<std::string> keys;
    for (const auto& entry : r.xref->trailer.entries) keys.push_back(entry.key);
    // What is left is the document's own keys in the order they were written. /Filter and the keys
    // that describe the stream must not pass for trailer entries.
    EXPECT_EQ(keys, (std::vector<std::string>{"Size", "Root", "Info", "ID"}));
}

TEST(Xref, HybridFiles) {
    // Object 7 is free in the table and compressed in the hybrid stream.
    PdfBuilder pdf;
    testing::write_page_tree(pdf, 1);
    // The stream is written before the table because the table's trailer has to name its offset in
    // /XRefStm.
    std::uint64_t stm = pdf.xref_stream(20, {{7, XrefEntry::compressed(12, 0)}}, "/Size 21");
    Entries table = pdf.all_objects();
    table.emplace_back(7, XrefEntry::free(0));
    std::uint64_t at = pdf.table(table, fmt::format("/Size 21 /Root 1 0 R /XRefStm {}", stm));
    pdf.startxref(at);
    ReadResult r = read(pdf.str());
    ASSERT_TRUE(r.xref) << r.xref.error().message();
    // A free row in the table does not settle the object: the hybrid stream's entry takes its
    // place.
    EXPECT_EQ(r.entry(7), XrefEntry::compressed(12, 0));

    // Both list object 6 in use at different offsets: the table's entry stays.
    PdfBuilder conflict;
    testing::write_page_tree(conflict, 1);
    // Unlike a free row, an in-use row in the table is not replaced. The stream's differing entry
    // is reported as dropped under the table's offset, and the lazy form is given up.
    std::uint64_t stm2 = conflict.xref_stream(20, {{6, XrefEntry::in_use(600, 0)}}, "/Size 21");
    Entries table2 = conflict.all_objects();
    table2.emplace_back(6, XrefEntry::in_use(500, 0));
    std::uint64_t at2 =
        conflict.table(table2, fmt::format("/Size 21 /Root 1 0 R /XRefStm {}", stm2));
    conflict.startxref(at2);
    ReadResult c = read(conflict.str());
    ASSERT_TRUE(c.xref);
    EXPECT_FALSE(c.lazy());
    EXPECT_EQ(c.entry(6), XrefEntry::in_use(500, 0));
    EXPECT_EQ(c.xref->dropped, (std::vector<DroppedEntry>{{static_cast<std::int64_t>(at2), 6}}));

    // An unreadable hybrid stream leaves the table alone, with a warning.
    PdfBuilder broken = testing::PdfBuilder();
    testing::write_page_tree(broken, 1);
    // No object starts at byte 3. The table is complete by itself, so this costs only a warning,
    // whereas an unreadable /Prev section makes the read fail.
    std::uint64_t at3 = broken.table(broken.all_objects(), "/Size 5 /Root 1 0 R /XRefStm 3");
    broken.startxref(at3);
    ReadResult b = read(broken.str());
    ASSERT_TRUE(b.xref);
    EXPECT_EQ(b.warnings,
              std::vector<std::string>{"hybrid /XRefStm at 3 unreadable: syntax error at byte 3: "
                                       "expected object header"});
    EXPECT_EQ(b.entry(2), XrefEntry::in_use(broken.offset_of(2), 0));
}

TEST(Xref, JunkBeforeTheHeaderIsRetriedRelativeToIt) {
    PdfBuilder pdf = testing::simple_pdf(1);
    std::string file = std::string(200, 'j') + pdf.str();
    // The table's offsets count from the header; startxref does too.
    ReadResult r = read(file, 200);
    ASSERT_TRUE(r.xref) << r.xref.error().message();
    // Searched for in the text without the junk, so this is the offset as counted from the header;
    // the 1 steps over the line feed before "xref".
    std::uint64_t at = pdf.str().find("\nxref\n") + 1;
    // The first attempt at this offset from byte 0 fails and leaves the warning; the second, 200
    // bytes further on, succeeds. Only the start of the warning is compared, which leaves the
    // reason in the brackets open.
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0].rfind(fmt::format("xref at {} unreadable (", at), 0), 0u)
        << r.warnings[0];
    EXPECT_TRUE(r.xref->sections[0].read_relative_to_header);
    // The offset is kept as the file names it. Its place in the bytes is found by adding the
    // header's offset, which is what the flag tells.
    EXPECT_EQ(r.xref->sections[0].offset, static_cast<std::int64_t>(at));
}

TEST(Xref, BlankBytesBeforeTheSectionDoNotHideThatOffsetsCountFromTheHeader) {
    // With 40 blank bytes, startxref read from byte 0 lands on them and the
    // reader skips them up to "xref"; with fewer the read from byte 0 fails
    // and is retried. Either way the file counts from its header.
    for (std::size_t blanks : {40, 10, 0}) {
        PdfBuilder pdf;
        testing::write_page_tree(pdf, 1);
        // The junk is 20 bytes long, so the offset read from byte 0 falls 20 bytes short of
        // "xref". The 41 white-space bytes of the first round cover that gap; the 11 and the 1 of
        // the others do not.
        pdf.raw(std::string(blanks, ' ') + "\n");
        pdf.startxref(pdf.table(pdf.all_objects(), "/Size 5 /Root 1 0 R"));
        ReadResult r = read(std::string(20, 'j') + pdf.str(), 20);
        ASSERT_TRUE(r.xref) << r.xref.error().message();
        EXPECT_TRUE(r.xref->sections[0].read_relative_to_header) << blanks;
    }
    // Offsets that count from byte 0 in a file with junk stay as they are.
    PdfBuilder counted(std::string(20, 'j') + "%PDF-1.7\n");
    testing::write_page_tree(counted, 1);
    // The same blanks stand before this table, so their presence alone cannot be what makes
    // offsets count from the header.
    counted.raw(std::string(40, ' ') + "\n");
    counted.startxref(counted.table(counted.all_objects(), "/Size 5 /Root 1 0 R"));
    ReadResult r = read(counted.str(), 20);
    ASSERT_TRUE(r.xref) << r.xref.error().message();
    EXPECT_FALSE(r.xref->sections[0].read_relative_to_header);
}

// An update appended to a file that counts from its header names its section
// from the header; read from byte 0, the same offset can land on blanks before
// the file's older section, which the reader would skip to and read instead.
// Both readers (the tables have /Size or not) take the section named.
TEST(Xref, AnOffsetFromTheHeaderWinsOverBlanksBeforeAnOlderSection) {
    const std::size_t junk = 300;
    // With /Size 5 the lazy form is open to these tables; without a /Size they take the map form.
    for (const char* size : {"/Size 5 ", ""}) {
        PdfBuilder pdf;
        testing::write_page_tree(pdf, 1);
        pdf.raw(std::string(junk, ' ') + "\n");
        const std::uint64_t older =
            pdf.table(pdf.all_objects(), fmt::format("{}/Root 1 0 R /Older true", size));
        const std::uint64_t newer =
            pdf.table(pdf.all_objects(), fmt::format("{}/Root 1 0 R /Newer true", size));
        pdf.startxref(newer);
        // In the whole file the blanks and their line feed take bytes older - 1 to older + 299,
        // and the older "xref" follows at older + 300. `newer` is greater than `older`, so this
        // one comparison proves that it falls among them.
        ASSERT_LT(newer, older + junk);  // read from byte 0, `newer` is in the blanks
        ReadResult r = read(std::string(junk, 'j') + pdf.str(), junk);
        ASSERT_TRUE(r.xref) << r.xref.error().message();
        // Choosing between the two readings is no failure, so nothing is warned of. The message
        // looks at the first warning only when the check has failed, that is, when there is one.
        EXPECT_TRUE(r.warnings.empty()) << size << r.warnings[0];
        // The newer table has no /Prev, so the older section must not turn up at all.
        ASSERT_EQ(r.xref->sections.size(), 1u) << size;
        EXPECT_EQ(r.xref->sections[0].offset, static_cast<std::int64_t>(newer));
        EXPECT_TRUE(r.xref->sections[0].read_relative_to_header);
        EXPECT_TRUE(dict_contains(r.xref->trailer, "Newer")) << size;
    }
}

// An update appended to a file with bytes before its header, whose last
// section's offset reaches it past blanks: the update lands where that
// offset, counted from the header, also leads. Its /Prev means the older
// section, never the update itself.
TEST(Xref, APrevCountedFromTheHeaderNeverLeadsBackToTheSectionThatNamesIt) {
    const std::size_t junk = 300;
    const std::size_t blanks = 4;
    PdfBuilder pdf(std::string(junk, 'j') + "%PDF-1.7\n");
    testing::write_page_tree(pdf, 1);
    const std::uint64_t prev = pdf.size();  // the blanks before the older section
    pdf.raw(std::string(blanks, ' '));
    pdf.table(pdf.all_objects(), "/Size 5 /Root 1 0 R /Older true");
    // Counted from byte 0, `prev` means the older section; counted from the header it means this
    // very position. Taking the second reading would send the chain back to the update and lose
    // the older section.
    const std::uint64_t update = prev + junk;  // `prev` counted from the header
    // The padding below subtracts the size from `update` in unsigned arithmetic, which would wrap
    // if the older section already reached that far.
    ASSERT_LT(pdf.size(), update);
    // A comment of percent signs fills the gap, one byte short to leave room for its line feed, so
    // that the update starts exactly at `update`.
    pdf.raw(std::string(update - pdf.size() - 1, '%') + "\n");
    ASSERT_EQ(pdf.table({}, fmt::format("/Size 5 /Root 1 0 R /Prev {}", prev)), update);
    pdf.startxref(update);
    ReadResult r = read(pdf.str(), junk);
    ASSERT_TRUE(r.xref) << r.xref.error().message();
    EXPECT_TRUE(r.warnings.empty()) << r.warnings[0];
    ASSERT_EQ(r.xref->sections.size(), 2u);
    // The recorded offset is the one /Prev names, at the blanks, not the place of the keyword the
    // reader skipped to.
    EXPECT_EQ(r.xref->sections[0].offset, static_cast<std::int64_t>(prev));
    EXPECT_FALSE(r.xref->sections[0].read_relative_to_header);
    EXPECT_EQ(r.xref->sections[1].offset, static_cast<std::int64_t>(update));
    // The older section's rows, at their places from byte 0.
    EXPECT_EQ(xref_entry(r.xref->index, 1, *r.bytes), XrefEntry::in_use(pdf.offset_of(1), 0));
}

TEST(Xref, UnreadablePrevSectionFailsTheMapForm) {
    PdfBuilder pdf;
    testing::write_page_tree(pdf, 1);
    std::uint64_t at = pdf.table(pdf.all_objects(), "/Size 5 /Root 1 0 R /Prev 9");
    pdf.startxref(at);
    ReadResult r = read(pdf.str());
    // An older section may hold entries the newer one lacks, so its loss fails the whole read. The
    // error is that section's own, and the warning that tells which section it was is still
    // delivered.
    ASSERT_FALSE(r.xref);
    EXPECT_EQ(r.xref.error(), syntax("expected xref table or stream", 9));
    EXPECT_EQ(r.warnings, std::vector<std::string>{
                              "older cross-reference section at 9 is unreadable: syntax error at "
                              "byte 9: expected xref table or stream"});
}

TEST(Xref, PrevLoopsAndOverlongChainsStop) {
    PdfBuilder pdf;
    testing::write_page_tree(pdf, 1);
    std::uint64_t first = pdf.size();
    std::string size_text = "/Size 5 /Root 1 0 R";
    // Points back at itself.
    pdf.table(pdf.all_objects(), size_text + fmt::format(" /Prev {}", first));
    pdf.startxref(first);
    ReadResult r = read(pdf.str());
    ASSERT_TRUE(r.xref);
    EXPECT_EQ(r.warnings, std::vector<std::string>{fmt::format(
                              "cross-reference chain loops at offset {}; stopped", first)});
    EXPECT_EQ(r.xref->sections.size(), 1u);

    // 10,001 distinct sections: the first 10,000 are kept.
    PdfBuilder chain;
    testing::write_page_tree(chain, 1);
    std::uint64_t previous = 0;
    std::uint64_t last = 0;
    const std::uint64_t oldest = chain.size();
    // The first table lists the objects; each later one is empty and points at the one before it.
    // Reading begins at the last, so the section beyond the limit is the oldest.
    for (int i = 0; i < 10'001; ++i) {
        last = chain.size();
        std::string trailer = i == 0 ? size_text : size_text + fmt::format(" /Prev {}", previous);
        chain.table(i == 0 ? chain.all_objects() : Entries{}, trailer);
        previous = last;
    }
    chain.startxref(last);
    ReadResult c = read(chain.str());
    ASSERT_TRUE(c.xref) << c.xref.error().message();
    EXPECT_EQ(c.xref->sections.size(), 10'000u);
    // Reaching the limit gives the same warning as a loop, with the offset of the section that was
    // not read.
    EXPECT_EQ(c.warnings, std::vector<std::string>{fmt::format(
                              "cross-reference chain loops at offset {}; stopped", oldest)});
}

TEST(Xref, SizeMustExceedEveryListedNumberForTheLazyForm) {
    // The highest listed number is 4, so even /Size 4 is too small. A missing size does not count,
    // nor does 4.5, which is above 4 but no integer. In each case object 4 must still be found: a
    // bad /Size changes the form, not the entries.
    for (std::string size : {"/Size 0", "", "/Size 4", "/Size 4.5"}) {
        PdfBuilder pdf;
        testing::write_page_tree(pdf, 1);
        std::uint64_t at = pdf.table(pdf.all_objects(), size + " /Root 1 0 R");
        pdf.startxref(at);
        ReadResult r = read(pdf.str());
        ASSERT_TRUE(r.xref);
        EXPECT_FALSE(r.lazy()) << size;
        EXPECT_EQ(r.entry(4), XrefEntry::in_use(pdf.offset_of(4), 0));
    }
}

// A lone table or stream lists its own live rows: free rows and numbers
// between its subsections are left out, compressed ones kept, in order.
TEST(Xref, ObjectNumbersOfALoneSectionSkipFreeRowsAndGaps) {
    for (const bool stream : {false, true}) {
        PdfBuilder pdf;
        testing::write_page_tree(pdf, 1);
        Entries entries = pdf.all_objects();
        // Objects 5 and 10 are free and 7 and 8 have no row, so the list has to pass over both
        // kinds of hole.
        entries.emplace_back(5, XrefEntry::free(2));
        // A table has no compressed rows.
        entries.emplace_back(
            6, stream ? XrefEntry::compressed(3, 0) : XrefEntry::in_use(pdf.offset_of(2), 0));
        entries.emplace_back(9, XrefEntry::in_use(pdf.offset_of(3), 0));
        entries.emplace_back(10, XrefEntry::free(0));
        std::uint64_t at = pdf.size();
        if (stream) {
            entries.emplace_back(11, XrefEntry::in_use(at, 0));
            pdf.xref_stream(11, entries, "/Size 12 /Root 1 0 R");
        } else {
            // The free row 10 still counts towards the highest number, so the lazy form needs a
            // /Size of 11 although the highest live object is 9.
            pdf.table(entries, "/Size 11 /Root 1 0 R");
        }
        pdf.startxref(at);
        ReadResult r = read(pdf.str());
        ASSERT_TRUE(r.xref) << stream;
        ASSERT_TRUE(r.lazy()) << stream;
        std::vector<std::uint32_t> expected{1, 2, 3, 4, 6, 9};
        if (stream) expected.push_back(11);
        EXPECT_EQ(xref_object_numbers(r.xref->index, *r.bytes), expected) << stream;
    }
}

TEST(Xref, LazyTableRowsReadAlikeHoweverTheyAreSpelled) {
    // One row of a lazily kept table, every row 20 bytes apart; the usual
    // spelling and the others must give what the token reader gives.
    struct Case {
        std::string row;
        std::optional<XrefEntry> expected;
    };
    // Rows that keep the digits and spaces in their usual places are decoded at once, also when
    // "%" follows the type, since that byte ends the token. A sign, a tab, a second space or a
    // stray byte sends the row to the token reader. There "0000a" and 4294967296, which exceeds 32
    // bits, are no valid generation and count as 0, while 99999 is valid and is cut to 65535.
    const std::vector<Case> cases = {
        {"0000000123 00000 n\r\n", XrefEntry::in_use(123, 0)},
        {"0000000123 00007 n \n", XrefEntry::in_use(123, 7)},
        {"9999999999 65535 n\r\n", XrefEntry::in_use(9999999999, 65535)},
        {"0000000123 99999 n\r\n", XrefEntry::in_use(123, 65535)},
        {"0000000123 00002 f\r\n", XrefEntry::free(2)},
        {"0000000000 00003 f \n", XrefEntry::free(3)},
        {"0000000123 00000 n%\n", XrefEntry::in_use(123, 0)},
        {"+000000123 00004 n\r\n", XrefEntry::in_use(123, 4)},
        {"0000000123 0000a n\r\n", XrefEntry::in_use(123, 0)},
        {"0000000123  0005 n\r\n", XrefEntry::in_use(123, 5)},
        {"123 6 n            \n", XrefEntry::in_use(123, 6)},
        {"0000000123 00000\tn\r\n", XrefEntry::in_use(123, 0)},
        {"0 4294967296 f     \n", XrefEntry::free(0)},
        {"0000000123 0000: n\r\n", XrefEntry::in_use(123, 0)},
        {"0000000123 0000\xFF n\r\n", XrefEntry::in_use(123, 0)},
    };
    for (const Case& c : cases) {
        PdfBuilder pdf;
        testing::write_page_tree(pdf, 1);
        Entries all = pdf.all_objects();
        const std::uint64_t at = pdf.size();
        pdf.raw("xref\n0 5\n");
        for (const auto& [number, entry] : all) {
            // Only object 3's row is replaced; its neighbours show whether an odd spelling shifts
            // the rows around it.
            pdf.raw(number == 3 ? c.row : PdfBuilder::table_line(entry));
        }
        pdf.raw("trailer\n<< /Size 5 /Root 1 0 R >>\n");
        pdf.startxref(at);
        ReadResult r = read(pdf.str());
        ASSERT_TRUE(r.xref) << c.row;
        // A row of any other length would make the distances unequal and the table would not be
        // kept lazily, so this guards the cases themselves.
        ASSERT_EQ(c.row.size(), 20u) << c.row;
        ASSERT_TRUE(r.lazy()) << c.row;
        EXPECT_EQ(r.entry(3), c.expected) << c.row;
        EXPECT_EQ(r.entry(2), all[2].second) << c.row;
        EXPECT_EQ(r.entry(4), all[4].second) << c.row;
        ASSERT_EQ(r.xref->rows_as_read.size(), 1u) << c.row;
        ASSERT_EQ(r.xref->rows_as_read.front().primary.size(), 5u) << c.row;
        // Number 5 is one past the table, where both ways must find nothing.
        for (std::uint32_t n = 0; n < 6; ++n) EXPECT_EQ(r.entry_as_read(n), r.entry(n)) << c.row;
    }
}

TEST(XrefTable, UsualRowsDecodeAtOnceAndAnyOtherByteRefusesTheForm) {
    const auto row_of = [](std::string_view text) { return Bytes(text.begin(), text.end()); };
    // The row type has no equality of its own, so its fields are put in a tuple that can be
    // compared.
    const auto decoded = [](const std::optional<UsualTableRow>& row) {
        return row ? std::optional(std::tuple(row->offset, row->generation, row->type)) : std::nullopt;
    };
    struct Case {
        std::string_view text;
        std::size_t at;
        std::optional<std::tuple<std::uint64_t, std::uint32_t, std::uint8_t>> expected;
    };
    // The decoder checks the form and not the type, so "q" passes, but a delimiter such as "/"
    // cannot be the type. A second regular byte after the type refuses the row, while "/" or the
    // end of the bytes may follow it. From position 1 only 17 bytes remain, one too few; position
    // 19 is past the end of the 18 bytes and must be refused before the remaining length is worked
    // out, as that would wrap.
    const Case cases[] = {
        {"0123456789 54321 n\r\n", 0, std::tuple(123456789, 54321, 'n')},
        {"9999999999 99999 f ", 0, std::tuple(9999999999, 99999, 'f')},
        {"xref 0000000010 00000 n", 5, std::tuple(10, 0, 'n')},
        {"0000000010 00001 q", 0, std::tuple(10, 1, 'q')},
        {"0000000010 00001 n/", 0, std::tuple(10, 1, 'n')},
        {"0000000010 00001 nn", 0, std::nullopt},
        {"0000000010 00001 /", 0, std::nullopt},
        {"0000000010 00001 ", 0, std::nullopt},
        {"0000000010 00001 n", 1, std::nullopt},
        {"0000000010 00001 n", 19, std::nullopt},
    };
    for (const Case& c : cases) {
        // The bytes are a temporary that lasts until the end of the statement; the decoded row
        // holds plain numbers and does not point into them.
        EXPECT_EQ(decoded(usual_table_row(row_of(c.text), c.at)), c.expected) << c.text;
    }
    // Every byte of the digits and the two spaces, swapped for a byte just
    // outside the digits, a high byte or another digit or space.
    const std::string usual = "1234567891 12345 n\n";
    // Stops before byte 17, the type, which may be any regular byte. "/" and ":" are the
    // neighbours of "0" and "9"; adding 6 to 0xFA or 0xFF, as the digit test does, carries into
    // the next byte, and the row must still be refused.
    for (std::size_t at = 0; at < 17; ++at) {
        for (const char other : {'/', ':', ' ', '0', '\xFA', '\xFF', 'a'}) {
            std::string changed = usual;
            changed[at] = other;
            const bool still_usual = at == 10 || at == 16 ? other == ' ' : other == '0';
            const auto row = usual_table_row(row_of(changed), 0);
            EXPECT_EQ(row.has_value(), still_usual) << changed;
            if (row && at < 10) {
                // The usual row contains no 0, so putting one in must change the number. A decoder
                // that accepted the byte but ignored it would be caught here.
                EXPECT_NE(row->offset, 1234567891u) << changed;
            } else if (row && at > 10 && at < 16) {
                EXPECT_NE(row->generation, 12345u) << changed;
            }
        }
    }
}

TEST(Xref, ObjectNumbersFollowTheNewestSection) {
    PdfBuilder pdf;
    testing::write_page_tree(pdf, 1);
    std::uint64_t first = pdf.table(pdf.all_objects(), "/Size 5 /Root 1 0 R");
    pdf.startxref(first);
    // The update lists object 4 alone, as free. That entry hides the older in-use one, both in the
    // object numbers and in a look-up, and the two sections together still fit the lazy form.
    std::uint64_t second =
        pdf.table({{4, XrefEntry::free(1)}}, fmt::format("/Size 5 /Root 1 0 R /Prev {}", first));
    pdf.startxref(second);
    ReadResult r = read(pdf.str());
    ASSERT_TRUE(r.xref);
    EXPECT_TRUE(r.lazy());
    EXPECT_EQ(xref_object_numbers(r.xref->index, *r.bytes), (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(r.entry(4), XrefEntry::free(1));
}

// A cross-reference stream of `rows` free one-byte rows, compressed.
std::string free_rows_stream(std::uint32_t number, std::uint64_t rows, std::string_view more) {
    // One zero byte per row, the only field being the type. A run of equal bytes packs very small,
    // so the file stays tiny however many rows it claims.
    Bytes data(rows, 0);
    Bytes packed = filters::flate_encode(data);
    return fmt::format(
               "{} 0 obj\n<< /Type /XRef /W [1 0 0] /Size {} /Filter /FlateDecode /Length {} {} "
               ">>\nstream\n",
               number, rows, packed.size(), more) +
           std::string(packed.begin(), packed.end()) + "\nendstream\nendobj\n";
}

TEST(Xref, MapFormHasAnEntryBudgetOverTheWholeChain) {
    // Two small compressed streams of 2.5 million rows each, chained by
    // /Prev: each alone is fine, together they pass the budget.
    PdfBuilder pdf;
    std::uint64_t previous = 0;
    for (int i = 0; i < 2; ++i) {
        std::uint64_t at = pdf.size();
        // Two times 2,500,001 is 5,000,002, two more than the budget of 5,000,000. A budget that
        // began afresh with each section would let both pass.
        pdf.raw(free_rows_stream(static_cast<std::uint32_t>(10 + i), 2'500'001,
                                 i ? fmt::format("/Prev {}", previous) : ""));
        previous = at;
    }
    // After the loop `previous` is the offset of the second stream, the newest, whose /Prev leads
    // to the first.
    pdf.startxref(previous);
    ReadResult r = read(pdf.str());
    ASSERT_FALSE(r.xref);
    EXPECT_EQ(r.xref.error().detail, "cross-reference data lists more than 5000000 entries");
}

TEST(Xref, UnsignedDecimalTokens) {
    struct Case {
        std::string_view token;
        std::uint64_t max;
        std::optional<std::uint64_t> value;
    };
    // Leading zeros do not count as overflow however long the token is. For the largest 64-bit
    // value the digits before the last equal a tenth of the maximum, so the last one decides: 5
    // passes and 6 does not. 4294967296 has only ten digits, so no digit is checked on the way and
    // the final comparison with the maximum refuses it.
    const Case cases[] = {
        {"0000000017", UINT64_MAX, 17},
        {"+5", UINT64_MAX, 5},
        {"+", UINT64_MAX, std::nullopt},
        {"-1", UINT64_MAX, std::nullopt},
        {"12a", UINT64_MAX, std::nullopt},
        {"18446744073709551615", UINT64_MAX, UINT64_MAX},
        {"18446744073709551616", UINT64_MAX, std::nullopt},
        {"000000000000000000000018446744073709551615", UINT64_MAX, UINT64_MAX},
        {"4294967295", 4294967295u, 4294967295u},
        {"4294967296", 4294967295u, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_unsigned_decimal(c.token, c.max), c.value) << c.token;
}

TEST(XrefMapBuilder, FirstEntryWinsAndDifferingRepeatsAreDroppedInReadingOrder) {
    XrefMapBuilder builder;
    builder.add(5, XrefEntry::in_use(10, 0));
    builder.add(3, XrefEntry::in_use(20, 0));
    // A number can be dropped without ever having had an entry; it is listed all the same.
    builder.drop(9);
    builder.add(5, XrefEntry::in_use(10, 0));  // equal: nothing happens
    builder.add(3, XrefEntry::free(0));        // differs: dropped
    builder.drop(1);
    // finish() takes the builder as an rvalue, which marks it as used up.
    auto result = std::move(builder).finish();
    EXPECT_EQ(result.map.find(5), XrefEntry::in_use(10, 0));
    EXPECT_EQ(result.map.find(3), XrefEntry::in_use(20, 0));
    // The order is that of the calls: 9, then 3 when its differing repeat came, then 1. The equal
    // repeat of 5 leaves no mark.
    EXPECT_EQ(result.dropped, (std::vector<std::uint32_t>{9, 3, 1}));
}

TEST(XrefMap, NewestMapDecidesInAMerge) {
    XrefMap newest({XrefMap::Item::of(2, XrefEntry::free(1)),
                    XrefMap::Item::of(9, XrefEntry::compressed(4, 1))});
    XrefMap oldest({XrefMap::Item::of(1, XrefEntry::in_use(5, 0)),
                    XrefMap::Item::of(2, XrefEntry::in_use(7, 0))});
    // Object 2 is in both maps, so four items become three, and its free entry in the newest hides
    // the older in-use one. Object 1, which only the oldest lists, comes through.
    XrefMap merged = merge_newest_first({newest, oldest});
    EXPECT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged.find(1), XrefEntry::in_use(5, 0));
    EXPECT_EQ(merged.find(2), XrefEntry::free(1));
    EXPECT_EQ(merged.find(9), XrefEntry::compressed(4, 1));
    // Holds the item to 16 bytes, since a map stores one for every object; a new or wider field
    // that makes it grow fails here.
    EXPECT_EQ(sizeof(XrefMap::Item), 16u);
}

}  // namespace
}  // namespace ts::cos
