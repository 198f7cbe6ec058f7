/*
 * Exercises app creation from stored settings, the saving of settings and window geometry, the
 * one-time sizing of the window, and the rewriting of wheel and dragged-file input. The tests call
 * these functions directly against a FakeShell, setting its viewport or the key-value store first
 * and then reading the App, the store, the queued commands or the repaint count. The App carries
 * the state that links the calls: the held window geometry and the flag saying the window was
 * already sized.
 */
#include "ui/app/app_state.hpp"

#include <gtest/gtest.h>

#include "ui/app/app.hpp"
#include "ui/app/create_app.hpp"
#include "ui/shell/fake_shell.hpp"
#include "ui/shell/kv_store.hpp"

namespace ts::ui {
namespace {

// The context shares ownership of the shell's GUI context but borrows the store by raw pointer, so
// the store has to outlive the call.
std::unique_ptr<App> created(FakeShell& shell, KvStore* store) {
    CreationContext context{shell.context().shared_from_this(), store, false, "fake", nullptr};
    return create_app(context, StartupRequest{}).value();
}

TEST(CreateApp, LegacySettingsKeyIsReadAndTheNextSaveWritesTheNewOne) {
    FakeShell shell;
    KvStore store;
    store.set("quillmarsh", R"({"theme":"Dark"})");
    store.set("window", "held");
    auto app = created(shell, &store);
    // 2 is Dark. A default App has 1, Light, so this value can only have come from the stored key.
    EXPECT_EQ(app->settings.theme, 2);
    EXPECT_EQ(app->chrome.held_window_state, "held");
    save_app_state(*app, store);
    ASSERT_TRUE(store.get("tessolan"));
    EXPECT_NE(store.get("tessolan")->find(R"("theme":"Dark")"), std::string::npos);
    EXPECT_EQ(store.get("quillmarsh"), R"({"theme":"Dark"})") << "the legacy key is left alone";

    KvStore both;
    both.set("quillmarsh", R"({"theme":"Dark"})");
    both.set("tessolan", R"({"theme":"System"})");
    // Both stored themes differ from the default 1, so 0 shows which key was read, not that both
    // were ignored.
    EXPECT_EQ(created(shell, &both)->settings.theme, 0) << "\"tessolan\" wins over the legacy key";
}

TEST(CreateApp, SetsTheStartedFlagFirst) {
    FakeShell shell;
    StartupRequest request;
    CreationContext context{shell.context().shared_from_this(), nullptr, false, "fake", nullptr};
    // The flag sits behind a pointer in the request, so the request kept here sees what create_app
    // stores.
    EXPECT_FALSE(request.app_started->load());
    create_app(context, request);
    EXPECT_TRUE(request.app_started->load());
}

TEST(SaveAppState, MinimizedWindowKeepsTheHeldGeometry) {
    FakeShell shell;
    App app = default_app();
    app.gui_context = shell.context().shared_from_this();
    KvStore store;

    store.set("window", "normal");
    save_app_state(app, store);
    EXPECT_EQ(app.chrome.held_window_state, "normal");

    // While minimized, the store's entry describes the minimized window, so the save writes the
    // held geometry back over it.
    shell.context().viewport().minimized = true;
    store.set("window", "minimized");
    save_app_state(app, store);
    EXPECT_EQ(store.get("window"), "normal");

    // A new App on the same minimized viewport has never held a geometry. The settings are saved
    // regardless.
    App fresh = default_app();
    fresh.gui_context = app.gui_context;
    store.set("window", "minimized");
    save_app_state(fresh, store);
    EXPECT_FALSE(store.get("window")) << "nothing held: the key is removed";
    EXPECT_TRUE(store.get("tessolan"));
}

// An empty monitor means its size is unknown; an empty wanted means the window must be left as it
// was.
struct SizingCase {
    ImVec2 restored;
    std::optional<ImVec2> monitor;
    std::optional<ImVec2> wanted;
};

TEST(FitInitialWindowSize, WindowsRestoredTiny) {
    // The target is 1440 x 920, cut to nine tenths of a smaller monitor: 1280 x 720 gives 1152 x
    // 648, while nine tenths of 1920 x 1080 is 1728 x 972 and leaves the target whole. A window of
    // 64.5 a side still counts as tiny; 300 x 40 does not, so one short side is not enough.
    const std::vector<SizingCase> cases = {
        {{60, 40}, ImVec2(1920, 1080), ImVec2(1440, 920)},
        {{60, 40}, ImVec2(1280, 720), ImVec2(1152, 648)},
        {{60, 40}, std::nullopt, ImVec2(1440, 920)},
        {{64.5f, 64.5f}, ImVec2(1280, 720), ImVec2(1152, 648)},
        {{300, 40}, ImVec2(1920, 1080), std::nullopt},
    };
    for (const SizingCase& c : cases) {
        FakeShell shell;
        ViewportInfo& viewport = shell.context().viewport();
        // The rectangle takes two corners, so the size is added to the origin: 60 x 40 ends at
        // (70, 50).
        viewport.inner_rect =
            ViewportRect{ImVec2(10, 10), ImVec2(10 + c.restored.x, 10 + c.restored.y)};
        viewport.monitor_size = c.monitor;
        App app = default_app();
        app.chrome.held_window_state = "tiny";
        fit_initial_window_size(app, shell.context());
        fit_initial_window_size(app, shell.context());
        auto& commands = shell.context().commands();
        if (!c.wanted) {
            EXPECT_TRUE(commands.empty());
            EXPECT_EQ(app.chrome.held_window_state, "tiny");
            continue;
        }
        ASSERT_EQ(commands.size(), 1u) << "sized once per run";
        const auto& size = std::get<command::SetInnerSize>(commands[0]).size;
        EXPECT_FLOAT_EQ(size.x, c.wanted->x);
        EXPECT_FLOAT_EQ(size.y, c.wanted->y);
        // The held geometry described the tiny window; kept, it would be written back by a later
        // save while minimized.
        EXPECT_FALSE(app.chrome.held_window_state);
    }
}

TEST(FitInitialWindowSize, WaitsForAKnownUnminimizedViewport) {
    FakeShell shell;
    App app = default_app();
    shell.context().viewport().minimized = true;
    fit_initial_window_size(app, shell.context());
    // Left false so that a later call tries again once the viewport can be judged.
    EXPECT_FALSE(app.chrome.window_sized);
    shell.context().viewport().minimized = false;
    shell.context().viewport().inner_rect.reset();
    fit_initial_window_size(app, shell.context());
    EXPECT_FALSE(app.chrome.window_sized);
    shell.context().viewport().inner_rect = ViewportRect{ImVec2(0, 0), ImVec2(800, 600)};
    fit_initial_window_size(app, shell.context());
    EXPECT_TRUE(app.chrome.window_sized);
}

TEST(ScaleWheelInput, CtrlWheelStepsAreFortyPointsPerLine) {
    FakeShell shell;
    App app = default_app();
    app.settings.scroll_speed = 2;
    RawInput input;
    input.events = {
        WheelEvent{WheelUnit::Line, ImVec2(0, 1), WheelPhase::Move, {}},
        WheelEvent{
            WheelUnit::Line, ImVec2(0, 1), WheelPhase::Move, {false, true, false, false, true}},
        WheelEvent{
            WheelUnit::Point, ImVec2(0, 1), WheelPhase::Move, {false, true, false, false, true}}};
    scale_wheel_input(app, shell.context(), input);
    // Speed 2 gives 200 points per line. The Ctrl line step must come out at 40 points, so its
    // delta becomes 40 / 200 = 0.2.
    EXPECT_FLOAT_EQ(shell.context().input_options().line_scroll_speed, 200.0f);
    EXPECT_FLOAT_EQ(std::get<WheelEvent>(input.events[0]).delta.y, 1.0f);
    EXPECT_FLOAT_EQ(std::get<WheelEvent>(input.events[1]).delta.y, 0.2f);
    EXPECT_FLOAT_EQ(std::get<WheelEvent>(input.events[2]).delta.y, 1.0f) << "points stay";
}

TEST(ScaleWheelInput, DraggedFilesMoveThePointer) {
    FakeShell shell;
    App app = default_app();
    ViewportInfo& viewport = shell.context().viewport();
    viewport.native_pixels_per_point = 2.0f;
    viewport.inner_rect = ViewportRect{ImVec2(100, 50), ImVec2(900, 650)};
    RawInput input;
    input.hovered_files = {"/tmp/a.pdf"};
    input.cursor_screen_pixels = ImVec2(400, 300);
    // The counter keeps growing, so the checks below compare with its value before the calls.
    const auto repaints = shell.context().repaint_requests();
    scale_wheel_input(app, shell.context(), input);
    ASSERT_EQ(input.events.size(), 1u);
    // Screen pixels become window points: (400, 300) / 2 is (200, 150), less the window origin
    // (100, 50) gives (100, 100).
    const ImVec2 position = std::get<PointerMovedEvent>(input.events[0]).position;
    EXPECT_FLOAT_EQ(position.x, 100.0f);
    EXPECT_FLOAT_EQ(position.y, 100.0f);
    EXPECT_EQ(shell.context().repaint_requests(), repaints + 1);

    // With no cursor position there is nothing to place the pointer by, so no event is added.
    RawInput unknown_cursor;
    unknown_cursor.dropped_files = {"/tmp/a.pdf"};
    scale_wheel_input(app, shell.context(), unknown_cursor);
    EXPECT_TRUE(unknown_cursor.events.empty());
    EXPECT_EQ(shell.context().repaint_requests(), repaints + 2) << "a repaint all the same";
}

}  // namespace
}  // namespace ts::ui
