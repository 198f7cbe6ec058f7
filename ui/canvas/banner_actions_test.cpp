/*
 * Checks the banner's button row at two levels. The first two tests compare the list of actions
 * for given inputs, using encrypted files opened in a real engine for the Unlock rule. The last
 * one draws the row in a shell and clicks it, to check that the toggle writes its state and
 * request.
 */
#include "ui/canvas/banner_actions.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "engine/testing/session_files.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "ui/shell/fake_shell.hpp"

namespace ts::ui {
namespace {

using enum BannerAction;

// Keeps the order and drops label and emphasis, so the comparisons below fail only when the choice
// or sequence of buttons changes.
std::vector<BannerAction> actions_of(const BannerInputs& inputs) {
    std::vector<BannerAction> actions;
    for (const BannerButton& button : banner_buttons(inputs)) actions.push_back(button.action);
    return actions;
}

// A protected copy of a small file, opened; with the owner password when asked.
struct ProtectedFile {
    // The engine belongs to the fixture because the session is looked up in it by id. A fixture
    // has to outlive any inputs that hold its session's address.
    engine::Engine engine;
    engine::DocumentId id;
    ProtectedFile(const std::string& qpdf_options, const std::string& password) {
        const std::string file = engine::testing::two_page_file();
        // The password given here decides the role: the same options yield a user session or an
        // owner session.
        id = engine::testing::open_in(
            engine, engine::testing::shared(engine::testing::qpdf_copy(file, qpdf_options)),
            "p.pdf", password);
    }
    const engine::Session& session() { return *engine::find_session(engine, id); }
};

TEST(BannerActions, RowsByWhatTheBannerIsAbout) {
    BannerInputs inputs;
    EXPECT_EQ(actions_of(inputs), std::vector{Dismiss}) << "with every flag off";
    inputs.scripts_not_run = true;
    EXPECT_EQ(actions_of(inputs), (std::vector{Dismiss, Console}));
    // Resets every field, so the Console flag does not leak into the repair case.
    inputs = {};
    inputs.repaired = 1;
    EXPECT_EQ(actions_of(inputs), (std::vector{Dismiss, Details}));
    inputs.details_shown = 1;
    EXPECT_EQ(actions_of(inputs), std::vector{Dismiss}) << "details shown once already";
    inputs.details_shown = 0;
    inputs.secured = true;
    EXPECT_EQ(actions_of(inputs), (std::vector{Dismiss, Security}))
        << "repaired and secured: the security buttons, no Details";
}

TEST(BannerActions, UnlockOnlyWithoutTheOwnerPasswordAndWithAPermissionClear) {
    // In qpdf's options the user password comes first, then the owner password, then the key
    // length. The first two files differ only in the password used to open them; the third
    // restricts nothing, so being opened as the user is not enough for Unlock.
    ProtectedFile user("--encrypt u o 256 --modify=none --", "u");
    ProtectedFile owner("--encrypt u o 256 --modify=none --", "o");
    ProtectedFile open_to_all("--encrypt u o 256 --", "u");
    BannerInputs inputs;
    inputs.secured = true;
    inputs.session = &user.session();
    EXPECT_EQ(actions_of(inputs), (std::vector{Dismiss, Security, Unlock}));
    EXPECT_TRUE(banner_buttons(inputs).back().primary);
    inputs.session = &owner.session();
    EXPECT_EQ(actions_of(inputs), (std::vector{Dismiss, Security})) << "opened as the owner";
    inputs.session = &open_to_all.session();
    EXPECT_EQ(actions_of(inputs), (std::vector{Dismiss, Security})) << "all eight allowed";
}

TEST(BannerActions, TheHighlightToggleReportsItsNewState) {
    FakeShell shell;
    bool highlight = false;
    bool dismissed = false;
    // Neither 0 nor 1, so a later match proves that the click wrote the request.
    std::uint8_t request = 0xFF;
    BannerInputs inputs;
    inputs.offers_highlight = true;
    inputs.highlight_on = &highlight;
    inputs.dismissed = &dismissed;
    inputs.highlight_request = &request;
    // Index 1 is the toggle, because Dismiss always comes first.
    ASSERT_EQ(banner_buttons(inputs)[1], (BannerButton{Highlight, "Highlight fields", false}));
    // The toggle sits left of the 22-point Dismiss button and 8 points of space.
    const auto frame = [&] {
        shell.frame([&](ShellContext&) {
            ImGui::SetNextWindowPos({0, 0});
            ImGui::SetNextWindowSize({800, 100});
            ImGui::Begin("banner");
            show_banner_actions(inputs);
            ImGui::End();
        });
    };
    // The window must have been drawn before the click, which looks it up by name and takes its
    // content rectangle.
    frame();
    frame();
    const auto click_toggle = [&] {
        const ImVec2 right_edge = ImGui::FindWindowByName("banner")->ContentRegionRect.Max;
        // Passes the 22-point Dismiss button and the 8-point gap, then goes 10 points into the
        // toggle. The 14 down is the middle of the 28-point row.
        const ImVec2 at{right_edge.x - 22.0f - 8.0f - 10.0f,
                        ImGui::FindWindowByName("banner")->ContentRegionRect.Min.y + 14.0f};
        shell.click(at);
        frame();
        frame();
    };
    click_toggle();
    EXPECT_TRUE(highlight);
    EXPECT_EQ(request, 1);
    EXPECT_EQ(banner_buttons(inputs)[1], (BannerButton{Highlight, "Hide field highlights", true}));
    click_toggle();
    EXPECT_FALSE(highlight);
    EXPECT_EQ(request, 0);
    // Shows that neither click landed on the neighbouring Dismiss button.
    EXPECT_FALSE(dismissed);
}

}  // namespace
}  // namespace ts::ui
