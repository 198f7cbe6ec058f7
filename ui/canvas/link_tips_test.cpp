// Link hover, clicks and the page area's tips through frames of the page
// painter.
#include "ui/canvas/link_tips.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/canvas/page_marks.hpp"
#include "ui/canvas/testing/overlay_frames.hpp"

namespace ts::ui {
namespace {

// Areas are given as left, bottom, right, top in PDF points, with y counted upwards from the
// bottom of the page.
LinkArea go_to(std::uint64_t target, std::array<float, 4> area) {
    return {{LinkAction::GoToPage{DestPage{}, target}}, 0, area};
}
LinkArea uri(const std::string& address, std::array<float, 4> area) {
    return {{LinkAction::Uri{address}}, 0, area};
}
CommentArea comment(std::string subtype, std::optional<std::string> author,
                    std::optional<std::string> contents, std::array<float, 4> area) {
    return {std::move(subtype), std::move(author), std::move(contents), {}, 0, area, false};
}

// Every test starts with two pages of 400 by 300 points that have been through one frame already.
// The second page has a label, so a link to index 1 reads "Go to page iv".
struct LinkFrames : ::testing::Test {
    testing::OverlayFrames f;
    void SetUp() override {
        auto pages = testing::pages_of(2, 400, 300);
        pages[1].label = "iv";
        f.lay_out(pages);
        f.frame();
    }
    // Hovers PDF point (x, y) of page 0 for a frame, clicking when asked.
    void at(float x, float y, bool click = false) {
        // PDF y counts upwards and the layout counts downwards: y 75 on a page 300 high is 225
        // from its top.
        const ViewPoint p = f.screen(0, {x, 300 - y});
        if (click)
            f.click(p);
        else {
            f.hover(p);
            f.frame();
        }
    }
    std::optional<std::string> tip() const { return f.area.overlays.hover_tip.text; }
};

TEST_F(LinkFrames, TheToolDecidesWhetherLinksShowAndFollow) {
    f.session.link_areas = {go_to(1, {50, 50, 150, 100})};
    struct Case {
        PageTool tool;
        bool blocked;
        std::optional<std::string> tip;
        bool follows;
    };
    // The hand tool shows the tip without following the link. Fill & Sign and blocked links take
    // away the tip, the hand pointer and the click together.
    const Case cases[] = {
        {PageTool::Select, false, "Go to page iv", true},
        {PageTool::Hand, false, "Go to page iv", false},
        {PageTool{PageToolKind::FillSign}, false, std::nullopt, false},
        {PageTool::Select, true, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.tool.kind) << c.blocked);
        f.tools.tool = c.tool;
        f.tools.links_blocked = c.blocked;
        // link_hover sets this field and never clears it, so without the reset the click of the
        // first row would still be seen in the later ones.
        f.area.overlays.followed_link.reset();
        at(100, 75, true);
        EXPECT_EQ(f.area.overlays.followed_link.has_value(), c.follows);
        // A plain hover after the click, so the tip and the pointer shape are judged on a frame
        // without a click.
        at(100, 75);
        EXPECT_EQ(tip(), c.tip);
        EXPECT_EQ(f.shape == PointerShape::PointingHand, c.tip.has_value());
    }
    EXPECT_EQ(shown_text(link_tip(go_to(1, {}).action, f.session.pages)), "Go to page iv");
}

TEST_F(LinkFrames, AWindowOverThePageHidesTheTipsUnderIt) {
    f.session.link_areas = {go_to(1, {50, 50, 150, 100})};
    f.session.comment_areas = {comment("Square", "Ann", "note", {200, 50, 300, 100})};
    // y 225 from the top is y 75 in PDF points, half-way up both areas.
    const ViewPoint on_link = f.screen(0, {100, 225});
    const ViewPoint on_comment = f.screen(0, {250, 225});
    for (const ViewPoint p : {on_link, on_comment}) {
        // Removes the window left by the first point, so the second one also begins with a visible
        // tip. Without that check a missing tip at the end would prove nothing.
        f.drawn_above = nullptr;
        f.hover(p);
        f.frame();
        ASSERT_TRUE(tip()) << "nothing covers the page yet";
        // A menu, say, opened where the pointer rests.
        f.drawn_above = [p] {
            ImGui::SetNextWindowPos({p.x - 20, p.y - 20});
            ImGui::SetNextWindowSize({120, 80});
            ImGui::Begin("cover", nullptr, ImGuiWindowFlags_NoDecoration);
            ImGui::End();
        };
        // ImGui finds the hovered window from the windows of the frame before, so the cover takes
        // effect in the second frame.
        f.frame();
        f.frame();
        EXPECT_FALSE(tip());
        EXPECT_NE(f.shape, PointerShape::PointingHand);
    }
}

// The first two areas overlap between x 100 and 150. A hover at x 125 finds the later one, while x
// 60 lies in the first alone. The link to index 7 has no page to name, so its tip shows "?".
TEST_F(LinkFrames, LaterLinksWinAndBrokenOnesAreNeverHit) {
    f.session.link_areas = {uri("https://first.example", {50, 50, 150, 100}),
                            go_to(7, {100, 50, 200, 100}),
                            uri("https://nan.example", {NAN, 0, 400, 300}),
                            uri("https://infinite.example", {-INFINITY, 0, INFINITY, 300})};
    at(125, 75, true);
    EXPECT_EQ(tip(), "Go to page ?");
    ASSERT_TRUE(f.area.overlays.followed_link);
    EXPECT_EQ(*f.area.overlays.followed_link, f.session.link_areas[1].action)
        << "a target past the end is handed over unchanged";
    at(60, 75);
    EXPECT_EQ(tip(), "https://first.example");
    // Lies outside both proper links but inside the span of the two broken ones, so a tip here
    // would mean that NaN or infinite corners were accepted.
    at(300, 200);
    EXPECT_FALSE(tip());
}

TEST_F(LinkFrames, CommentTips) {
    struct Case {
        CommentArea comment;
        bool hide_empty_highlights;
        std::optional<std::string> tip;
    };
    // The area covers the whole page, so the position never decides a row; the comment's fields
    // and the option do.
    const std::array<float, 4> area{0, 0, 400, 300};
    CommentArea reply = comment("Text", "Ann", "re", area);
    reply.reply_to = "note-1";
    CommentArea hidden = comment("Text", "Ann", "hidden", area);
    hidden.hidden = true;
    // An empty string and missing contents count alike for a highlight. With the option off the
    // same kind of highlight shows its subtype, and a square without contents keeps its tip even
    // with the option on.
    const Case cases[] = {
        {comment("Highlight", "Ann", std::nullopt, area), true, std::nullopt},
        {comment("Highlight", "Ann", "", area), true, std::nullopt},
        {comment("Highlight", "Ann", "see here", area), true, "Ann\nsee here"},
        {comment("Highlight", std::nullopt, std::nullopt, area), false, "Highlight"},
        {comment("Square", std::nullopt, std::nullopt, area), true, "Square"},
        {reply, false, std::nullopt},
        {hidden, false, std::nullopt},
    };
    for (const Case& c : cases) {
        f.session.comment_areas = {c.comment};
        f.tools.hide_empty_highlight_hover = c.hide_empty_highlights;
        at(200, 150);
        EXPECT_EQ(tip(), c.tip) << c.comment.subtype;
    }
}

// The reply comes first in the list and yields no tip, so the search must pass over it to "First"
// and stop before "Second".
TEST_F(LinkFrames, FirstCommentWinsLinksWinOverCommentsAndInkingHidesThem) {
    f.session.comment_areas = {comment("Text", "Reply", "r", {0, 0, 400, 300}),
                               comment("Text", "First", std::nullopt, {0, 0, 400, 300}),
                               comment("Square", "Second", std::nullopt, {0, 0, 400, 300})};
    f.session.comment_areas[0].reply_to = "x";
    at(200, 150);
    EXPECT_EQ(tip(), "First");
    f.session.link_areas = {uri("https://example.org", {150, 100, 250, 200})};
    at(200, 150);
    EXPECT_EQ(tip(), "https://example.org");
    // The link has to go before the last check, because comment_drawing silences comment tips and
    // leaves link tips alone.
    f.session.link_areas.clear();
    f.tools.comment_drawing = true;
    at(200, 150);
    EXPECT_FALSE(tip());
}

TEST_F(LinkFrames, BadgeTipOnlyWhenNothingElseSpoke) {
    // The field is 10 points wide with its centre at (185, 135), so its edge is 5 points from the
    // centre. With the 7 and 2 points named below the tip reaches 14, which is why an offset of 13
    // still hits and 15 misses.
    const SignatureMark signature{true, 0, {180, 130, 190, 140}, true, SignatureStatus::Unknown};
    f.tools.signatures = {&signature, 1};
    // The 24-point icon square reaches 7 points beyond the field, the tip 2 more.
    at(185 + 13, 135);
    EXPECT_EQ(tip(), "Signature validity is unknown");
    at(185 + 15, 135);
    EXPECT_FALSE(tip());
    f.session.link_areas = {uri("https://example.org", {150, 100, 250, 200})};
    // The pointer is now on the badge and on the link at once. The link has filled the tip by the
    // time tip_merge_step runs, so the badge's text is not taken.
    at(185, 135);
    EXPECT_EQ(tip(), "https://example.org");
}

}  // namespace
}  // namespace ts::ui
