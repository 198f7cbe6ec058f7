/*
 * Checks the notice at two levels. The first tests call the setters on a state and look at the
 * text and the cleared time stamp. The last one runs whole application frames with a fixed time
 * step and follows a toast from its stamp through its painted vertices to its removal.
 */
#include "ui/widgets/notice.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>

#include "ui/i18n/languages.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/theme/palette.hpp"
#include "ui/widgets/notices.hpp"

namespace ts::ui {
namespace {

// Goes back to the first language, not to the one set before, so tests that run later in the same
// process do not see German.
struct NoticeLanguageScope {
    explicit NoticeLanguageScope(const Language& language) { set_current_language(language); }
    ~NoticeLanguageScope() { set_current_language(LANGUAGES[0]); }
};

// Each catalogue line holds an English source and its translation, separated by tabs. Only the
// sources used by the test below are listed.
const Language kNoticeGerman{"de",
                             "Deutsch",
                             "\tNothing to undo\tNichts\n"
                             "\tSaved\tGespeichert\n",
                             plural_one_other,
                             false,
                             {},
                             {}};

TEST(Notice, SetNoticeReplacesAndRestarts) {
    NoticeLanguageScope german(kNoticeGerman);
    NoticeState state;
    // Any value other than 0 would do; it makes the reset visible.
    state.notice_shown_at = 12.5;
    set_notice(state, "Nothing to undo");
    set_notice(state, "Saved");
    EXPECT_EQ(state.notice, "Gespeichert");
    EXPECT_EQ(state.notice_shown_at, 0.0);
}

TEST(Notice, ANewNoticeReplacesTheOldOneWithItsFullTime) {
    App app = default_app();
    set_notice_text(app.notice, "old");
    app.notice.notice_shown_at = 1.0;
    set_status_message(app.notice, "Saved {name} ({size})", {{"name", "a.pdf"}, {"size", "2 KB"}});
    EXPECT_EQ(app.notice.notice, "Saved a.pdf (2 KB)")
        << "a template without a translation is shown in English, filled";
    EXPECT_EQ(app.notice.notice_shown_at, 0.0);
}

TEST(Notice, EngineErrorsShowTheirDisplayText) {
    App app = default_app();
    set_notice_text(app.notice, "old");
    app.notice.notice_shown_at = 2.0;
    const auto error = engine::EngineError::of(engine::EngineError::Kind::NoSuchDocument);
    set_notice_display(app.notice, error);
    EXPECT_EQ(app.notice.notice, engine::engine_error_text(error));
    // Without this, the comparison above would also pass if both texts were empty.
    EXPECT_FALSE(app.notice.notice->empty());
    EXPECT_EQ(app.notice.notice_shown_at, 0.0);
}

TEST(Notice, TheFramesShowItForThreeAndAHalfSecondsAndKeepRepainting) {
    AppFrames frames;
    frames.start();
    // Half a second divides the 3.5 seconds evenly and is exact in binary, so the frame counts
    // below hit the limit exactly.
    frames.shell.set_time_step(0.5);
    set_notice_text(frames.app.notice, "Saved");
    frames.frame();
    EXPECT_GT(frames.app.notice.notice_shown_at, 0.0) << "stamped by the first frame that draws it";
    EXPECT_TRUE(frames.shell.context().repaint_deadline())
        << "frames keep coming, so it goes away without input";
    // The box in the theme's inverted colour, its text in Inter (ImGui sizes
    // a new box in its first frame and draws it from the second).
    frames.frame();
    const ImGuiWindow* toast = ImGui::FindWindowByName("toast");
    ASSERT_NE(toast, nullptr);
    // Taken from the functions the toast paints with, so a new shade does not break the test.
    const ImU32 box = to_imgui(notice_box_color(light_palette()));
    const ImU32 text = to_imgui(notice_text_color(light_palette()));
    const ImVector<ImDrawVert>& vertices = toast->DrawList->VtxBuffer;
    const auto count = [&](ImU32 colour) {
        return std::count_if(vertices.begin(), vertices.end(),
                             [&](const ImDrawVert& v) { return v.col == colour; });
    };
    EXPECT_GT(count(box), 0);
    // A glyph is a quad of four vertices, so five letters need at least 20 in the text colour.
    EXPECT_GE(count(text), 5 * 4) << "one quad per letter of \"Saved\"";
    EXPECT_EQ(std::string_view(ImGui::GetIO().FontDefault->GetDebugName()).substr(0, 5), "Inter");
    // The stamp is from the first frame. The second is 0.5 s later and these six bring it to 3.5
    // s, which is not yet over the limit; the next frame, at 4.0 s, drops the notice.
    for (int i = 0; i < 6; ++i) frames.frame();  // 3.5 s later
    EXPECT_EQ(frames.app.notice.notice, "Saved");
    frames.frame();
    EXPECT_FALSE(frames.app.notice.notice);
}

}  // namespace
}  // namespace ts::ui
