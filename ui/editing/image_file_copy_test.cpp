// Copying an image as a file: which names are copies, the stem made from the
// document's name, the clipboard folder, the clean-up of earlier copies and
// the copy's own file.
#include "ui/editing/image_file_copy.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// The clean-up of earlier copies deletes by name, so a row marked true here is a name whose file
// may be removed. A false row protects a user's own file that merely looks similar.
TEST(ClipboardFileName, CopyNamesAndOthers) {
    const struct {
        std::string_view name;
        bool copy;
    } cases[] = {
        {"Q3 report.final p1 img2.jpg", true},
        {"x p3 img12.jpg", true},
        {"x p1 img1.png", true},
        {"Tessolan p10 img100.png", true},
        {"a p 1 img1.png", false},     // a space inside the page number
        {"notes.txt", false},
        {"x p1 img.png", false},       // no image digits
        {" p1 img1.png", false},       // nothing before " p"
        {"x p1 img1.PNG", false},      // upper-case extension
        {"x p1 img1.jpeg", false},
        {"x p1 img1x.png", false},     // something after the digits
        {"x pa img1.png", false},      // no page digits
        {"x img1.png", false},         // no " p"
        {"x p1 img1", false},          // no extension
        {"x p1 img1.png.txt", false},  // the last extension counts
        {"x p2 img3 p1 img1.png", true},
        {"x p1x img1.png", false},     // the last " p" is followed by digits only
    };
    for (const auto& c : cases) EXPECT_EQ(is_clipboard_file_name(c.name), c.copy) << c.name;
}

// The extension goes first and the trimming follows: "..dots...pdf" becomes "..dots.." and then
// "dots". Trimming takes white space and full stops, so the "_" made from "?" in "Meeting
// 10:30?.pdf" stays at the end.
TEST(ClipboardFileName, StemsFromDocumentNames) {
    const struct {
        std::string_view file;
        std::string_view stem;
    } cases[] = {
        {"Q3 report.final.pdf", "Q3 report.final"},
        {".pdf", "Tessolan"},
        {"", "Tessolan"},
        {"notes", "notes"},
        {"Meeting 10:30?.pdf", "Meeting 10_30_"},
        {"a/b\\c*d\"e<f>g|h.pdf", "a_b_c_d_e_f_g_h"},
        {"  spaced out  .pdf", "spaced out"},
        {"..dots...pdf", "dots"},
        {"tab\there.pdf", "tab_here"},
        {"Übersicht.pdf", "Übersicht"},
        {"...", "Tessolan"},
    };
    for (const auto& c : cases) EXPECT_EQ(clipboard_file_stem(c.file), c.stem) << c.file;
    const std::string long_name = std::string(200, 'a') + ".pdf";
    EXPECT_EQ(clipboard_file_stem(long_name), std::string(80, 'a'));
    // Eighty characters, not bytes.
    std::string umlauts;
    for (int i = 0; i < 100; ++i) umlauts += "ä";
    // "ä" is two bytes in UTF-8, so the 80 characters kept out of 100 are 160 bytes. A limit
    // counted in bytes would give 80 here.
    EXPECT_EQ(clipboard_file_stem(umlauts + ".pdf").size(), 160u);
    // Page and image come in counted from 0 and go out counted from 1: 0 and 1 become p1 and img2.
    EXPECT_EQ(clipboard_file_name("Q3 report.final", 0, 1, "jpg"), "Q3 report.final p1 img2.jpg");
}

// The rows walk down the order of preference. Where a preferred variable is set but relative, the
// lookup must go on to the next one and not stop with an error.
TEST(ClipboardFolder, PortableLocalAppDataXdgAndHome) {
    using Vars = std::map<std::string, std::string>;
    const auto lookup = [](const Vars& vars) {
        // The closure holds its own copy of the map, since the maps passed below are temporaries.
        return [vars](const char* name) -> std::optional<std::string> {
            const auto found = vars.find(name);
            if (found == vars.end()) return std::nullopt;
            return found->second;
        };
    };
    // The portable folder gets "Clipboard" directly, without the "Tessolan" level that the shared
    // data folders need.
    EXPECT_EQ(clipboard_folder(std::filesystem::path("/opt/t/Data"), lookup({})).value(),
              "/opt/t/Data/Clipboard");
    EXPECT_EQ(clipboard_folder(std::nullopt, lookup({{"LOCALAPPDATA", "/la"}, {"XDG_DATA_HOME", "/x"}}))
                  .value(),
              "/la/Tessolan/Clipboard");
    EXPECT_EQ(clipboard_folder(std::nullopt, lookup({{"LOCALAPPDATA", "relative"}, {"XDG_DATA_HOME", "/x"}}))
                  .value(),
              "/x/Tessolan/Clipboard");
    EXPECT_EQ(clipboard_folder(std::nullopt, lookup({{"XDG_DATA_HOME", "x"}, {"HOME", "/home/u"}})).value(),
              "/home/u/.local/share/Tessolan/Clipboard");
    const auto none = clipboard_folder(std::nullopt, lookup({{"LOCALAPPDATA", ""}, {"HOME", "rel"}}));
    ASSERT_FALSE(none);
    // The text is spelled out instead of using the constant, so a changed wording fails here.
    EXPECT_EQ(none.error(), "there is no folder for the copied file");
}

// The stream is a temporary, closed at the end of the statement, so the file is complete when the
// function returns. Binary mode keeps the bytes as given.
void write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The default-made second iterator marks the end of the stream. A file that can't be opened reads
// as an empty string.
std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ClipboardFolder, TheCopyReplacesEarlierCopiesOnly) {
    TestFolder temp;
    const std::filesystem::path folder = temp.path() / "data" / "Clipboard";
    // This also makes "data" and "Clipboard" on the way. The innermost folder bears a copy's name,
    // so the name alone must not be enough for deletion.
    std::filesystem::create_directories(folder / "y p1 img1.png");  // a folder: kept
    write(folder / "x p3 img12.jpg", "old");
    write(folder / "notes.txt", "kept");
    write(folder / "x p1 img1.PNG", "kept");
    write(temp.path() / "target p1 img1.png", "outside");
    // The link bears a copy's name and points outside the folder: the clean-up must neither remove
    // the link nor touch its target.
    std::filesystem::create_symlink(temp.path() / "target p1 img1.png", folder / "link p1 img1.png");
    // The zero byte in the middle shows that the length comes from the span and not from a
    // terminator.
    const std::vector<std::uint8_t> bytes{0x89, 'P', 'N', 'G', 0, 1, 2};
    const auto written = write_clipboard_file(folder, "doc p2 img1.png", bytes);
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(*written, folder / "doc p2 img1.png");
    EXPECT_EQ(read(*written), std::string(bytes.begin(), bytes.end()));
    EXPECT_FALSE(std::filesystem::exists(folder / "x p3 img12.jpg"));
    EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder / "x p1 img1.PNG"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "y p1 img1.png"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link p1 img1.png"));
    EXPECT_EQ(read(temp.path() / "target p1 img1.png"), "outside");
    // Nothing but the copies and the kept entries: no temporary file stays.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++entries;
    // The five are the folder, notes.txt, the .PNG file, the link and the new copy.
    EXPECT_EQ(entries, 5u);

    // The next copy removes this one.
    ASSERT_TRUE(write_clipboard_file(folder, "doc p2 img2.jpg", bytes));
    EXPECT_FALSE(std::filesystem::exists(folder / "doc p2 img1.png"));
}

TEST(ClipboardFolder, RefusalsOfFolderNameAndExistingFile) {
    TestFolder temp;
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    write(temp.path() / "Clipboard", "a file");
    const auto not_folder = write_clipboard_file(temp.path() / "Clipboard", "a p1 img1.png", bytes);
    ASSERT_FALSE(not_folder);
    EXPECT_EQ(not_folder.error(), (temp.path() / "Clipboard").string() + " is not a folder");

    std::filesystem::create_directory(temp.path() / "real");
    // A link is refused even though it leads to a real folder, so copies are neither written nor
    // cleaned up through it.
    std::filesystem::create_directory_symlink(temp.path() / "real", temp.path() / "linked");
    const auto linked = write_clipboard_file(temp.path() / "linked", "a p1 img1.png", bytes);
    ASSERT_FALSE(linked);
    EXPECT_EQ(linked.error(), (temp.path() / "linked").string() + " is not a folder");

    // The first name lacks the form of a copy. The other two have that form but for a separator,
    // and the backslash is refused on systems where it is an ordinary character too.
    for (const char* name : {"notes.txt", "a/b p1 img1.png", "a\\b p1 img1.png"}) {
        const auto refused = write_clipboard_file(temp.path() / "real", name, bytes);
        ASSERT_FALSE(refused) << name;
        EXPECT_EQ(refused.error(), "the file name is not valid");
    }

    // A copy that could not be deleted (here: a folder of the copy's name)
    // makes a new copy of the same name fail, and nothing is left behind.
    std::filesystem::create_directory(temp.path() / "real" / "a p1 img1.png");
    const auto taken = write_clipboard_file(temp.path() / "real", "a p1 img1.png", bytes);
    ASSERT_FALSE(taken);
    // The rest of the message depends on the system, so the test looks for the fixed part alone.
    EXPECT_NE(taken.error().find("os error"), std::string::npos) << taken.error();
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(temp.path() / "real"))
        ++entries;
    // The one entry is the folder made above. The count covers the refused names as well: none of
    // those calls left a file in "real".
    EXPECT_EQ(entries, 1u);
}

}  // namespace
}  // namespace ts::ui
