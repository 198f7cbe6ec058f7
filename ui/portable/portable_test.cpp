// Portable mode beside a made-up executable folder: the markers, a "Data"
// that cannot be a folder, and probes that a link or a FIFO cannot trap.
#include "ui/portable/portable.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/local_path.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

namespace fs = std::filesystem;

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// step. An existing file is replaced.
void touch(const fs::path& path, std::string_view text = "") {
    std::ofstream(path, std::ios::binary) << text;
}

// Builds one folder up step by step, so the order matters: no marker, a folder under the first
// name, the second name as a file, then both as files, and at last a "Data" folder that can be
// written.
TEST(Portable, MarkersAndTheDataFolder) {
    TestFolder folder;
    const fs::path& exe = folder.path();
    EXPECT_TRUE(std::holds_alternative<portable_state::Off>(open_portable_data_folder(exe)));
    EXPECT_TRUE(std::holds_alternative<portable_state::Off>(open_portable_data_folder({})));

    // The first name is taken by a folder here, so the search must go on to the second name
    // instead of stopping.
    fs::create_directory(exe / "portable.txt");
    EXPECT_EQ(find_portable_marker(exe), std::nullopt) << "a folder is no marker";
    EXPECT_TRUE(std::holds_alternative<portable_state::Off>(open_portable_data_folder(exe)));

    touch(exe / "TessolanLocal.portable");
    EXPECT_EQ(find_portable_marker(exe), exe / "TessolanLocal.portable");
    fs::remove(exe / "portable.txt");
    touch(exe / "portable.txt");
    EXPECT_EQ(find_portable_marker(exe), exe / "portable.txt") << "the first of both";

    fs::create_directory(exe / "Data");
    // A plain file left by an earlier probe must not block a new one: the status is still On and
    // the leftover is gone afterwards.
    touch(exe / "Data" / ".write-test", "left over");
    const PortableStatus on = open_portable_data_folder(exe);
    ASSERT_TRUE(std::holds_alternative<portable_state::On>(on));
    EXPECT_EQ(std::get<portable_state::On>(on).data_folder, exe / "Data");
    EXPECT_FALSE(fs::exists(exe / "Data" / ".write-test")) << "the probe is deleted";
}

// Each case makes the probe of "Data" fail in another way and expects Unwritable with the marker,
// the folder and an error text filled in.
TEST(Portable, ProbesThatCannotWriteTurnItOff) {
    // Each holds for root too: none depends on permission bits.
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; what they need
        // is reached from the data path, such as its parent for the link's target.
        void (*prepare)(const fs::path& data);
        // False for the first case, where "Data" is itself a file and no entry can exist below it,
        // so the check at the end is skipped.
        bool kept;  // whether what stood at ".write-test" is still there
    };
    const Case cases[] = {
        {"\"Data\" is a file", [](const fs::path& data) { touch(data, "x"); }, false},
        {"a FIFO as the probe",
         [](const fs::path& data) {
             fs::create_directory(data);
             // Opening a FIFO for writing normally waits until a reader appears. None ever does
             // here, so a probe that waited would hang the test instead of failing it.
             ASSERT_EQ(::mkfifo((data / ".write-test").c_str(), 0600), 0);
         },
         true},
        {"a link as the probe",
         [](const fs::path& data) {
             fs::create_directory(data);
             touch(data.parent_path() / "victim", "keep me");
             fs::create_symlink(data.parent_path() / "victim", data / ".write-test");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        const fs::path data = folder.path() / "Data";
        touch(folder.path() / "portable.txt");
        c.prepare(data);
        const PortableStatus status = open_portable_data_folder(folder.path());
        ASSERT_TRUE(std::holds_alternative<portable_state::Unwritable>(status));
        const auto& off = std::get<portable_state::Unwritable>(status);
        EXPECT_EQ(off.marker, folder.path() / "portable.txt");
        EXPECT_EQ(off.data_folder, data);
        EXPECT_FALSE(off.error.empty());
        if (c.kept) {
            // symlink_status does not follow links, so this checks that the link itself is still
            // there, not the file it points to.
            EXPECT_TRUE(fs::exists(fs::symlink_status(data / ".write-test")));
        }
    }
    // The link case once more, now for the target: "keep me" is 7 bytes, and a probe that opened
    // the link with truncation would leave 0.
    TestFolder folder;
    touch(folder.path() / "victim", "keep me");
    fs::create_directory(folder.path() / "Data");
    fs::create_symlink(folder.path() / "victim", folder.path() / "Data" / ".write-test");
    touch(folder.path() / "portable.txt");
    (void)open_portable_data_folder(folder.path());
    EXPECT_EQ(fs::file_size(folder.path() / "victim"), 7u) << "the link truncated nothing";
}

// The profile folder must reach the same verdict as the portable status: with a file in the place
// of "Data", both refuse it.
TEST(Portable, SettingsStayInTheUserFolderWhenDataCannotBeWritten) {
    TestFolder folder;
    touch(folder.path() / "TessolanLocal.portable");
    touch(folder.path() / "Data", "not a folder");
    engine::ProfileSources sources;
    sources.variable = [&](const char* name) -> std::optional<std::string> {
        // HOME is the one variable with a value, so the expected path is built from it and the
        // machine's real environment plays no part.
        if (std::string_view(name) == "HOME") return (folder.path() / "home").string();
        return std::nullopt;
    };
    sources.executable_folder = folder.path();
    sources.writable = [](const fs::path& data) {
        return engine::probe_writable_folder(data).has_value();
    };
    EXPECT_TRUE(std::holds_alternative<portable_state::Unwritable>(
        open_portable_data_folder(folder.path())));
    EXPECT_EQ(engine::profile_folder_from(sources),
              folder.path() / "home" / ".local" / "share" / "TessolanLocal");
    // With the file gone the probe can create the folder, and the same sources now lead to "Data".
    fs::remove(folder.path() / "Data");
    EXPECT_EQ(engine::profile_folder_from(sources), folder.path() / "Data");
}

}  // namespace
}  // namespace ts::ui
