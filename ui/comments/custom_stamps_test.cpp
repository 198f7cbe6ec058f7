// Custom stamps: the pending stamp and dialog made from a chosen file, its
// default name and category, the categories listed, the stored pictures
// read back from the settings record, and files that cannot be stamps.
#include "ui/comments/custom_stamps.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "ui/app/app.hpp"
#include "ui/settings/base64.hpp"
#include "ui/settings/saved_records.hpp"
#include "ui/settings/stamp_image.hpp"
#include "ui/testing/documents.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

CustomStamp stamp_in(std::string category, std::string name = "s") {
    return CustomStamp{std::move(category), std::move(name), "s.png", 0, {1, 2, 3}};
}

TEST(BeginCustomStamp, DefaultNamesAndTheSizeLimit) {
    struct Case {
        std::string file;
        std::size_t size;
        std::optional<std::string> name;  // none: refused as too large
    };
    const Case cases[] = {
        {"scan.final.png", 10, "scan.final"},
        {"README", 10, "README"},
        {".png", 10, ""},
        {"big.png", 4'194'304, "big"},
        {"big.png", 4'194'305, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + std::to_string(c.size));
        App app = default_app();
        app.dialogs.tool_dialogs.pending_stamp.name = "before";
        begin_custom_stamp(app, c.file, cos::share_bytes(cos::Bytes(c.size, 7)));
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
    App app = default_app();
    begin_custom_stamp(app, "a.png", cos::share_bytes({1}));
    EXPECT_EQ(app.dialogs.tool_dialogs.pending_stamp.category, "My stamps");
    app.user_settings.custom_stamps = {stamp_in("Legal"), stamp_in("Office")};
    begin_custom_stamp(app, "b.png", cos::share_bytes({1}));
    EXPECT_EQ(app.dialogs.tool_dialogs.pending_stamp.category, "Office");
}

TEST(StampCategories, SortedByTheirBytesEachOnce) {
    EXPECT_EQ(stamp_categories({stamp_in("b"), stamp_in("a"), stamp_in("b"), stamp_in("B")}),
              (std::vector<std::string>{"B", "a", "b"}));
    EXPECT_TRUE(stamp_categories({}).empty());
    // Bytes above 0x7F sort after ASCII.
    EXPECT_EQ(stamp_categories({stamp_in("\xC3\xA9t\xC3\xA9"), stamp_in("z")}),
              (std::vector<std::string>{"z", "\xC3\xA9t\xC3\xA9"}));
}

TEST(DecodeStampImage, OnlyCanonicalBase64Strings) {
    struct Case {
        const char* what;
        nlohmann::json value;
        std::optional<cos::Bytes> bytes;
    };
    const Case cases[] = {
        {"text", "AQID", cos::Bytes{1, 2, 3}},
        {"padded", "AQI=", cos::Bytes{1, 2}},
        {"empty", "", cos::Bytes{}},
        {"a number", 12, std::nullopt},
        {"an array", nlohmann::json::array({"AQID"}), std::nullopt},
        {"padding missing", "AQI", std::nullopt},
        {"padding too much", "AQ==AQ==", std::nullopt},
        {"stray bits in the padding", "AQJ=", std::nullopt},
        {"a stray character", "AQ*D", std::nullopt},
        {"a line break", "AQID\nAQID", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto tree = parse_json_tree(c.value.dump());
        ASSERT_TRUE(tree);
        const auto decoded = decode_stamp_image(*tree);
        ASSERT_EQ(decoded.has_value(), c.bytes.has_value());
        if (decoded) {
            EXPECT_EQ(**decoded, *c.bytes);
        } else {
            EXPECT_FALSE(decoded.error().empty());
        }
    }
    const auto number = parse_json_tree("12");
    EXPECT_EQ(decode_stamp_image(*number).error(), "invalid type");
}

nlohmann::json stored_stamp(const std::string& name, nlohmann::json data) {
    return {{"category", "c"}, {"name", name}, {"file", "f.png"}, {"page", 0}, {"data", data}};
}

TEST(StoredStamps, ARefusedPictureDropsItsStampOnlyAndTheListIsCapped) {
    const std::string over(base64_encode(cos::Bytes(kMaxPictureBytes + 1, 0)));
    const std::string limit(base64_encode(cos::Bytes(kMaxPictureBytes, 0)));
    const nlohmann::json list = nlohmann::json::array(
        {stored_stamp("good", "AQID"), stored_stamp("number", 5), stored_stamp("stray", "AQ*D"),
         stored_stamp("over", over), stored_stamp("limit", limit)});
    const auto tree = parse_json_tree(list.dump());
    ASSERT_TRUE(tree);
    const std::vector<CustomStamp> stamps = read_custom_stamps(&*tree);
    ASSERT_EQ(stamps.size(), 2u);
    EXPECT_EQ(stamps[0].name, "good");
    EXPECT_EQ(stamps[0].data, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(stamps[1].name, "limit");
    EXPECT_EQ(stamps[1].data.size(), kMaxPictureBytes);

    nlohmann::json many = nlohmann::json::array();
    for (std::size_t i = 0; i < kMaxCustomStamps + 5; ++i)
        many.push_back(stored_stamp(std::to_string(i), "AQID"));
    const auto many_tree = parse_json_tree(many.dump());
    const std::vector<CustomStamp> kept = read_custom_stamps(&*many_tree);
    ASSERT_EQ(kept.size(), kMaxCustomStamps);
    EXPECT_EQ(kept.back().name, std::to_string(kMaxCustomStamps - 1));
}

TEST(ReadStampFile, FilesThatAreNoRegularFilesGiveTheNotice) {
    TestFolder folder;
    const std::string fifo = (folder.path() / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string good = testing::write_file(folder.path() / "photo.final.png", "png bytes");
    for (const std::string& path : {fifo, folder.path().string(), std::string("/dev/null"),
                                    (folder.path() / "missing.png").string()}) {
        SCOPED_TRACE(path);
        App app = default_app();
        on_stamp_file_chosen(app, {path, good});
        ASSERT_TRUE(app.notice.notice);
        EXPECT_EQ(app.notice.notice->rfind("Couldn't read " + path + ": ", 0), 0u)
            << *app.notice.notice;
        EXPECT_FALSE(app.requests.dialog);
    }
    App app = default_app();
    on_stamp_file_chosen(app, {good, fifo});
    EXPECT_EQ(app.dialogs.tool_dialogs.pending_stamp.name, "photo.final");
    EXPECT_EQ(app.dialogs.tool_dialogs.pending_stamp.file, "photo.final.png");
    EXPECT_EQ(std::string(app.dialogs.tool_dialogs.pending_stamp.data->begin(),
                          app.dialogs.tool_dialogs.pending_stamp.data->end()),
              "png bytes");
    on_stamp_file_chosen(app, {});  // cancelled
    EXPECT_EQ(app.dialogs.tool_dialogs.pending_stamp.file, "photo.final.png");
}

TEST(DeleteCustomStamp, RemovesTheStampAndEndsAnyTool) {
    App app = default_app();
    app.user_settings.custom_stamps = {stamp_in("a", "first"), stamp_in("a", "second"),
                                       stamp_in("b", "third")};
    app.workspace.page_tool = PageTool{PageToolKind::Stamp, 3, 0};  // a standard stamp
    delete_custom_stamp(app, 1);
    ASSERT_EQ(app.user_settings.custom_stamps.size(), 2u);
    EXPECT_EQ(app.user_settings.custom_stamps[1].name, "third");
    EXPECT_EQ(app.workspace.page_tool, PageTool::Select);
    app.workspace.page_tool = PageTool::Hand;
    delete_custom_stamp(app, 2);
    EXPECT_EQ(app.user_settings.custom_stamps.size(), 2u);
    EXPECT_EQ(app.workspace.page_tool, PageTool::Hand) << "nothing deleted, nothing ended";
}

TEST(PickStampFile, AnotherDialogStillOpenGivesItsNotice) {
    App app = default_app();
    app.transfers.file_lists->file_dialog_open = true;
    pick_stamp_file(app);
    EXPECT_EQ(app.notice.notice, "Another file dialog is still open. Finish with it first.");
    EXPECT_TRUE(app.transfers.file_lists->file_picks.take().empty());
}

}  // namespace
}  // namespace ts::ui
