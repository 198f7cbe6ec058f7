// The folder scan of the Combine tool over trees the tests make.
#include "ui/combine_ui/combine_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

namespace fs = std::filesystem;

// Makes the parent folders too, so a test can name a nested file directly.
void touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

// Paths without the temporary root, in the scan's order, so they can be compared with fixed names.
std::vector<std::string> relative(const CombineFolderScan& scan, const fs::path& root) {
    std::vector<std::string> names;
    for (const std::string& path : scan.paths)
        names.push_back(fs::path(path).lexically_relative(root).string());
    return names;
}

TEST(CombineFolderScan, TakesTheFilesTheToolTakesInNaturalPathOrder) {
    TestFolder folder;
    const fs::path root = folder.path();
    // Mixed-case extensions and a hidden file with an extension are taken; ".pdf", "a.pdf.zip" and
    // "readme" are not. Two files lie in subfolders, one of them a dot folder.
    for (const char* name : {"page 10.pdf", "page 2.PDF", "scan.Jpeg", "notes.TEXT", ".hidden.pdf",
                             ".pdf", "a.pdf.zip", "readme", "b/inner.pdf", ".git/x.pdf"})
        touch(root / name);
    ::mkfifo((root / "pipe.pdf").c_str(), 0600);
    fs::create_directory(root / "target");
    touch(root / "target" / "linked.pdf");
    fs::create_directory_symlink(root / "target", root / "link");
    // A link to a regular file counts under its own name, so alias.pdf is listed beside its
    // target; the dangling one leads nowhere and is skipped.
    fs::create_symlink(root / "page 2.PDF", root / "alias.pdf");
    fs::create_symlink(root / "nowhere.pdf", root / "dangling.pdf");

    const CombineFolderScan flat = scan_combine_folder(root.string(), false);
    // Without subfolders, b, .git and target add nothing, and "page 2" sorts before "page 10".
    EXPECT_EQ(relative(flat, root),
              (std::vector<std::string>{".hidden.pdf", "alias.pdf", "notes.TEXT", "page 2.PDF",
                                        "page 10.pdf", "scan.Jpeg"}));
    EXPECT_FALSE(flat.cut_short);

    // Adds b/inner.pdf and target/linked.pdf; the latter appears once, not again through the link.
    const CombineFolderScan deep = scan_combine_folder(root.string(), true);
    EXPECT_EQ(
        relative(deep, root),
        (std::vector<std::string>{".hidden.pdf", "alias.pdf", "b/inner.pdf", "notes.TEXT",
                                  "page 2.PDF", "page 10.pdf", "scan.Jpeg", "target/linked.pdf"}))
        << "dot folders and linked folders aren't entered; a pipe named .pdf isn't a file";
}

TEST(CombineFolderScan, GoesSixteenFoldersDownAndNoFurther) {
    TestFolder folder;
    fs::path at = folder.path();
    // Builds a chain of 17 nested folders with one file in each. The root is depth 0, so d16 is
    // the last one read.
    for (int depth = 1; depth <= 17; ++depth) {
        at /= "d" + std::to_string(depth);
        touch(at / ("at" + std::to_string(depth) + ".pdf"));
    }
    const CombineFolderScan scan = scan_combine_folder(folder.path().string(), true);
    ASSERT_EQ(scan.paths.size(), 16u);
    // The file in d16 sorts last, and at17.pdf isn't found.
    EXPECT_TRUE(scan.paths.back().ends_with("at16.pdf"));
}

TEST(CombineFolderScan, StopsAtAThousandFiles) {
    // One folder exactly at the limit and one a single file over it; both give 1000 paths, but
    // only the second is cut short.
    for (const std::size_t count : {kCombineFolderFileLimit, kCombineFolderFileLimit + 1}) {
        TestFolder folder;
        for (std::size_t i = 0; i < count; ++i)
            std::ofstream(folder.path() / ("f" + std::to_string(i) + ".pdf")) << "x";
        const CombineFolderScan scan = scan_combine_folder(folder.path().string(), false);
        EXPECT_EQ(scan.paths.size(), kCombineFolderFileLimit);
        EXPECT_EQ(scan.cut_short, count > kCombineFolderFileLimit) << count;
        // Shorter first, then by text, equals natural order here because the paths differ only in
        // a number without leading zeros.
        EXPECT_TRUE(std::ranges::is_sorted(scan.paths, [](const auto& a, const auto& b) {
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        })) << "f2 before f10";
    }
}

TEST(CombineFolderScan, AMissingFolderFindsNothingAndTheNameIsItsLastPart) {
    // The root can't be opened, which is passed over like any unreadable folder, without an
    // exception.
    EXPECT_TRUE(scan_combine_folder("/nonexistent/tessolan", true).paths.empty());
    EXPECT_EQ(combine_folder_display_name("/home/me/Scans/"), "Scans");
    EXPECT_EQ(combine_folder_display_name("/home/me/Scans"), "Scans");
    // The root has no last component, so the path itself is the name.
    EXPECT_EQ(combine_folder_display_name("/"), "/");
}

}  // namespace
}  // namespace ts::ui
