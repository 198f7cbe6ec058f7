// Custom stamps: the categories listed, the stored pictures read back from
// the settings record, deletion and the file dialog for a new stamp.
#include "ui/comments/custom_stamps.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ui/app/app.hpp"
#include "ui/settings/base64.hpp"
#include "ui/settings/saved_records.hpp"
#include "ui/settings/stamp_image.hpp"
#include "ui/testing/log_lines.hpp"
#include "ui/testing/sample_pdf_files.hpp"

namespace ts::ui {
namespace {

// Builds a stamp with fixed file, page and picture bytes, so a test spells out just the category
// and, where it matters, the name.
CustomStamp stamp_in(std::string category, std::string name = "s") {
    return CustomStamp{std::move(category), std::move(name), "s.png", 0, {1, 2, 3}};
}

// Upper case sorts before lower case, because "B" is byte 0x42 and "a" is 0x61; the repeated "b"
// is listed once.
TEST(StampCategories, SortedByTheirBytesEachOnce) {
    EXPECT_EQ(stamp_categories({stamp_in("b"), stamp_in("a"), stamp_in("b"), stamp_in("B")}),
              (std::vector<std::string>{"B", "a", "b"}));
    EXPECT_TRUE(stamp_categories({}).empty());
    // Bytes above 0x7F sort after ASCII.
    EXPECT_EQ(stamp_categories({stamp_in("\xC3\xA9t\xC3\xA9"), stamp_in("z")}),
              (std::vector<std::string>{"z", "\xC3\xA9t\xC3\xA9"}));
}

// Each value is written out as JSON and parsed again, so the decoder is given a parsed tree,
// including values that are not strings.
TEST(DecodeStampImage, OnlyCanonicalBase64Strings) {
    struct Case {
        const char* what;
        nlohmann::json value;
        std::optional<cos::Bytes> bytes;
    };
    // "AQID" holds the sextets 0, 16, 8, 3, which make the bytes 1, 2, 3. In "AQI=" the last
    // sextet, 8, leaves two unused bits that are zero; in "AQJ=" it is 9, which sets one of them,
    // so the text is refused even though its length is right.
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
        // This must be an ASSERT: the branches below read the decoded value or the expected bytes,
        // and both exist only if the two sides agree.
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

// The data is a JSON value rather than a string, so a test can store a number where a picture
// belongs.
nlohmann::json stored_stamp(const std::string& name, nlohmann::json data) {
    return {{"category", "c"}, {"name", name}, {"file", "f.png"}, {"page", 0}, {"data", data}};
}

// The refused entries stand between and before accepted ones, which shows that reading goes on
// after a refusal and keeps the order.
TEST(StoredStamps, ARefusedPictureDropsItsStampOnlyAndTheListIsCapped) {
    // One byte over the limit is refused while exactly the limit is kept, so the bound is
    // inclusive.
    const std::string over(base64_encode(cos::Bytes(kMaxPictureBytes + 1, 0)));
    const std::string limit(base64_encode(cos::Bytes(kMaxPictureBytes, 0)));
    const nlohmann::json list = nlohmann::json::array(
        {stored_stamp("good", "AQID"), stored_stamp("number", 5), stored_stamp("stray", "AQ*D"),
         stored_stamp("over", over), stored_stamp("limit", limit)});
    const auto tree = parse_json_tree(list.dump());
    ASSERT_TRUE(tree);
    const testing::LogLines log(base::LogLevel::warn);  // dropped without a word
    const std::vector<CustomStamp> stamps = read_custom_stamps(&*tree);
    ASSERT_EQ(stamps.size(), 2u);
    EXPECT_EQ(stamps[0].name, "good");
    EXPECT_EQ(stamps[0].data, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(stamps[1].name, "limit");
    EXPECT_EQ(stamps[1].data.size(), kMaxPictureBytes);

    nlohmann::json many = nlohmann::json::array();
    // Five more stamps than the cap are stored, named by position from 0. The last one kept must
    // be named cap - 1, which proves that the first ones stay and the surplus at the end is
    // dropped.
    for (std::size_t i = 0; i < kMaxCustomStamps + 5; ++i)
        many.push_back(stored_stamp(std::to_string(i), "AQID"));
    const auto many_tree = parse_json_tree(many.dump());
    const std::vector<CustomStamp> kept = read_custom_stamps(&*many_tree);
    ASSERT_EQ(kept.size(), kMaxCustomStamps);
    EXPECT_EQ(kept.back().name, std::to_string(kMaxCustomStamps - 1));
    // The message after << is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log.with("").empty()) << log.with("").front();
}

// The active tool is first a standard stamp unrelated to the deleted one, and it still ends.
// Removing index 1 moves "third" into its place.
TEST(DeleteCustomStamp, RemovesTheStampAndEndsAnyTool) {
    App app = default_app();
    app.user_settings.custom_stamps = {stamp_in("a", "first"), stamp_in("a", "second"),
                                       stamp_in("b", "third")};
    app.workspace.page_tool = PageTool{PageToolKind::Stamp, 3, 0};  // a standard stamp
    delete_custom_stamp(app.user_settings.custom_stamps, app.workspace, 1);
    ASSERT_EQ(app.user_settings.custom_stamps.size(), 2u);
    EXPECT_EQ(app.user_settings.custom_stamps[1].name, "third");
    EXPECT_EQ(app.workspace.page_tool, PageTool::Select);
    app.workspace.page_tool = PageTool::Hand;
    // Two stamps are left, so index 2 is the first one past the end, and the Hand tool must
    // survive the call.
    delete_custom_stamp(app.user_settings.custom_stamps, app.workspace, 2);
    EXPECT_EQ(app.user_settings.custom_stamps.size(), 2u);
    EXPECT_EQ(app.workspace.page_tool, PageTool::Hand) << "nothing deleted, nothing ended";
}

TEST(PickStampFile, AnotherDialogStillOpenGivesItsNotice) {
    App app = default_app();
    // Marking a dialog as open beforehand makes the request end in a notice, with no pick queued.
    app.transfers.file_lists->file_dialog_open = true;
    pick_stamp_file(app.transfers, app.notice, app.gui_context);
    EXPECT_EQ(app.notice.notice, "Another file dialog is still open. Finish with it first.");
    EXPECT_TRUE(app.transfers.file_lists->file_picks.take().empty());
}

}  // namespace
}  // namespace ts::ui
