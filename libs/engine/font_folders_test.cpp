/*
 * Exercises the font walk on small folder trees built from copies of two DejaVu fonts, then on the
 * fonts installed on the machine. The FontWalk fixture gives each test an empty folder of its own,
 * put fills it, and names reduces a result to file names for comparison. The limits are checked at
 * their defaults and with shrunken values. The last test stands outside the fixture, so it isn't
 * skipped when the DejaVu files are missing; it depends on the system's fontconfig setup instead.
 */
#include "engine/font_folders.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "fonts/font_asset.hpp"

namespace ts::engine {
namespace {

namespace fs = std::filesystem;

const fs::path kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const fs::path kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FontWalk : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(kSans) || !fs::exists(kMono)) GTEST_SKIP() << "DejaVu fonts missing";
        // Process id and test name together keep tests that run at the same time apart; the
        // removal below clears what an aborted run with the same id may have left.
        root_ = fs::temp_directory_path() /
                ("ts_font_walk_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Copies a font into the test folder, creating parent folders as needed. padded_size can only
    // enlarge the copy: zero bytes go after the font's own data, and the size tests rely on such a
    // file still loading.
    fs::path put(const fs::path& relative, const fs::path& font, std::size_t padded_size = 0) {
        const fs::path path = root_ / relative;
        fs::create_directories(path.parent_path());
        std::string bytes = read_all(font);
        if (padded_size > bytes.size()) bytes.resize(padded_size, '\0');
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::vector<std::string> names(const std::vector<FontFileEntry>& entries) {
        std::vector<std::string> out;
        for (const FontFileEntry& entry : entries) out.push_back(entry.path.filename().string());
        return out;
    }

    fs::path root_;
};

TEST_F(FontWalk, ExtensionsDepthAndLinks) {
    put("a/Sans.TTF", kSans);
    put("a/Sans.ttc", kSans);
    put("a/Sans.woff", kSans);
    put("a/ttf", kSans);
    put("a/.ttf", kSans);
    put("1/2/3/deep3.ttf", kSans);    // in a folder of depth 3: found
    put("1/2/3/4/deep4.ttf", kSans);  // in a folder of depth 4: never listed
    fs::create_directory_symlink(root_ / "1", root_ / "a" / "loop");
    fs::create_symlink(root_ / "a" / "Sans.TTF", root_ / "a" / "link.ttf");
    // Three spellings of one folder, which must be walked once; otherwise each font would be
    // reported several times. "deep3.ttf" comes first because its path continues with "1", which
    // sorts before "a".
    const auto found = scan_font_folders({root_, root_ / ".", root_ / "a" / ".."});
    // Equal PostScript names: ordered by path.
    EXPECT_EQ(names(found), (std::vector<std::string>{"deep3.ttf", "Sans.TTF"}));
    EXPECT_EQ(found[1].family, "DejaVu Sans");
    EXPECT_EQ(found[1].postscript_name, "DejaVuSans");
}

TEST_F(FontWalk, SizeEdgeBudgetAndOrder) {
    // The default size limit is inclusive: a file of exactly 16,777,216 bytes is found, one byte
    // more is not.
    put("edge.ttf", kSans, 16'777'216);
    put("over.ttf", kSans, 16'777'217);
    auto found = scan_font_folders({root_});
    EXPECT_EQ(names(found), (std::vector<std::string>{"edge.ttf"}));

    fs::remove(root_ / "edge.ttf");
    fs::remove(root_ / "over.ttf");
    put("big/huge.ttf", kSans, 4'000'000);
    put("small/mono.ttf", kMono);
    FontScanLimits limits;
    // huge.ttf alone exceeds this budget and must be skipped without using it up, so that mono.ttf
    // is found whichever folder is walked first.
    limits.read_budget = 1'000'000;
    found = scan_font_folders({root_ / "big", root_ / "small"}, limits);
    EXPECT_EQ(names(found), (std::vector<std::string>{"mono.ttf"}));

    put("x/same.ttf", kSans);
    put("w/same.ttf", kSans);
    // Both copies have the same PostScript name, so the path decides: "w" comes first although "x"
    // was passed first.
    found = scan_font_folders({root_ / "x", root_ / "w"});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_LT(found[0].path, found[1].path);
}

TEST_F(FontWalk, EntryLimitEndsTheWalk) {
    for (int i = 0; i < 20; ++i) put("f/" + std::to_string(i) + ".ttf", kSans);
    FontScanLimits limits;
    limits.entries = 6;
    const auto found = scan_font_folders({root_ / "f"}, limits);
    // Which five files are found depends on the order the folder lists them in, so only the count
    // is checked.
    EXPECT_EQ(found.size(), 5u);  // the folder and five of its files
    EXPECT_TRUE(scan_font_folders({root_ / "missing"}).empty());
}

TEST(FontFolders, InstalledFontsAllPassTheFontLayer) {
    const std::vector<fs::path> folders = font_folders();
    ASSERT_FALSE(folders.empty());
    // Expects /usr/share/fonts among the configured folders, so a machine whose fontconfig setup
    // lacks it fails here.
    EXPECT_NE(std::find(folders.begin(), folders.end(), fs::path("/usr/share/fonts")),
              folders.end());
    const std::vector<FontFileEntry> found = scan_font_folders(folders);
    EXPECT_FALSE(found.empty());
    for (const FontFileEntry& entry : found) {
        const std::string bytes = read_all(entry.path);
        const std::span<const std::uint8_t> program(
            reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        // Loads each reported file again from its own bytes, so the check doesn't rest on the
        // walk's own filtering.
        EXPECT_TRUE(fonts::load_font_file(program).has_value()) << entry.path;
        EXPECT_FALSE(entry.postscript_name.empty());
    }
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.postscript_name < b.postscript_name;
    }));
}

}  // namespace
}  // namespace ts::engine
