// What the page tools are handed each frame from the App.
#include "ui/page_tools/page_tool_requests.hpp"

#include <gtest/gtest.h>

#include "ui/app/app.hpp"
#include "ui/testing/sample_pdf_files.hpp"

namespace ts::ui {
namespace {

// A dynamic stamp carries "By {author} at {time}, {date}" of the minute it is
// placed; the other tools are handed none.
TEST(AreaToolInputs, AStampToolIsHandedTheNameLineOfNow) {
    App app = default_app();
    engine::Session session = testing::session_with("/tmp/a.pdf", 1);
    std::vector<PageInfo> pages = session_pages(session);
    const DocumentId id = engine::add_session(app.documents.engine, std::move(session));
    app.documents.tabs.push_back(new_tab(id, std::move(pages), app.documents.default_view));
    DocumentTab& tab = app.documents.tabs.back();
    app.comment_tools.author = "Reviewer";
    // 14:07 UTC on 5 March 2026, where local time is an hour ahead.
    app.documents.engine.now_hook = [] { return std::int64_t{1772719620}; };
    app.documents.engine.local_offset_hook = [] { return std::int64_t{3600}; };

    app.workspace.page_tool = PageTool{PageToolKind::Stamp, 17};
    EXPECT_EQ(area_tool_inputs(area_scope(app), tab).stamp_name_line,
              "By Reviewer at 3:07 pm, Mar 05, 2026");
    app.workspace.page_tool = PageTool::Select;
    EXPECT_EQ(area_tool_inputs(area_scope(app), tab).stamp_name_line, "");
}

}  // namespace
}  // namespace ts::ui
