/*
 * Checks the attachment list, the reading of single attachments and the custom information entries
 * on PDFs written out as text. attachments_file supplies one document with good, external and
 * malformed attachments; embedded_entries lists it the way a caller would, while named and
 * annotation build bare locators for read_attachment. Messages are compared word for word, so
 * changing one in attachments.cpp means changing it here. One test encrypts a variant of the
 * document with qpdf and takes qpdf's own output as the reference for names and bytes.
 */
#include "inspect/attachments.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "cos/testing/qpdf_tool.hpp"
#include "inspect/name_trees.hpp"
#include "inspect/object_readers.hpp"
#include "inspect/testing/qpdf_output.hpp"
#include "inspect/testing/sources.hpp"

namespace ts::inspect {
namespace {

using Objects = std::map<std::uint32_t, std::string>;
using Bytes = std::vector<std::uint8_t>;

// The view made from a literal ends at its first NUL, so expected bytes given this way must not
// contain one.
Bytes bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Embedded files under the keys of /EmbeddedFiles, and a page whose /Annots
// holds a file attachment (its /FS is object 30) and a text note.
std::string attachments_file() {
    // The tree's root, object 9, has only /Kids, so the pairs are found only by descending to
    // object 10. Their positions, used throughout the tests, are two.txt 0, plain.bin 1, hex.txt
    // 2, external 3, the Name keys /n1 and /n2 4 and 5, nostream 6 and bad 7. The last two values
    // are direct objects: an empty /EF and a plain number.
    return testing::pdf_of({
        {1, "<< /Type /Catalog /Pages 2 0 R /Names << /EmbeddedFiles 9 0 R >> >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {3,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [<< /Subtype "
         "/FileAttachment /FS 30 0 R >> << /Subtype /Text >>] >>"},
        {9, "<< /Kids [10 0 R] >>"},
        {10,
         "<< /Names [(two.txt) 11 0 R (plain.bin) 12 0 R (hex.txt) 13 0 R (external) 14 0 R "
         "/n1 15 0 R /n2 16 0 R (nostream) << /EF << >> >> (bad) 7] >>"},
        // /F and /UF lead to different streams.
        {11,
         "<< /Type /Filespec /F (short.txt) /UF <FEFF0074007700F6> /Desc ( Two streams ) "
         "/EF << /F 20 0 R /UF 21 0 R >> >>"},
        {12, "<< /Type /Filespec /F (plain.bin) /EF << /F 22 0 R >> >>"},
        {13, "<< /Type /Filespec /F (hex.txt) /EF << /F 23 0 R >> >>"},
        {14, "<< /Type /Filespec /F (elsewhere.pdf) >>"},
        {15, "<< /Type /Filespec /F (first) /EF << /F 24 0 R >> >>"},
        {16, "<< /Type /Filespec /F (second) /EF << /F 25 0 R >> >>"},
        {20, "<< /Type /EmbeddedFile /Length 3 >>\nstream\nabc\nendstream"},
        {21, "<< /Type /EmbeddedFile /Length 7 >>\nstream\nunicode\nendstream"},
        {22,
         "<< /Type /EmbeddedFile /Params << /Size (99) >> /Length 6 "
         ">>\nstream\n\x01\x02\x03\x04\r\n\nendstream"},
        {23,
         "<< /Type /EmbeddedFile /Filter /ASCIIHexDecode /Params << /Size 11 >> /Length 23 >>"
         "\nstream\n68656c6c6f20776f726c64>\nendstream"},
        {24, "<< /Length 5 >>\nstream\nfirst\nendstream"},
        {25, "<< /Length 6 >>\nstream\nsecond\nendstream"},
        {30, "<< /Type /Filespec /F (note.txt) /EF << /F 31 0 R >> >>"},
        {31, "<< /Length 4 >>\nstream\nnote\nendstream"},
    });
}

// The entries of the /EmbeddedFiles tree, as the properties pass makes them.
std::vector<AttachmentEntry> embedded_entries(InspectSource& source) {
    InspectContext context = build_inspect_context(source);
    // Dereferenced unchecked here and below, so the document passed in must have both /Names and
    // /EmbeddedFiles.
    const ObjectView names =
        *object_dictionary(context, *dict_entry(context, *source.catalog(), "Names"));
    const ObjectView tree =
        *object_dictionary(context, *dict_entry(context, names, "EmbeddedFiles"));
    std::vector<AttachmentEntry> entries;
    const std::vector<NameTreePair> pairs = flatten_name_tree(context, tree);
    // The key serves as fallback name and, with the index, as locator; the index must be the place
    // in the flattened tree, which is what read_attachment compares.
    for (std::size_t i = 0; i < pairs.size(); ++i)
        entries.push_back(attachment_entry(context, pairs[i].key, pairs[i].value,
                                           {AttachmentLocator::Named{pairs[i].key, i}}));
    return entries;
}

// Name, size and description stay empty because read_attachment looks at nothing but the locator.
AttachmentEntry named(std::string key, std::size_t position) {
    return {std::nullopt, "", std::nullopt, {AttachmentLocator::Named{std::move(key), position}}};
}

// Both numbers count from 0: the page in page order, then the entry in its /Annots.
AttachmentEntry annotation(std::size_t page, std::size_t index) {
    return {std::nullopt, "", std::nullopt, {AttachmentLocator::Annotation{page, index}}};
}

TEST(AttachmentEntry, SizesNamesAndDescriptions) {
    const std::string file = attachments_file();
    for (testing::SourceKind kind : {testing::SourceKind::Layer, testing::SourceKind::Reader}) {
        SCOPED_TRACE(kind == testing::SourceKind::Layer ? "layer" : "reader");
        auto source = testing::open_source(kind, file);
        ASSERT_NE(source, nullptr);
        const std::vector<AttachmentEntry> entries = embedded_entries(*source);
        // Every pair gives an entry, the malformed ones included.
        ASSERT_EQ(entries.size(), 8u);
        // The size 3 is that of the /F stream "abc", while the name comes from /UF, UTF-16 in the
        // file and UTF-8 here. The description loses its outer spaces.
        EXPECT_EQ(entries[0],
                  (AttachmentEntry{3, "tw\xC3\xB6", "Two streams", named("two.txt", 0).locator}));
        EXPECT_EQ(entries[1].size, 6u);  // /Params /Size is a String: the stored length
        EXPECT_EQ(entries[1].name, "plain.bin");
        // The declared /Size, not the 23 bytes of hex text stored.
        EXPECT_EQ(entries[2].size, 11u);
        // Without /EF there is no size, but /F still names the entry in place of the key.
        EXPECT_EQ(entries[3], (AttachmentEntry{std::nullopt, "elsewhere.pdf", std::nullopt,
                                               named("external", 3).locator}));
        // The keys /n1 and /n2 read as "", so these names can only come from /F.
        EXPECT_EQ(entries[4].name, "first");
        EXPECT_EQ(entries[5].name, "second");
        // /EF is there but empty, so no stream can give a size.
        EXPECT_EQ(entries[6].size, std::nullopt);
        EXPECT_EQ(entries[7],
                  (AttachmentEntry{std::nullopt, "bad", std::nullopt, named("bad", 7).locator}));
    }
}

TEST(ReadAttachment, BytesAndMessages) {
    const cos::SharedBytes file = testing::bytes_of(attachments_file());
    using Result = std::expected<Bytes, std::string>;
    // For the empty key, positions 4 and 5 match exactly. Position 0 holds two.txt, so the search
    // falls back to the first empty key, which is the pair at 4. The page has two annotations, so
    // index 1 is the note without a file and index 2 is past the end; page 1 does not exist.
    const std::pair<AttachmentEntry, Result> cases[] = {
        {named("two.txt", 0), bytes("unicode")},  // /UF before /F
        {named("plain.bin", 1), bytes("\x01\x02\x03\x04\r\n")},
        {named("hex.txt", 2), bytes("hello world")},
        {named("hex.txt", 99), bytes("hello world")},  // a stale position
        {named("external", 3), std::unexpected("the file is not embedded (external reference)")},
        // Name keys all read as "": the position tells them apart.
        {named("", 4), bytes("first")},
        {named("", 5), bytes("second")},
        {named("", 0), bytes("first")},
        {named("nostream", 6), std::unexpected("no embedded stream")},
        {named("bad", 7), std::unexpected("bad file specification")},
        {named("missing", 0), std::unexpected("attachment not found")},
        {annotation(0, 0), bytes("note")},
        {annotation(0, 1), std::unexpected("annotation has no file")},
        {annotation(0, 2), std::unexpected("annotation not found")},
        {annotation(1, 0), std::unexpected("page not found")},
    };
    for (const auto& [entry, expected] : cases) {
        // On a mismatch this prints the locator's variant index and the expected bytes or message,
        // enough to find the row.
        EXPECT_EQ(read_attachment(file, std::nullopt, entry), expected)
            << entry.locator.value.index() << " "
            << (expected ? std::string(expected->begin(), expected->end()) : expected.error());
    }
}

TEST(ReadAttachment, ReaderErrorsPassThrough) {
    // Only failure is checked, since the message comes from the reader.
    EXPECT_FALSE(read_attachment(testing::bytes_of("no pdf"), std::nullopt, named("a", 0)));
    // The page exists but has no /Annots and the catalog has no /Names, so each locator kind fails
    // at its first lookup in the document, not at the page check.
    const cos::SharedBytes no_names =
        testing::bytes_of(testing::pdf_of({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                                           {2, "<< /Type /Pages /Kids [3 0 R] >>"},
                                           {3, "<< /Type /Page /Parent 2 0 R >>"}}));
    EXPECT_EQ(read_attachment(no_names, std::nullopt, named("a", 0)),
              std::unexpected(std::string("no /Names")));
    EXPECT_EQ(read_attachment(no_names, std::nullopt, annotation(0, 0)),
              std::unexpected(SourceError::missing_key("Annots").message()));
}

// The same files under sorted String keys only, as qpdf's lookups expect.
std::string sorted_file() {
    // Three of the pairs are kept under new keys in ascending order, as a name tree requires:
    // a.bin is object 12, b.txt object 13 and c.txt object 11.
    std::string file = attachments_file();
    const std::string old_names =
        "/Names [(two.txt) 11 0 R (plain.bin) 12 0 R (hex.txt) 13 0 R (external) 14 0 R "
        "/n1 15 0 R /n2 16 0 R (nostream) << /EF << >> >> (bad) 7]";
    const std::string new_names = "/Names [(a.bin) 12 0 R (b.txt) 13 0 R (c.txt) 11 0 R]";
    // The search text must equal the literal in attachments_file character for character. If it is
    // missing, the check fails and replace then throws for the position npos.
    const std::size_t at = file.find(old_names);
    EXPECT_NE(at, std::string::npos);
    // Same length, so the table's offsets hold.
    return file.replace(at, old_names.size(),
                        new_names + std::string(old_names.size() - new_names.size(), ' '));
}

// Covers decryption together with lookup: "user" opens the file and the strings and streams inside
// are encrypted.
TEST(ReadAttachment, MatchesQpdfOnAnEncryptedFile) {
    cos::testing::QpdfTool qpdf;
    const std::optional<std::string> encrypted =
        qpdf.transform(sorted_file(), "--encrypt user owner 256 --");
    ASSERT_TRUE(encrypted);
    const std::optional<std::string> listing =
        testing::qpdf_output(*encrypted, "--password=user --list-attachments --verbose");
    ASSERT_TRUE(listing);

    auto source = testing::open_reader(*encrypted, "user");
    ASSERT_NE(source, nullptr);
    // The entries come from the open source, but read_attachment gets the bytes and the password
    // and opens the document again.
    const cos::SharedBytes file = testing::bytes_of(*encrypted);
    const std::vector<AttachmentEntry> entries = embedded_entries(*source);
    ASSERT_EQ(entries.size(), 3u);
    for (const AttachmentEntry& entry : entries) {
        const auto& locator = std::get<AttachmentLocator::Named>(entry.locator.value);
        SCOPED_TRACE(locator.key);
        // qpdf lists each attachment as its key followed by an arrow, which confirms that the key
        // was decrypted as qpdf does it.
        EXPECT_NE(listing->find(locator.key + " -> "), std::string::npos) << *listing;
        const std::optional<std::string> shown = testing::qpdf_output(
            *encrypted, fmt::format("--password=user --show-attachment={}", locator.key));
        ASSERT_TRUE(shown);
        const auto read = read_attachment(file, "user", entry);
        ASSERT_TRUE(read) << read.error();
        // c.txt has different streams under /F and /UF, so equality also covers the choice between
        // them.
        EXPECT_EQ(std::string(read->begin(), read->end()), *shown);
        // The same entry with a password that does not open the file must give an error, not
        // bytes.
        EXPECT_FALSE(read_attachment(file, "wrong", entry));
    }
}

TEST(CustomInfoEntries, NonStandardStringsTrimmed) {
    // The second argument supplies the trailer entries, needed here to point /Info at object 3.
    auto source = testing::open_reader(testing::pdf_of(
        {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
         {2, "<< /Type /Pages /Kids [] >>"},
         {3,
          "<< /Title (t) /Company (  ACME \\000) /Count 5 /Blank (  ) /ModDate (D:2024) "
          "/Dept 4 0 R /Bad#FF (x) /Trapped /False /Last (z) >>"},
         {4, "(Sales)"}},
        "/Root 1 0 R /Info 3 0 R"));
    InspectContext context = build_inspect_context(*source);
    const ObjectView info =
        *object_dictionary(context, *dict_get(context.fz(), source->trailer(), "Info"));
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // /Title, /ModDate and /Trapped are standard keys, /Count is a number and /Blank is empty once
    // trimmed. The trailing NUL of /Company goes with its spaces, /Dept is followed through its
    // reference, and the order is that of the dictionary.
    EXPECT_EQ(
        custom_info_entries(context, info, 256),
        (Pairs{{"Company", "ACME"}, {"Dept", "Sales"}, {"Bad\xEF\xBF\xBD", "x"}, {"Last", "z"}}));
    // With a limit of 2, /Dept is still reached although /Count, /Blank and /ModDate stand between
    // it and /Company.
    EXPECT_EQ(custom_info_entries(context, info, 2),
              (Pairs{{"Company", "ACME"}, {"Dept", "Sales"}}));
}

}  // namespace
}  // namespace ts::inspect
