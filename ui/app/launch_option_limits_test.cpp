// Options taken but brought into range say so, with the reason; options
// used as given or refused say nothing here.
#include <gtest/gtest.h>

#include "ui/app/app.hpp"
#include "ui/app/launch_options.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// The file is opened before any frame has run, so it opens within the call and needs no wait for
// the worker, unlike in the keyboard tests.
TEST(LaunchOptionLimits, OutOfRangeValuesGiveTheirReason) {
    TestFolder folder;
    AppFrames frames;
    open_paths(area_scope(frames.app), testing::write_pdf(folder.path() / "doc.pdf", 12));
    ASSERT_TRUE(frames.app.documents.active_tab);
    struct Case {
        std::string_view name;
        std::string_view value;
        std::optional<std::string> reason;
    };
    // The rows sit on both sides of each limit: page 12 of 12 passes and 13 is brought back, zoom
    // 8 and 6400 pass while 1 and 99999 don't. "-3" is no unsigned number and so gives no reason,
    // and "rotate" has no range check here at all.
    const std::vector<Case> cases = {
        {"page", "0", "pages count from 1; showing page 1"},
        {"page", "13", "the document has 12 pages; showing page 12"},
        {"page", "99999", "the document has 12 pages; showing page 12"},
        {"page", "12", std::nullopt},
        {"page", "1", std::nullopt},
        {"page", "-3", std::nullopt},  // refused by the option itself
        {"zoom", "99999", "zoom goes from 8% to 6400%; using 6400%"},
        {"zoom", "1", "zoom goes from 8% to 6400%; using 8%"},
        {"zoom", "6400", std::nullopt},
        {"zoom", "8", std::nullopt},
        {"zoom", "150%", std::nullopt},
        {"zoom", "0", std::nullopt},  // refused by the option itself
        {"rotate", "450", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(launch_option_adjustment(frames.app.documents, c.name, c.value), c.reason)
            << c.name << " " << c.value;
    }
}

// Both values would give a reason if a document were open. Without one the option is refused as a
// whole, so there is no adjustment to report.
TEST(LaunchOptionLimits, WithoutADocumentNothingIsAdjusted) {
    AppFrames frames;
    EXPECT_EQ(launch_option_adjustment(frames.app.documents, "page", "0"), std::nullopt);
    EXPECT_EQ(launch_option_adjustment(frames.app.documents, "zoom", "99999"), std::nullopt);
}

}  // namespace
}  // namespace ts::ui
