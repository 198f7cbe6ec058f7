/*
 * Pins how a link's specification and its source document turn into a local path or a refusal. Two
 * table tests drive resolve_file_spec and convert_file_spec with specification and source pairs;
 * the first compares message texts, the second bare reason codes. Another test approaches the byte
 * limit from both sides. The last one reads real files from a temporary folder, while the paths in
 * the tables are plain strings that no test creates.
 */
#include "engine/file_spec.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace ts::engine {
namespace {

using Kind = FileSpecError::Kind;

// Folds both outcomes into one string so a table row needs a single result column. They can't be
// mistaken for each other here: each path expected in the table starts with "/", and no message
// does.
std::string outcome(const std::expected<std::string, FileSpecError>& result) {
    return result ? *result : result.error().message();
}

TEST(ResolveFileSpec, LinuxPathsTable) {
    // The source folder is three components deep, which fixes the ".." rows: "../../../x.pdf"
    // lands exactly on "/x.pdf", and one more ".." is refused as invalid instead of stopping at
    // the root.
    const std::string source = "/home/ann/docs/report.pdf";
    const std::string other_computer =
        "only local document paths are supported: the path is on another computer";
    const std::string device =
        "only local document paths are supported: the path names a device, not a file";
    const std::string not_path =
        "only local document paths are supported: the link is not a file path";
    const std::string invalid = "only local document paths are supported: the path is not valid";
    struct Case {
        std::string source;
        std::string spec;
        std::string result;
    };
    const Case cases[] = {
        {source, "annex.pdf", "/home/ann/docs/annex.pdf"},
        {source, "sub\\annex.pdf", "/home/ann/docs/sub/annex.pdf"},
        {source, "./sub//annex.pdf", "/home/ann/docs/sub/annex.pdf"},
        {source, "../../other.pdf", "/home/other.pdf"},
        {source, "../../../../x.pdf", invalid},
        {source, "../../../x.pdf", "/x.pdf"},
        {source, "/srv/a.pdf", "/srv/a.pdf"},
        {source, "\\srv\\a.pdf", "/srv/a.pdf"},
        {source, "/../a.pdf", invalid},
        {"", "annex.pdf", "a relative link needs a source document path"},
        {"relative/doc.pdf", "annex.pdf", "a relative link needs a source document path"},
        {source, "\\\\server\\share\\a.pdf", other_computer},
        {source, "//server/share/a.pdf", other_computer},
        {source, "\\\\server\\\\a.pdf", other_computer},
        {source, "\\\\.\\PhysicalDrive0", device},
        {source, "\\\\.\\UNC\\server\\share\\a.pdf", other_computer},
        {source, "\\\\?\\GLOBALROOT\\x", device},
        {source, "\\\\?\\C:\\a.pdf", invalid},
        {source, "\\\\?\\UNC\\server\\share\\a.pdf", other_computer},
        {source,
         "/?"
         "?/C:/a.pdf",
         device},
        {source, "C:\\docs\\a.pdf", invalid},
        {source, "C:a.pdf", invalid},
        {source, "sub\\con", device},
        {source, "sub\\NUL.pdf", device},
        {source, "C:/sub/com0.txt", device},
        {source, "\\sub\\lpt\xC2\xB2", device},
        {source, "sub\\a:b.pdf", invalid},
        {source, "a:b.pdf", invalid},
        // In a Linux path colons and device names are ordinary.
        {source, "con", "/home/ann/docs/con"},
        {source, "sub/NUL.pdf", "/home/ann/docs/sub/NUL.pdf"},
        {source, "/srv/aux/report.pdf", "/srv/aux/report.pdf"},
        {source, "sub/com10.pdf", "/home/ann/docs/sub/com10.pdf"},
        {source, "sub/a:b.pdf", "/home/ann/docs/sub/a:b.pdf"},
        {source, "Meeting 10:30/notes.pdf", "/home/ann/docs/Meeting 10:30/notes.pdf"},
        {source, "sub/.../a.pdf", invalid},
        {source, "sub/. ./a.pdf", invalid},
        {source,
         "sub\xE2\x88\x95"
         "a.pdf",
         invalid},
        {source,
         "sub\xEF\xBC\x8F"
         "a.pdf",
         invalid},
        {source, "http://example.com/a.pdf", not_path},
        {source, "file:///home/a.pdf", not_path},
        {source, "", "the file specification is empty"},
        {source, " \t ", "the file specification is empty"},
        {source, "a\x01.pdf", "the file specification contains hidden or control characters"},
        {source, "a\xE2\x80\x8B.pdf",
         "the file specification contains hidden or control characters"},
        {"/home/ann/r\xFF.pdf", "x\xFE.pdf", "/home/ann/x\xFE.pdf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outcome(resolve_file_spec(c.source, c.spec)), c.result) << c.spec;
    }
}

TEST(ResolveFileSpec, LengthLimitInBytes) {
    const std::string source = "/home/ann/report.pdf";
    // 4092 letters plus ".pdf" make exactly 4096 bytes, the longest accepted specification; the
    // added "x" below makes 4097.
    std::string spec(kMaxFileSpecBytes - 4, 'a');
    spec += ".pdf";
    EXPECT_TRUE(resolve_file_spec(source, spec).has_value());
    EXPECT_EQ(resolve_file_spec(source, spec + "x").error(), FileSpecError::of(Kind::TooLong));
    // 1000 times "../" plus "a.pdf" is 3005 bytes, below the limit, so the refusal must come from
    // climbing above the root and not from the length.
    std::string deep;
    for (int i = 0; i < 1000; ++i) deep += "../";
    EXPECT_EQ(resolve_file_spec(source, deep + "a.pdf").error(),
              FileSpecError::not_local(NotLocalReason::Invalid));
}

TEST(ConvertFileSpec, FileUrls) {
    struct Case {
        std::string spec;
        std::string source;
        std::expected<std::string, NotLocalReason> result;
    };
    // Escapes are decoded before the path is judged, so "%2F" ends up as a separator and "%01" is
    // refused. Decoded bytes that form valid UTF-8 stay as they are (C3 A9); otherwise they are
    // read as Windows-1252, where E9 80 becomes "é€" and 81, which has no character there, is
    // refused. "aux:x" looks like a URL scheme but counts as a device.
    const Case cases[] = {
        {"file:///home/a.pdf", "", "/home/a.pdf"},
        {"FILE://localhost/home/a.pdf", "", "/home/a.pdf"},
        {"file://LocalHost/home/a%20b.pdf?x#y", "", "/home/a b.pdf"},
        {"file://server/share/a.pdf", "", std::unexpected(NotLocalReason::OtherComputer)},
        {"file:///C:/a.pdf", "", std::unexpected(NotLocalReason::Invalid)},
        {"file:///c|/a.pdf", "", std::unexpected(NotLocalReason::Invalid)},
        {"file:///home/caf%C3%A9.pdf", "", "/home/caf\xC3\xA9.pdf"},
        {"file:///home/caf%E9%80.pdf", "", "/home/caf\xC3\xA9\xE2\x82\xAC.pdf"},
        {"file:///home/a%01.pdf", "", std::unexpected(NotLocalReason::Invalid)},
        {"file:///home/a%81.pdf", "", std::unexpected(NotLocalReason::Invalid)},
        {"file:///home/a%2Fb.pdf", "", "/home/a/b.pdf"},
        {"file:a.pdf", "/home/ann/r.pdf", "/home/ann/a.pdf"},
        {"aux:x", "", std::unexpected(NotLocalReason::Device)},
        {"mailto:x", "", std::unexpected(NotLocalReason::NotFilePath)},
        {"../a.pdf", "", "../a.pdf"},
        {"", "", "."},
    };
    for (const Case& c : cases) EXPECT_EQ(convert_file_spec(c.spec, c.source), c.result) << c.spec;
}

TEST(ReadLocalPdf, NamesAndReading) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("ts_read_local_pdf_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so all 8 bytes are in the file
    // before it is read back.
    std::ofstream(folder / "Linked.PDF") << "%PDF-1.7";
    EXPECT_EQ(read_local_pdf((folder / "Linked.PDF").string())->size(), 8u);
    // The test creates none of these files, yet the expected error is NotPdf: the verdict on the
    // name must win over a failed read. ".pdf" is refused because nothing precedes the extension.
    for (const char* name : {".pdf", "a.pdf.txt", "a", "..", "pdf"}) {
        EXPECT_EQ(read_local_pdf((folder / name).string()).error(), FileSpecError::of(Kind::NotPdf))
            << name;
    }
    EXPECT_EQ(read_local_pdf((folder / "missing.pdf").string()).error().message(),
              "the linked file couldn't be read: No such file or directory");
    // A folder with a fitting name gets past the name check and has to be refused for not being a
    // regular file.
    std::filesystem::create_directories(folder / "dir.pdf");
    EXPECT_EQ(read_local_pdf((folder / "dir.pdf").string()).error().message(),
              "the linked file couldn't be read: Input must be a regular file up to 128 MiB");
    // The EXPECT checks above don't end the test when they fail, so the folder is still removed
    // then.
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace ts::engine
