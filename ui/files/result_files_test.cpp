/*
 * Checks the writing of result files against real temporary folders, without dialogs or notices.
 * write_export_file is tried with good, refused and taken names and with a target that is no
 * folder, and write_result_files with names that are already taken. Each test reads the folder
 * back afterwards, so it checks what is on disk as well as what the call returned.
 */
#include "ui/files/result_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ui/testing/test_folder.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {
namespace {

// Reads in binary so that no line ending is translated. A file that cannot be opened reads as
// empty text, which fails a comparison with any expected content.
std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WriteExportFile, PlainNamesOnlyAndNothingReplaced) {
    TestFolder folder;
    const std::string dir = folder.path().string();
    const std::string bytes = "page";
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size());
    // A name that would land beside the folder, unique to this run.
    const std::string above = folder.path().filename().string() + "-escaped";
    struct Case {
        // `refused` is the exact text write_export_file should return, or none when the write
        // should succeed. For the empty name the text starts straight with the colon.
        std::string name;
        std::optional<std::string> refused;
    };
    const std::vector<Case> cases{
        {"Report_page_1.png", std::nullopt},
        {"../" + above, "../" + above + ": the name is not a plain file name"},
        {"a/b", "a/b: the name is not a plain file name"},
        {"", ": the name is not a plain file name"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(write_export_file(dir, c.name, data), c.refused) << c.name;
    // The returned text alone would not show that nothing was written, so the two places the
    // refused names point to are looked at as well.
    EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / above)) << "nothing above";
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "a"));

    // A name already taken keeps its file; the new one gets the next free name.
    const std::string other = "other";
    // The loop above already wrote "Report_page_1.png". This write still succeeds, and the
    // numbered name shows up on disk, not in the return value.
    EXPECT_EQ(
        write_export_file(dir, "Report_page_1.png",
                          {reinterpret_cast<const std::uint8_t*>(other.data()), other.size()}),
        std::nullopt);
    EXPECT_EQ(file_text(folder.path() / "Report_page_1.png"), "page");
    EXPECT_EQ(file_text(folder.path() / "Report_page_1 (2).png"), "other");
}

// A taken name is numbered before its extension, whatever the extension,
// as an export's is.
TEST(WriteFilesToFolder, ATakenNameIsNumberedBeforeItsExtension) {
    TestFolder folder;
    const auto bytes = [](const char* text) {
        // Builds the bytes from a pointer pair that ends before the terminating zero, so the file
        // holds just the text.
        return std::make_shared<const cos::Bytes>(text,
                                                  text + std::char_traits<char>::length(text));
    };
    // The names differ from one another, so the cases can share a folder without one changing
    // another's numbering.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Image page 1 #1.png", "Image page 1 #1 (2).png"},
        {"Ann.cer", "Ann (2).cer"},
        {"Report Accessibility Report.html", "Report Accessibility Report (2).html"},
        {"Book - One.pdf", "Book - One (2).pdf"},
        {"README", "README (2)"},
    };
    for (const auto& [name, numbered] : cases) {
        // Each call starts with its own set of used names, so the second one learns that the name
        // is taken from the folder alone. ASSERT stops the test here, as the content checks below
        // mean nothing if a write failed.
        ASSERT_EQ(write_result_files({{name, bytes("first")}}, folder.path().string()).written, 1u);
        ASSERT_EQ(write_result_files({{name, bytes("second")}}, folder.path().string()).written,
                  1u);
        EXPECT_EQ(file_text(folder.path() / name), "first") << name;
        EXPECT_EQ(file_text(folder.path() / numbered), "second") << name;
    }
}

TEST(WriteExportFile, AFolderThatCannotTakeFilesSaysWhyAndLeavesNoFile) {
    // A file where the folder should be: no one, root included, can write into it.
    TestFolder folder;
    const auto not_a_folder = folder.path() / "taken";
    std::ofstream(not_a_folder) << "x";
    const std::string bytes = "page";
    const auto failed =
        write_export_file(not_a_folder.string(), "a.txt",
                          {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    ASSERT_TRUE(failed);
    // Only the prefix is compared, because the rest is the system's own wording.
    EXPECT_TRUE(failed->starts_with("a.txt: ")) << *failed;
    EXPECT_EQ(file_text(not_a_folder), "x");
    // Counts the entries of the parent folder: the one expected is "taken" itself, so a leftover
    // temporary file would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no partial file left beside it";
}

}  // namespace
}  // namespace ts::ui
