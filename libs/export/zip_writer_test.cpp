/*
 * Checks the writer in three ways: byte for byte at fixed offsets, through the separate reader in
 * the fixtures, and with outside programs. Two further tests go over the limits for entry count
 * and data size, and check that a refused entry leaves the writer unchanged and still able to
 * finish. Finishing moves the writer away, so its sizes and counts are read before that.
 */
#include "export/zip_writer.hpp"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include "export/package_parts.hpp"
#include "export/testing/export_fixtures.hpp"

namespace ts::export_ {
namespace {

using testing::read_le;
using testing::read_zip;

Bytes finished(ZipWriter&& writer) {
    auto out = zip_finish(std::move(writer));
    EXPECT_TRUE(out.has_value());
    // An empty buffer on failure lets the test go on; read_zip then reports the missing end
    // record.
    return out.value_or(Bytes{});
}

void add(ZipWriter& writer, std::string_view name, std::string_view data, bool compress) {
    // A failed ASSERT leaves this function but not the calling test, so the name is printed to
    // tell which entry it was.
    ASSERT_TRUE(zip_add_entry(writer, name, text_bytes(data), compress).has_value()) << name;
}

TEST(ZipWriter, OneStoredEntryIs103Bytes) {
    ZipWriter writer;
    add(writer, "a", "abc", false);
    const Bytes zip = finished(std::move(writer));
    // 30 + 1 + 3 bytes for the local header, name and data, 46 + 1 for the directory and 22 for
    // the end record.
    ASSERT_EQ(zip.size(), 103u);
    // The local header, then the central record 34 bytes in, then the end.
    for (const std::size_t at : {std::size_t{0}, std::size_t{34}}) {
        const std::size_t shift = at == 0 ? 0 : 2;  // the central record's "version made by"
        EXPECT_EQ(read_le(zip, at, 4), at == 0 ? 0x04034B50u : 0x02014B50u);
        EXPECT_EQ(read_le(zip, at + 4 + shift, 2), 20u);
        EXPECT_EQ(read_le(zip, at + 6 + shift, 2), 0x0800u);
        EXPECT_EQ(read_le(zip, at + 8 + shift, 2), 0u);        // stored
        EXPECT_EQ(read_le(zip, at + 10 + shift, 2), 0u);       // 00:00:00
        EXPECT_EQ(read_le(zip, at + 12 + shift, 2), 0x0021u);  // 1980-01-01
        // The CRC of "abc", followed by its size twice, as stored data has the same length in the
        // archive.
        EXPECT_EQ(read_le(zip, at + 14 + shift, 4), 0x352441C2u);
        EXPECT_EQ(read_le(zip, at + 18 + shift, 4), 3u);
        EXPECT_EQ(read_le(zip, at + 22 + shift, 4), 3u);
        EXPECT_EQ(read_le(zip, at + 26 + shift, 2), 1u);
    }
    EXPECT_EQ(read_le(zip, 34 + 4, 2), 20u);
    EXPECT_EQ(read_le(zip, 34 + 42, 4), 0u);  // the first entry's offset
    EXPECT_EQ(zip[30], 'a');
    EXPECT_EQ(testing::text_of(Bytes(zip.begin() + 31, zip.begin() + 34)), "abc");
    // The end record follows the directory: 34 + 47 = 81.
    EXPECT_EQ(read_le(zip, 81, 4), 0x06054B50u);
    EXPECT_EQ(read_le(zip, 81 + 8, 2), 1u);
    EXPECT_EQ(read_le(zip, 81 + 10, 2), 1u);
    // The directory's length, then the offset it starts at.
    EXPECT_EQ(read_le(zip, 81 + 12, 4), 47u);
    EXPECT_EQ(read_le(zip, 81 + 16, 4), 34u);
}

TEST(ZipWriter, EmptyEntriesOffsetsAndNames) {
    ZipWriter writer;
    add(writer, "stored", "", false);
    add(writer, "deflated", "", true);
    add(writer, "word/caf\xC3\xA9.xml", std::string(5000, 'x'), true);
    const Bytes zip = finished(std::move(writer));
    const std::vector<testing::ZipPart> parts = read_zip(zip);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].method, 0);
    EXPECT_EQ(parts[0].crc, 0u);
    EXPECT_EQ(parts[0].compressed_size, 0u);
    EXPECT_EQ(parts[1].method, 8);
    EXPECT_EQ(parts[1].crc, 0u);
    // Deflate writes a closing block even for no data, so this entry takes up bytes although it
    // inflates to nothing.
    EXPECT_GT(parts[1].compressed_size, 0u);
    EXPECT_TRUE(parts[1].data.empty());
    // The first entry takes a 30-byte header, the six letters of "stored" and no data. The next
    // offset adds the eight letters of "deflated" and its compressed bytes in the same way.
    EXPECT_EQ(parts[1].offset, 30u + 6);
    EXPECT_EQ(parts[2].offset, parts[1].offset + 30 + 8 + parts[1].compressed_size);
    EXPECT_EQ(parts[2].name, "word/caf\xC3\xA9.xml");
    EXPECT_LT(parts[2].compressed_size, 100u);
    EXPECT_EQ(parts[2].data, Bytes(5000, 'x'));
    for (const testing::ZipPart& part : parts) {
        EXPECT_EQ(part.flags, 0x0800);
        EXPECT_EQ(part.date, 0x0021);
        EXPECT_EQ(part.time, 0);
    }
    const Bytes empty = finished(ZipWriter{});
    // With no entries the end record alone makes the archive: 22 bytes, all zero after the
    // signature.
    EXPECT_EQ(empty, (Bytes{0x50, 0x4B, 0x05, 0x06, 0, 0, 0, 0, 0, 0, 0,
                            0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0}));
}

// unzip and Python's zipfile read the archive and check every CRC.
TEST(ZipWriter, IndependentReadersTestIt) {
    ZipWriter writer;
    add(writer, "[Content_Types].xml", "<Types/>", true);
    add(writer, "caf\xC3\xA9/notes.txt", std::string(3000, 'n') + "end", true);
    add(writer, "media/image1.png", "\x89PNG not really", false);
    add(writer, "empty", "", true);
    // Has to live until both programs have run, as its destructor removes the archive.
    const testing::TempFolder folder;
    const std::string path = folder.write("test.zip", finished(std::move(writer)));
    const testing::ProgramResult unzip = testing::run_program("unzip -t " + path);
    EXPECT_EQ(unzip.exit_code, 0) << unzip.output;
    EXPECT_NE(unzip.output.find("No errors detected"), std::string::npos) << unzip.output;
    const testing::ProgramResult python = testing::run_program(
        "/usr/bin/python3 -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
        "print(z.testzip(), len(z.infolist()), z.namelist()[1])\" " +
        path);
    EXPECT_EQ(python.exit_code, 0) << python.output;
    // testzip gives None when every CRC matches. Standard error is captured too, so a warning from
    // Python would also break this comparison.
    EXPECT_EQ(python.output, "None 4 caf\xC3\xA9/notes.txt\n");
}

TEST(ZipWriter, RefusesTheEntryPastTheCount) {
    ZipWriter writer;
    // Repeating one name is accepted, as the writer does not compare names. At 31 bytes of archive
    // and 47 of directory for each entry the total stays near 5 MB, so the refusal below comes
    // from the count and not from the size.
    for (std::uint32_t i = 0; i < kMaxZipEntries; ++i)
        ASSERT_TRUE(zip_add_entry(writer, "a", {}, false).has_value()) << i;
    const std::size_t size = writer.archive.size();
    const auto refused = zip_add_entry(writer, "a", {}, false);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message(), "the exported file would be too large for its format");
    EXPECT_EQ(writer.archive.size(), size);
    EXPECT_EQ(writer.entries, kMaxZipEntries);
    // The writer still finishes after the refusal, with the 16-bit count at its highest value.
    const Bytes zip = finished(std::move(writer));
    EXPECT_EQ(read_le(zip, zip.size() - 22 + 10, 2), 65535u);
}

// Data of 4 GiB is refused before it is read: the range is reserved
// address space, never touched.
TEST(ZipWriter, RefusesDataPastFourGiB) {
    // One more than 0xFFFFFFFF; the shift needs a 64-bit size_t.
    const std::size_t size = std::size_t{1} << 32;
    void* reserved =
        ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(reserved, MAP_FAILED);
    const std::span<const std::uint8_t> huge(static_cast<const std::uint8_t*>(reserved), size);
    ZipWriter writer;
    add(writer, "first", "x", false);
    // With compression on, the refusal has to come before deflate, which would read the whole
    // range.
    for (const bool compress : {false, true}) {
        const auto refused = zip_add_entry(writer, "huge", huge, compress);
        ASSERT_FALSE(refused.has_value());
        EXPECT_EQ(refused.error().kind, ExportError::Kind::TooLarge);
    }
    ::munmap(reserved, size);
    EXPECT_EQ(writer.entries, 1);
    // 30 + 5 + 1 for "first" and its single byte, with nothing left from the refused entries.
    EXPECT_EQ(writer.archive.size(), 36u);
    EXPECT_EQ(read_zip(finished(std::move(writer))).size(), 1u);
}

}  // namespace
}  // namespace ts::export_
