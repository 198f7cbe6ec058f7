// Free output names in a real folder, with a rival file made between the
// test and the write.
#include "ui/files/output_names.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

namespace fs = std::filesystem;

// Fills the file with `size` copies of `fill`, so each file put in place beforehand has content of
// its own.
void write_bytes(const fs::path& path, std::size_t size, char fill) {
    testing::write_file(path, std::string(size, fill));
}

// With "photo.pdf" and "photo (2).pdf" on disk, the first write has to land on "photo (3).pdf".
// Both writes share `used`, as the files of one batch do.
TEST(FreeOutputNames, TakeTheNextNumberAndNeverReplaceARival) {
    const TestFolder folder;
    const fs::path dir = folder.path();
    write_bytes(dir / "photo.pdf", 1, 'x');
    write_bytes(dir / "photo (2).pdf", 1, 'y');
    const std::vector<std::uint8_t> bytes{'n', 'e', 'w'};
    std::set<std::string> used;
    EXPECT_EQ(write_to_free_name(dir.string(), "photo.pdf", bytes, used).value(), "photo (3).pdf");

    // A file that appears between the test and the write survives; the
    // output goes to the next free name.
    const auto rival = [](const std::string& path) {
        // The hook gets the path about to be written and makes the rival at number 4 alone. The
        // retry at "photo (5).pdf" meets no rival, so the search ends there.
        if (path.ends_with("photo (4).pdf")) testing::write_file(path, "rival");
    };
    EXPECT_EQ(write_to_free_name(dir.string(), "photo.pdf", bytes, used, rival).value(),
              "photo (5).pdf");
    std::ifstream in(dir / "photo (4).pdf");
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "rival");

    std::set<std::string> in_memory;
    // No folder is involved here. The second call gives "photo (2).pdf" because the first one
    // recorded "photo.pdf" in the set.
    EXPECT_EQ(first_unused_candidate("photo.pdf", in_memory), "photo.pdf");
    EXPECT_EQ(first_unused_candidate("photo.pdf", in_memory), "photo (2).pdf");
}

// Candidate 1 is the name itself and numbering starts at 2. Just the last extension counts, so
// "archive.tar.gz" becomes "archive.tar (2).gz", and the leading dot of ".hidden" starts no
// extension.
TEST(FreeOutputNames, TheNumberGoesBeforeTheFilesOwnExtension) {
    struct Case {
        const char* file;
        const char* second;
    };
    for (const Case& c : std::vector<Case>{
             {"Report.pdf", "Report (2).pdf"},
             {"README", "README (2)"},
             {".hidden", ".hidden (2)"},
             {"archive.tar.gz", "archive.tar (2).gz"},
             {"scan.PDF", "scan (2).PDF"},
         }) {
        EXPECT_EQ(output_candidate(c.file, 1), c.file);
        EXPECT_EQ(output_candidate(c.file, 2), c.second);
    }
}

TEST(FreeOutputNames, AFolderOrABrokenLinkTakesTheName) {
    const TestFolder folder;
    const fs::path dir = folder.path();
    fs::create_directory(dir / ".hidden");
    // The link's target does not exist, so a test that follows links would report the name as
    // free, and writing through the link would create "nowhere". Candidates 1 and 2 are thus both
    // taken, by a folder and by a link, which leaves ".hidden (3)".
    fs::create_symlink(dir / "nowhere", dir / ".hidden (2)");
    const std::vector<std::uint8_t> bytes{'n'};
    std::set<std::string> used;
    EXPECT_EQ(write_to_free_name(dir.string(), ".hidden", bytes, used).value(), ".hidden (3)");
    EXPECT_TRUE(fs::is_symlink(dir / ".hidden (2)")) << "the link is left alone";
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

TEST(FreeOutputNames, AFolderThatCannotBeReadFailsTheWriteWithItsText) {
    const TestFolder folder;
    const fs::path file = folder.path() / "plain";
    testing::write_file(file, "x");
    const std::vector<std::uint8_t> bytes{'n'};
    std::set<std::string> used;
    // A path under a file: the test answers "not a directory", not "nothing there".
    const auto written = write_to_free_name(file.string(), "a.pdf", bytes, used);
    ASSERT_FALSE(written);
    // `no_name` is kept for running out of numbered names. A folder that cannot be examined has to
    // come back as an error with the system's text instead.
    EXPECT_FALSE(written.error().no_name);
    EXPECT_NE(written.error().text.find("Not a directory"), std::string::npos)
        << written.error().text;
}

}  // namespace
}  // namespace ts::ui
