// A file chosen for a custom stamp: the pending stamp and dialog made from
// it, its default name and category, and files that cannot be stamps.
#include "ui/dialogs/custom_stamp_files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ui/app/app.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// The tests vary the category; the file name, number and bytes are filler.
CustomStamp saved_stamp_in(std::string category, std::string name = "s") {
    return CustomStamp{std::move(category), std::move(name), "s.png", 0, {1, 2, 3}};
}

TEST(BeginCustomStamp, DefaultNamesAndTheSizeLimit) {
    struct Case {
        std::string file;
        std::size_t size;
        std::optional<std::string> name;  // none: refused as too large
    };
    // The default name loses what follows the last dot, so "scan.final.png" keeps "scan.final" and
    // ".png" leaves nothing. The two big files sit on either side of the limit: 4 × 1024 × 1024 =
    // 4,194,304 bytes pass, one more is refused.
    const Case cases[] = {
        {"scan.final.png", 10, "scan.final"},
        {"README", 10, "README"},
        {".png", 10, ""},
        {"big.png", 4'194'304, "big"},
        {"big.png", 4'194'305, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + std::to_string(c.size));
        // A new app for each case keeps a notice or dialog request left by one case from deciding
        // the next.
        App app = default_app();
        // The marker tells a stamp left alone from one that was overwritten, which an empty name
        // could not, since ".png" also gives an empty name.
        app.dialogs.tool_dialogs.pending_stamp.name = "before";
        begin_custom_stamp(app.dialogs.tool_dialogs.pending_stamp, area_scope(app), c.file,
                           cos::share_bytes(cos::Bytes(c.size, 7)));
        if (!c.name) {
            EXPECT_EQ(app.notice.notice, "big.png is too large for a stamp (at most 4 MB)");
            EXPECT_EQ(app.dialogs.tool_dialogs.pending_stamp.name, "before") << "left as it was";
            EXPECT_FALSE(app.requests.dialog);
            continue;
        }
        EXPECT_EQ(app.dialogs.tool_dialogs.pending_stamp.name, *c.name);
        EXPECT_EQ(app.dialogs.tool_dialogs.pending_stamp.file, c.file);
        EXPECT_EQ(app.dialogs.tool_dialogs.pending_stamp.data->size(), c.size);
        EXPECT_EQ(app.requests.dialog, (DialogKind{Dialog::CreateStamp, 0}));
        EXPECT_FALSE(app.notice.notice);
    }
}

TEST(BeginCustomStamp, TheCategoryDefaultsToTheLastStampsOrMyStamps) {
    // The first half relies on default_app() starting without saved stamps.
    App app = default_app();
    begin_custom_stamp(app.dialogs.tool_dialogs.pending_stamp, area_scope(app), "a.png",
                       cos::share_bytes({1}));
    EXPECT_EQ(app.dialogs.tool_dialogs.pending_stamp.category, "My stamps");
    // Two different categories show that the last stamp decides, not the first. The second call
    // also replaces the pending stamp that still carries "My stamps".
    app.user_settings.custom_stamps = {saved_stamp_in("Legal"), saved_stamp_in("Office")};
    begin_custom_stamp(app.dialogs.tool_dialogs.pending_stamp, area_scope(app), "b.png",
                       cos::share_bytes({1}));
    EXPECT_EQ(app.dialogs.tool_dialogs.pending_stamp.category, "Office");
}

TEST(ReadStampFile, FilesThatAreNoRegularFilesGiveTheNotice) {
    TestFolder folder;
    const std::string fifo = (folder.path() / "pipe").string();
    // A blocking open of a FIFO for reading waits for a writer, and there is none here, so a test
    // that hangs points at a read that opened the pipe without checking what it is.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string good = testing::write_file(folder.path() / "photo.final.png", "png bytes");
    // A pipe, a folder, a device and a missing file. Reading /dev/null would succeed with no
    // bytes, so it has to be refused by its type, not by a failed read.
    for (const std::string& path : {fifo, folder.path().string(), std::string("/dev/null"),
                                    (folder.path() / "missing.png").string()}) {
        SCOPED_TRACE(path);
        App app = default_app();
        // The readable second path must not stand in for the first one that fails.
        on_stamp_file_chosen(app.dialogs.tool_dialogs.pending_stamp, area_scope(app), {path, good});
        ASSERT_TRUE(app.notice.notice);
        // rfind from position 0 tests for a prefix. The reason after the colon is left open.
        EXPECT_EQ(app.notice.notice->rfind("Couldn't read " + path + ": ", 0), 0u)
            << *app.notice.notice;
        EXPECT_FALSE(app.requests.dialog);
    }
    App app = default_app();
    // With the order reversed the good file is read and the pipe after it is ignored.
    on_stamp_file_chosen(app.dialogs.tool_dialogs.pending_stamp, area_scope(app), {good, fifo});
    EXPECT_EQ(app.dialogs.tool_dialogs.pending_stamp.name, "photo.final");
    EXPECT_EQ(app.dialogs.tool_dialogs.pending_stamp.file, "photo.final.png");
    EXPECT_EQ(std::string(app.dialogs.tool_dialogs.pending_stamp.data->begin(),
                          app.dialogs.tool_dialogs.pending_stamp.data->end()),
              "png bytes");
    // No paths means no change: the stamp from the call before must still be pending.
    on_stamp_file_chosen(app.dialogs.tool_dialogs.pending_stamp, area_scope(app), {});  // cancelled
    EXPECT_EQ(app.dialogs.tool_dialogs.pending_stamp.file, "photo.final.png");
}

}  // namespace
}  // namespace ts::ui
