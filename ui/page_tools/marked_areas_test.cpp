// The document view's side of area marking: a marked area left by the page
// tools becomes redaction marks for the redaction tool and a highlight for
// the highlight tool, applied to the open document as one step.
#include <gtest/gtest.h>

#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/comments/comment_records.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/page_tools/page_tool_requests.hpp"
#include "ui/redact_ui/redact_prefs.hpp"
#include "ui/settings/json_tree.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// Each case plants a marked area in the tab and carries out the requests directly, without drawing
// a frame. The tool selected at that moment decides what the area becomes, so the same quad gives
// a Redact comment, a Highlight comment or nothing.
TEST(MarkedAreas, BecomeRedactionMarksOrAHighlightByTheTool) {
    struct Case {
        PageTool tool;
        const char* subtype;  // none: nothing is added
    };
    const Case cases[] = {
        {PageTool::Redact, "Redact"},
        {comment_page_tool(static_cast<std::uint8_t>(CommentKind::Highlight)), "Highlight"},
        {PageTool::Select, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subtype ? c.subtype : "select");
        TestFolder folder;
        App app = default_app();
        open_paths(area_scope(app), testing::write_pdf(folder.path() / "doc.pdf"));
        ASSERT_EQ(app.documents.tabs.size(), 1u);
        app.workspace.page_tool = c.tool;
        DocumentTab& tab = app.documents.tabs[0];
        // One quad on page 0, its corners in the order upper left, upper right, lower left, lower
        // right: x from 10 to 60, y from 70 to 90.
        tab.page_tools.marked_area = MarkedArea{0, {annot::Quad{10, 90, 60, 90, 10, 70, 60, 70}}};
        carry_out_page_tool_requests(area_scope(app), page_tool_areas(app), 0);
        // Holds for the select tool too: the area is cleared even when nothing is made of it, so
        // it cannot be turned into a mark later, after a change of tool.
        EXPECT_FALSE(app.documents.tabs[0].page_tools.marked_area) << "taken";
        const auto& records = refresh_comment_records(app.documents.tabs[0].comment_reading,
                                                      session_of(app.documents, tab.document_id));
        if (!c.subtype) {
            EXPECT_TRUE(records.empty());
            continue;
        }
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].subtype, c.subtype);
        ASSERT_EQ(records[0].quads.size(), 1u);
        // Compared with a tolerance, since the coordinates are read back from the document's
        // comment; the first pair is the upper left corner, 10 and 90.
        EXPECT_NEAR(records[0].quads[0][0], 10, 0.01);
        EXPECT_NEAR(records[0].quads[0][1], 90, 0.01);
    }
}

// Uses EXPECT throughout because a gtest ASSERT cannot be used in a function that returns a value.
// After a failure it returns default preferences, so the caller goes on in a test already marked
// as failed.
RedactPrefs stored_prefs(const char* json) {
    auto value = parse_json_tree(json);
    EXPECT_TRUE(value.has_value()) << json;
    const auto prefs = value ? read_redact_prefs(*value) : std::nullopt;
    EXPECT_TRUE(prefs.has_value()) << json;
    return prefs.value_or(RedactPrefs{});
}

// The first three numbers come from hover_fill and the fourth from opacity, each falling back on
// its own. With only an opacity of 0, the default red stays and the fourth number becomes 0, so
// zero counts as a real value. A fill with two numbers, a component of 1.5, an opacity of 2 or a
// value of the wrong type gives the default for that part.
TEST(RedactHoverColour, TheStoredHoverFillAtTheMarksOpacity) {
    using Rgba = std::array<double, 4>;
    const Rgba fallback{0.89, 0.13, 0.13, 1.0};
    EXPECT_EQ(redact_hover_colour(RedactPrefs{}), fallback);
    const struct {
        const char* json;
        Rgba colour;
    } cases[] = {
        {R"({"hover_fill": [0, 0, 1], "opacity": 0.5})", {0, 0, 1, 0.5}},
        {R"({"hover_fill": [0, 1, 0]})", {0, 1, 0, 1}},
        {R"({"opacity": 0})", {0.89, 0.13, 0.13, 0}},
        {R"({"hover_fill": [0, 1], "opacity": 2})", fallback},
        {R"({"hover_fill": [0, 1.5, 0]})", fallback},
        {R"({"hover_fill": "red", "opacity": "half"})", fallback},
    };
    for (const auto& c : cases)
        EXPECT_EQ(redact_hover_colour(stored_prefs(c.json)), c.colour) << c.json;
}

TEST(RedactHoverColour, TheDocumentViewHandsItToTheCommentLayer) {
    TestFolder folder;
    App app = default_app();
    open_paths(area_scope(app), testing::write_pdf(folder.path() / "doc.pdf"));
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    EXPECT_EQ(comment_layer_inputs(area_scope(app), page_tool_areas(app), app.documents.tabs[0])
                  .redact_preview,
              (std::array<double, 4>{0.89, 0.13, 0.13, 1.0}));
    // The inputs are built again after this change, and the new colour must show in them without
    // reopening the document.
    app.redaction.current_props = stored_prefs(R"({"hover_fill": [0, 0, 1], "opacity": 0.25})");
    EXPECT_EQ(comment_layer_inputs(area_scope(app), page_tool_areas(app), app.documents.tabs[0])
                  .redact_preview,
              (std::array<double, 4>{0, 0, 1, 0.25}));
}

}  // namespace
}  // namespace ts::ui
