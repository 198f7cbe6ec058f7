/*
 * Checks, through tables of input and expected output, how pinned folder paths are accepted and
 * how folders are named on screen. The path tests fix what is trimmed, normalised or refused, and
 * that an accepted path passes through again unchanged. The label tests cover the last component,
 * the parent's location relative to a home folder, and the names of cloud storage folders. The
 * cases are pure text, so no folder has to exist.
 */
#include "ui/home/folder_path.hpp"

#include <gtest/gtest.h>

#include "ui/home/folder_labels.hpp"

namespace ts::ui {
namespace {

TEST(ValidatedFolderPath, AcceptsAbsoluteLinuxPathsInNormalForm) {
    // The slash plus 4,095 letters is exactly the 4,096 limit, so the case that appends "b" is the
    // first length refused.
    const std::string long_ok = "/" + std::string(4095, 'a');
    // 4,096 code points of which most are two bytes each: counted as characters.
    const std::string long_wide_ok = "/" + [] {
        std::string s;
        // Each of these characters takes two bytes, giving 8,191 bytes in all; a limit counted in
        // bytes would refuse this path.
        for (int i = 0; i < 4095; ++i) s += "\u00E9";
        return s;
    }();
    // The explicit length 4 on the NUL case matters: built from the bare literal, the string would
    // end at the NUL and become the acceptable "/a". "/mnt/a:/" shows that a colon is refused only
    // as part of a leading drive letter.
    const struct {
        std::string text;
        std::optional<std::string> want;
    } cases[] = {
        {"  /home/u/Scans  ", "/home/u/Scans"},
        {"/home/u/Scans/", "/home/u/Scans"},
        {"/a//b/", "/a/b"},
        {"/a/./b/../c", "/a/c"},
        {"/a/ /", "/a"},
        {"//", "/"},
        {"/", "/"},
        {"/mnt/a:/", "/mnt/a:"},
        {"/srv/con/nul", "/srv/con/nul"},
        {long_ok, long_ok},
        {long_wide_ok, long_wide_ok},
        {"/x/" + std::string("\xFF\xFE"), "/x/\xFF\xFE"},
        {long_ok + "b", std::nullopt},
        {long_wide_ok + "\u00E9", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {std::string("/a\0b", 4), std::nullopt},
        {"C:\\Scans", std::nullopt},
        {"C:/Scans", std::nullopt},
        {"\\\\srv\\s", std::nullopt},
        {"/a\\b", std::nullopt},
        {"rel/x", std::nullopt},
        {"Scans", std::nullopt},
    };
    for (const auto& c : cases) {
        // The message is cut to 40 bytes so a failing 4,096-character case stays readable.
        EXPECT_EQ(validated_folder_path(c.text), c.want) << c.text.substr(0, 40);
    }
}

TEST(ValidatedFolderPath, AcceptedFormIsStable) {
    for (const char* text : {" /a//b/ ", "/", "/x/../y/.", "/mnt/a:/"}) {
        // ASSERT stops the test before an empty optional could be dereferenced on the next line.
        const auto once = validated_folder_path(text);
        ASSERT_TRUE(once) << text;
        EXPECT_EQ(validated_folder_path(*once), once) << text;
    }
}

TEST(FolderDisplayName, LastComponentOrTheRoot) {
    EXPECT_EQ(folder_display_name("/home/u/Scans"), "Scans");
    EXPECT_EQ(folder_display_name("/"), "/");
    // A lone E9 byte starts a UTF-8 sequence that never continues, so it shows as one replacement
    // character.
    EXPECT_EQ(folder_display_name("/x/caf\xE9"), "caf\uFFFD") << "shown names replace bad bytes";
}

TEST(FolderLocationLabel, RelativeToTheHomeFolder) {
    // The label describes the folder's parent, not the folder. "/home/user2" guards against
    // matching the home folder as a plain text prefix, and the lower-case "library" row shows that
    // cloud folders are matched by exact case.
    const std::optional<std::string_view> home = "/home/u";
    const struct {
        std::string_view folder;
        std::optional<std::string_view> home;
        std::string_view want;
    } cases[] = {
        {"/home/u/Scans", home, "~"},
        {"/home/u/Documents/Scans", home, "Documents"},
        {"/home/u/Documents/Work/Scans", home, "Documents \u203A Work"},
        {"/mnt/Archive/Scans", home, "/mnt/Archive"},
        {"/home/user2/Scans", home, "/home/user2"},
        {"/", home, "/"},
        {"/home", home, "/"},
        {"/home/u/Documents/Scans", std::nullopt, "/home/u/Documents"},
        {"/home/u/Library/CloudStorage/OneDrive-Personal/Scans", home, "OneDrive \u00B7 Personal"},
        {"/home/u/Library/CloudStorage/OneDrive-Personal/Reports/Scans", home,
         "OneDrive \u00B7 Personal \u203A Reports"},
        {"/home/u/Library/CloudStorage/OneDrive-SharedLibraries-Team/S", home,
         "SharePoint \u00B7 Team"},
        {"/home/u/Library/CloudStorage/GoogleDrive/S", home, "Google Drive"},
        {"/home/u/Library/CloudStorage/Dropbox/S", home, "Dropbox"},
        {"/home/u/Library/Mobile Documents/com~apple~CloudDocs/S", home, "iCloud Drive"},
        {"/home/u/library/cloudstorage/Dropbox/S", home,
         "library \u203A cloudstorage \u203A Dropbox"},
        {"/home/u/Library/CloudStorage", home, "Library"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(folder_location_label(c.folder, c.home), c.want) << c.folder;
    }
}

TEST(CloudFolderLabel, ProviderAndAccount) {
    // Accounts up to 32 characters stay whole; 40 become 31 plus an ellipsis, again 32.
    const std::string forty(40, 'x');
    const std::string thirty_two(32, 'y');
    const struct {
        std::string name;
        std::string want;
    } cases[] = {
        {"OneDrive-Personal", "OneDrive \u00B7 Personal"},
        {"OneDrive-SharedLibraries-Team", "SharePoint \u00B7 Team"},
        {"OneDrive-SharedLibraries", "OneDrive \u00B7 SharedLibraries"},
        {"GoogleDrive-me@example.com", "Google Drive \u00B7 me@example.com"},
        {"Dropbox", "Dropbox"},
        {"Box-a-b", "Box \u00B7 a"},
        {"Box-" + forty, "Box \u00B7 " + forty.substr(0, 31) + "\u2026"},
        {"Box-" + thirty_two, "Box \u00B7 " + thirty_two},
    };
    for (const auto& c : cases) EXPECT_EQ(cloud_folder_label(c.name), c.want) << c.name;
}

}  // namespace
}  // namespace ts::ui
