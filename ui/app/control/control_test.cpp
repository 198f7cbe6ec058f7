/*
 * Drives the control channel the way a requester would: a test sends a method with its parameters,
 * draws frames or moves the clock by hand, and checks both when the answer comes and what it says.
 * An answer arrives through a future and holds either JSON or an error text. Other tests leave the
 * channel's queue of requests aside and call one piece directly: screenshot_answer with a made-up
 * picture, run_control_request over a widget tree built by hand, or build_ui_state over a prepared
 * App.
 */
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cmath>
#include <functional>
#include <limits>

#include "ui/app/app.hpp"
#include "ui/app/control/control_commands.hpp"
#include "ui/app/control/control_requests.hpp"
#include "ui/app/control/control_step.hpp"
#include "ui/app/control/testing/controlled_app.hpp"
#include "ui/app/control/ui_state.hpp"
#include "ui/app/create_app.hpp"
#include "ui/command_table/command_table.hpp"
#include "ui/testing/one_page_app.hpp"

namespace ts::ui {
namespace {

using nlohmann::json;
using testing::ControlledApp;

// Asks ui.inspect for buttons and then compares the label exactly, because the query itself
// ignores case and may bring back other widgets too. The id travels as decimal text and is turned
// back into a number. Gives nullopt when no label is equal.
std::optional<std::uint64_t> widget_id_labelled(ControlledApp& c, const std::string& label) {
    const ControlAnswer answer = c.ask("ui.inspect", {{"query", label}, {"role", "button"}});
    for (const json& widget : answer->at("widgets"))
        if (widget.value("label", "") == label)
            return std::stoull(widget.at("id").get<std::string>());
    return std::nullopt;
}

// Three frames are needed: one takes the request, one delivers the position, and the step of the
// third finds the delivering frame counted.
TEST(ControlChannel, AMoveIsAnsweredOnlyOnceTheFrameThatHandledItHasBeenDrawn) {
    ControlledApp c;
    auto answer = c.send("ui.move", {{"x", 40}, {"y", 60}});
    c.frame();  // handles the request, queues one batch
    EXPECT_FALSE(ControlledApp::answered(answer));
    c.frame();  // delivers the batch
    EXPECT_FALSE(ControlledApp::answered(answer))
        << "the frame that saw the input was not drawn yet";
    // The toolkit already has the position while the request is still open, which is the gap this
    // test is about.
    EXPECT_EQ(ImGui::GetIO().MousePos.x, 40.0f);
    c.frame();
    ASSERT_TRUE(ControlledApp::answered(answer));
    EXPECT_EQ(answer.get(), json::parse(R"({"moved": [40.0, 60.0]})"));
}

// Input that the window hands the toolkit over more frames than it came in
// batches (a release after its press, a modifier let go after its key) is
// answered only once the frame that handled the last of it has been drawn.
TEST(ControlChannel, InputIsAnsweredAfterTheFrameThatHandledItsLastEvent) {
    // One request and a check that tells, right after a frame, whether that frame handled the last
    // event of its input.
    struct Case {
        const char* method;
        json params;
        std::function<bool()> last_handled;  // of the frame just drawn
    };
    const auto released = [] { return ImGui::IsMouseReleased(ImGuiMouseButton_Left); };
    const std::vector<Case> cases = {
        {"ui.click", {{"x", 700}, {"y", 500}}, released},
        {"ui.drag", {{"from", {700, 500}}, {"to", {760, 500}}, {"steps", 2}}, released},
        {"ui.key",
         {{"key", "Enter"}, {"modifiers", json::array({"ctrl"})}},
         [] { return ImGui::IsKeyReleased(GLFW_KEY_LEFT_CONTROL); }},
    };
    for (const Case& k : cases) {
        // A fresh app for each case, so no button or key state is carried over from the one
        // before.
        ControlledApp c;
        auto answer = c.send(k.method, k.params);
        std::optional<int> handled_in;
        std::optional<int> answered_in;
        // The bound turns a request that is never answered into a failed assertion instead of an
        // endless loop.
        for (int frame = 0; frame < 20 && !answered_in; ++frame) {
            c.frame();
            // Overwritten on each match, so the latest matching frame counts.
            if (k.last_handled()) handled_in = frame;
            if (ControlledApp::answered(answer)) answered_in = frame;
        }
        ASSERT_TRUE(handled_in && answered_in) << k.method;
        // Exactly one frame later: the same frame would mean an answer before the drawing was
        // done, a later one a needless wait.
        EXPECT_EQ(*answered_in, *handled_in + 1) << k.method;
        EXPECT_TRUE(answer.get()) << k.method;
    }
}

// Full screen and the first frame, drawn before the fonts are ready, take
// other paths through the drawing; they count and keep their widgets too.
TEST(ControlChannel, EveryFrameDrawnCountsAndKeepsItsWidgets) {
    ControlledApp c;
    EXPECT_EQ(delivered_input_seq(*c.channel().queue), 2u) << "both frames of the start count";
    ASSERT_TRUE(widget_id_labelled(c, "Menu"));

    testing::open_one_text_page(c.app());
    c.app().chrome.full_screen = true;
    c.frame();
    // The button was found just before, so this also shows that the widgets of an earlier frame do
    // not linger in the tree.
    EXPECT_FALSE(widget_id_labelled(c, "Menu")) << "full screen shows no mode bar";
    auto move = c.send("ui.move", {{"x", 40}, {"y", 60}});
    // If full-screen frames were not counted, the move's target would never be reached and no
    // answer would come within the four frames.
    const auto answer = c.answer_within(move, 4);
    ASSERT_TRUE(answer) << "the full-screen frames count";
    EXPECT_EQ(*answer, json::parse(R"({"moved": [40.0, 60.0]})"));
}

// The step empties the whole request queue in one call, so a single frame is enough for three
// requests that wait for nothing. The one with the unknown method is answered in its turn and does
// not hold up the others.
TEST(ControlChannel, RequestsOfOneFrameAreAllHandledInItInArrivalOrder) {
    ControlledApp c;
    auto state = c.send("ui.state");
    auto commands = c.send("ui.commands");
    auto wrong = c.send("ui.State");
    c.frame();
    ASSERT_TRUE(ControlledApp::answered(state) && ControlledApp::answered(commands) &&
                ControlledApp::answered(wrong));
    // get() can be called once on a future, so the answer is kept in a local before its fields are
    // read.
    const ControlAnswer s = state.get();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->at("window"),
              json::parse(R"({"height": 920.0, "pixels_per_point": 1.0, "width": 1440.0})"));
    // Method names are compared with their case: ui.state was accepted above, ui.State is not.
    EXPECT_TRUE(wrong.get().error().starts_with("unknown method \"ui.State\""));
    const json list = commands.get()->at("commands");
    // The extra entry is ui.dock, which is not in the command table and is listed after it.
    ASSERT_EQ(list.size(), command_table().size() + 1);
    EXPECT_EQ(list.back(),
              json::parse(R"({"enabled": true, "id": "ui.dock", "label": "Arrange Panel",
        "params": "action, or operation/panel; move: target/zone/before; float/moveFloating: rect; resizeSplit: path/size; setStackOpen: open; resizeStack: height"})"));
    EXPECT_EQ(list.front().at("id"), command_table().front().id);
}

// The window is not drawn (no output), so the frames never advance.
TEST(ControlChannel, InputThatIsNeverDrawnTimesOutAndTakesEveryOtherInputWaitWithIt) {
    ControlledApp c;
    auto click = c.send("ui.click", {{"x", 10}, {"y", 20}});
    auto move = c.send("ui.move", {{"x", 1}, {"y", 1}});
    // Runs the step without drawing the app, so requests are taken and their input queued, but the
    // delivered count stands still.
    const auto logic_only = [&] {
        c.shell.frame(
            [&](ShellContext& context) { run_control_step(c.app().control, c.app(), context); });
    };
    logic_only();
    *c.now += kControlWaitLimitSeconds;
    // The elapsed time is now exactly the limit, and the step compares with greater than, so 5.0
    // still waits and 5.01 does not.
    logic_only();
    EXPECT_FALSE(ControlledApp::answered(click)) << "exactly five seconds still waits";
    *c.now += 0.01;
    logic_only();
    ASSERT_TRUE(ControlledApp::answered(click));
    ASSERT_TRUE(ControlledApp::answered(move)) << "its input was discarded too";
    const std::string timeout =
        "handling the input did not happen within 5 s: the window is not being drawn (it may be "
        "hidden, minimized or covered); bring it to the front and retry";
    EXPECT_EQ(click.get().error(), timeout);
    EXPECT_EQ(move.get().error(), timeout);
    // Input reported as failed must not reach the window later, so the queued batches have to be
    // gone along with the waits.
    EXPECT_TRUE(c.channel().queue->batches.empty());
    EXPECT_TRUE(c.channel().pending.empty());
}

TEST(ControlChannel, AScreenshotIsTheWindowAtItsSizeAsAPng) {
    ControlledApp c;
    auto whole = c.send("ui.screenshot");
    // Sent before a frame is drawn, so both requests are taken by the same step and get numbers
    // that follow each other.
    auto part = c.send("ui.screenshot", {{"region", {10, 10, 20, 30}}});
    // There are two layers to check: the optional is empty when no answer came within the frames,
    // and the answer inside it may be an error.
    const auto answer = c.answer_within(whole, 3);
    ASSERT_TRUE(answer && *answer);
    const auto picture = testing::decode_answer_png(**answer);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 1440u);
    EXPECT_EQ(picture->height, 920u);
    EXPECT_EQ((*answer)->at("width"), 1440);
    EXPECT_EQ((*answer)->at("pixels_per_point"), 1.0);
    const auto cut = c.answer_within(part, 3);
    ASSERT_TRUE(cut && *cut);
    // At one pixel per point the region runs from 10 to 20 across and from 10 to 30 down, which
    // makes 10 by 20 pixels.
    EXPECT_EQ((*cut)->at("width"), 10);
    EXPECT_EQ((*cut)->at("height"), 20);
    // Two requests have taken a number each. A number used twice could let an old picture answer a
    // new request.
    EXPECT_GE(c.channel().next_screenshot, 3u) << "numbers are never reused";
}

TEST(ControlChannel, AScreenshotThatNeverArrivesTimesOut) {
    ControlledApp c;
    auto shot = c.send("ui.screenshot");
    // The step leaves its screenshot command in the context's list, and clearing the list right
    // after it loses the command before a picture can be made.
    const auto logic_only = [&] {
        c.shell.frame([&](ShellContext& context) {
            run_control_step(c.app().control, c.app(), context);
            context.commands().clear();  // the window never takes the picture
        });
    };
    logic_only();
    *c.now += 5.5;
    // 5.5 seconds is past the limit of 5, so this second run ends the wait that the first one
    // started.
    logic_only();
    ASSERT_TRUE(ControlledApp::answered(shot));
    EXPECT_TRUE(shot.get().error().starts_with("the screenshot did not happen within 5 s: "));
}

// Makes a picture of one repeated pixel, given as red, green, blue, alpha. It holds side * side *
// 4 bytes, the least that screenshot_answer accepts for that size.
Screenshot square_picture(int side, std::array<std::uint8_t, 4> fill) {
    Screenshot picture{side, side, {}, 1};
    for (int i = 0; i < side * side; ++i)
        picture.rgba.insert(picture.rgba.end(), fill.begin(), fill.end());
    return picture;
}

TEST(ControlScreenshot, RegionsScaleRoundAndClipToThePicture) {
    struct Case {
        ScreenRegion region;
        float scale;
        // Width and height of the cut picture, or nullopt where the region must be refused.
        std::optional<std::pair<std::uint32_t, std::uint32_t>> size;
    };
    // Traced on the 40 by 40 picture: 30 to 100 is clamped to 30 to 40 and leaves 10; -5 to 4
    // becomes 0 to 4; 0.6 to 4 becomes 1 to 4 and leaves 3; 50 to 60 ends as 40 to 40, which is
    // empty.
    const std::vector<Case> cases = {
        {{10, 10, 20, 20}, 1.5f, std::pair{15u, 15u}},
        {{30, 30, 100, 100}, 1.0f, std::pair{10u, 10u}},  // half outside: its visible part
        {{-5, 0, 4, 4}, 1.0f, std::pair{4u, 4u}},
        {{0.6f, 0, 4, 4}, 1.0f, std::pair{3u, 4u}},  // 0.6 rounds to 1, not down to 0
        {{50, 0, 60, 10}, 1.0f, std::nullopt},       // right of the window
    };
    // The alpha is 255, so the colour conversion stays out of this test.
    const Screenshot picture = square_picture(40, {0, 0, 255, 255});
    for (const Case& c : cases) {
        const ControlAnswer answer = screenshot_answer(picture, c.region, c.scale);
        if (!c.size) {
            EXPECT_EQ(answer.error(), "the region is outside the window");
            continue;
        }
        ASSERT_TRUE(answer) << answer.error();
        const auto decoded = testing::decode_answer_png(*answer);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(std::pair(decoded->width, decoded->height), *c.size) << c.region.x0;
    }
}

TEST(ControlScreenshot, PartlyTransparentPixelsLoseTheirPremultiplication) {
    struct Case {
        std::array<std::uint8_t, 4> in;
        std::array<std::uint8_t, 4> out;
    };
    // 64 at alpha 128 gives 127.5 + 0.5 = 128. 200 at alpha 100 gives 510.5, more than a byte can
    // hold, and is clamped.
    const std::vector<Case> cases = {
        {{64, 0, 0, 128}, {128, 0, 0, 128}},
        {{7, 9, 11, 0}, {7, 9, 11, 0}},  // fully transparent keeps its bytes
        {{200, 100, 50, 255}, {200, 100, 50, 255}},
        {{200, 0, 0, 100}, {255, 0, 0, 100}},  // beyond 255 is held at 255
    };
    for (const Case& c : cases) {
        const ControlAnswer answer = screenshot_answer(square_picture(2, c.in), std::nullopt, 1.0f);
        ASSERT_TRUE(answer);
        const auto decoded = testing::decode_answer_png(*answer);
        ASSERT_TRUE(decoded);
        // The four pixels are the same, so the first stands for all of them.
        const std::array<std::uint8_t, 4> first{decoded->rgba[0], decoded->rgba[1],
                                                decoded->rgba[2], decoded->rgba[3]};
        // The casts make the bytes print as numbers; a std::uint8_t would be streamed as a
        // character.
        EXPECT_EQ(first, c.out) << int(c.in[0]) << "," << int(c.in[3]);
    }
}

TEST(ControlWidgets, ClickingTheMenuButtonByLabelOpensTheMenu) {
    ControlledApp c;
    // The step takes the channel out of the App while it runs, so this shows that it was put back.
    ASSERT_TRUE(c.slots.app().control);
    EXPECT_EQ(ImGui::GetCurrentContext()->OpenPopupStack.Size, 0);
    auto click = c.send("ui.click", {{"label", "menu"}});
    const auto answer = c.answer_within(click, 6);
    ASSERT_TRUE(answer);
    ASSERT_TRUE(*answer) << answer->error();
    // The request said "menu"; the answer carries the label as the widget spells it.
    EXPECT_EQ((*answer)->at("label"), "Menu");
    const auto id = widget_id_labelled(c, "Menu");
    ASSERT_TRUE(id);
    // The id is looked up after the click and still has to match, so it stays the same from frame
    // to frame.
    EXPECT_EQ((*answer)->at("clicked"), std::to_string(*id));
    // The answer alone would show just that a click was queued; the popup stack going from 0 to 1
    // shows that the button received it.
    EXPECT_EQ(ImGui::GetCurrentContext()->OpenPopupStack.Size, 1);
}

TEST(ControlWidgets, InspectFiltersCountAndLimit) {
    ControlledApp c;
    const ControlAnswer all = c.ask("ui.inspect");
    ASSERT_TRUE(all);
    const std::uint64_t count = all->at("count");
    EXPECT_GT(count, 1u);
    EXPECT_EQ(all->at("widgets").size(), count);
    EXPECT_EQ(all->at("truncated"), false);
    for (const json& widget : all->at("widgets")) EXPECT_GE(widget.at("depth").get<int>(), 1);

    // count is the number of matches before the limit cuts the list, so with limit 0 it stays the
    // same while the list is empty and truncated turns true.
    const ControlAnswer none = c.ask("ui.inspect", {{"limit", 0}});
    EXPECT_TRUE(none->at("widgets").empty());
    EXPECT_EQ(none->at("count"), count);
    EXPECT_EQ(none->at("truncated"), true);

    // Both filters are given in capitals and still match: role and query ignore case.
    const ControlAnswer buttons = c.ask("ui.inspect", {{"role", "BUTTON"}, {"query", "MENU"}});
    ASSERT_GE(buttons->at("count").get<int>(), 1);
    for (const json& widget : buttons->at("widgets")) {
        EXPECT_EQ(widget.at("role"), "Button");
        EXPECT_EQ(widget.at("enabled"), true);
        EXPECT_EQ(widget.at("rect").size(), 4u);
    }
    const ControlAnswer windows = c.ask("ui.inspect", {{"role", "window"}});
    EXPECT_GE(windows->at("count").get<int>(), 1);
    // Windows are the top level of the tree and have depth 1, which is also the least depth
    // expected of any widget above.
    for (const json& widget : windows->at("widgets")) EXPECT_EQ(widget.at("depth"), 1);
}

// Lookups read the tree of the last frame; here the test sets it.
TEST(ControlWidgets, LookupsByLabelAndIdAnswerTheirTexts) {
    FakeShell shell;
    App app = default_app();
    auto channel = install_control_plugin(shell.context()).first;
    WidgetTree& tree = channel->queue->tree;
    tree.root = kWidgetTreeRoot;
    // Builds a clickable node; the last argument lets a case make one that cannot take focus.
    const auto button = [](std::string label, bool disabled, bool focusable = true) {
        WidgetNode node;
        node.label = std::move(label);
        node.disabled = disabled;
        node.clickable = true;
        node.focusable = focusable;
        return node;
    };
    // Nodes 6 and 7 have labels that differ in case alone, so either spelling finds two. Node 8
    // has no label and is disabled, for the refusals by id.
    tree.nodes[kWidgetTreeRoot].children = {5, 6, 7, 8, 9};
    tree.nodes[5] = button("Save", false);
    tree.nodes[6] = button("OK", false);
    tree.nodes[7] = button("ok", false);
    tree.nodes[8].disabled = true;
    tree.nodes[9] = button("Ärger", false, true);
    struct Case {
        const char* method;
        json params;
        std::string error;  // empty: the request succeeds with `value`
        json value = nullptr;
    };
    // The cases also fix which parameter wins: an id beats a label, and a position beats an id. An
    // id may be a number or text, and "0042" is read as 42. Case is ignored for plain letters, so
    // "SAVE" finds "Save", but "äRGER" does not find "Ärger".
    const std::vector<Case> cases = {
        {"ui.click", {{"label", "ok"}}, "ui.click: 2 widgets are labelled \"ok\"; click one by id"},
        {"ui.click", {{"label", "SAVE"}}, "", json{{"clicked", "5"}, {"label", "Save"}}},
        {"ui.click",
         {{"label", "Quit"}},
         "ui.click: no enabled clickable widget labelled \"Quit\" (try ui.inspect with query)"},
        {"ui.click",
         {{"label", "nothing"}, {"id", 5}},
         "",
         json{{"clicked", "5"}, {"label", "Save"}}},
        {"ui.click", {{"x", 10}, {"y", 20}, {"id", 5}}, "", json{{"clicked", {10.0, 20.0}}}},
        {"ui.click",
         {{"id", "0042"}},
         "ui.click: no widget with id 42 on screen (run ui.inspect again)"},
        {"ui.click", {{"id", 8}}, "ui.click: widget 8 (unlabelled) is disabled"},
        {"ui.focus", {{"label", "save"}}, "", json{{"focus_requested", "5"}}},
        {"ui.focus", {{"label", "OK"}}, "ui.focus: 2 widgets are labelled \"OK\"; use a widget id"},
        {"ui.focus",
         {{"label", "äRGER"}},
         "ui.focus: no enabled focusable widget labelled \"äRGER\""},
        {"ui.focus", {{"id", 8}}, "ui.focus: widget 8 is disabled or not focusable"},
        {"ui.focus",
         {{"id", 99}},
         "ui.focus: no widget with id 99 on screen (run ui.inspect again)"},
        {"ui.inspect",
         {{"focused", true}},
         "",
         json{{"widgets", json::array()}, {"count", 0}, {"truncated", false}}},
    };
    // No frame is drawn in this loop, so the tree stays as it was set and a request that would
    // wait is judged by the value it hands over.
    for (const Case& c : cases) {
        const ControlOutcome outcome =
            run_control_request({c.method, app, shell.context(), c.params, *channel});
        if (!c.error.empty()) {
            const auto* failed = std::get_if<control_outcome::Failed>(&outcome);
            ASSERT_NE(failed, nullptr) << c.params.dump();
            EXPECT_EQ(failed->text, c.error);
            continue;
        }
        const json& value = c.value;
        if (const auto* after = std::get_if<control_outcome::AfterFrames>(&outcome)) {
            EXPECT_EQ(after->value, value) << c.params.dump();
        } else if (const auto* ready = std::get_if<control_outcome::Ready>(&outcome)) {
            EXPECT_EQ(ready->answer, value) << c.params.dump();
        } else {
            // A request that should succeed but fails, or asks for a screenshot, ends up here.
            ADD_FAILURE() << c.params.dump();
        }
    }
}

TEST(ControlWidgets, TypedTextReachesThePalettesSearch) {
    ControlledApp c;
    // ui.type names no widget, so the text goes to whatever takes the keyboard at that time. The
    // palette is opened and drawn twice before the text is sent.
    c.app().chrome.palette_open = true;
    c.frame();
    c.frame();
    auto typed = c.send("ui.type", {{"text", "rotate"}});
    const auto answer = c.answer_within(typed, 5);
    ASSERT_TRUE(answer && *answer);
    EXPECT_EQ(**answer, json::parse(R"({"typed": true})"));
    EXPECT_EQ(c.app().chrome.palette_query, "rotate");
}

TEST(ControlWidgets, AKeyWithCtrlIsPressedAndReleasedInConsecutiveFrames) {
    ControlledApp c;
    auto key = c.send("ui.key", {{"key", "Enter"}, {"modifiers", json::array({"ctrl"})}});
    c.frame();                                // handled
    // Expected order over three frames: Enter down with Ctrl held, then Enter up, then Ctrl up as
    // well. Letting go of Ctrl before Enter would turn the shortcut into a plain key.
    std::vector<std::pair<bool, bool>> seen;  // (Enter down, Ctrl) per frame
    for (int i = 0; i < 3; ++i) {
        c.frame();
        seen.emplace_back(ImGui::GetIO().KeysDown[GLFW_KEY_ENTER], ImGui::GetIO().KeyCtrl);
    }
    EXPECT_EQ(seen[0], std::pair(true, true));
    // Ctrl is left open in this frame; just the key's release is pinned here.
    EXPECT_EQ(seen[1].first, false) << "released in the next frame";
    EXPECT_EQ(seen[2], std::pair(false, false)) << "ctrl let go after the key";
    const auto answer = c.answer_within(key, 2);
    ASSERT_TRUE(answer && *answer);
    EXPECT_EQ(**answer, json::parse(R"({"key": "Enter"})"));
}

TEST(ControlWindow, QuitWithAChangedDocumentAsksFirst) {
    ControlledApp c;
    testing::open_one_text_page(c.app());
    // Set directly on the session, so no edit has to be made to get a changed document.
    session_of(c.app().documents, c.app().documents.tabs[0].document_id)->dirty = true;
    c.frame();
    EXPECT_EQ(c.ask("ui.quit", json::object()),
              json::parse(R"({"quitting": false, "needs_confirmation": true})"));
    // The answer tells the requester that a question is open; this checks that the App really
    // holds the pending close behind it.
    EXPECT_TRUE(c.app().requests.pending_close);
}

TEST(ControlWindow, ResizeSendsTheSizeAndAnswersAfterTwoFrames) {
    ControlledApp c;
    auto resize = c.send("ui.resize", {{"width", 800}, {"height", 600}});
    c.frame();
    bool sent = false;
    // The size leaves as a viewport command, so the test looks for it among the commands of the
    // frame that took the request.
    for (const ViewportCommand& command : c.shell.sent()) {
        if (const auto* size = std::get_if<command::SetInnerSize>(&command))
            sent = size->size.x == 800 && size->size.y == 600;
    }
    EXPECT_TRUE(sent);
    const auto answer = c.answer_within(resize, 3);
    ASSERT_TRUE(answer && *answer);
    // The answer repeats the size that was asked for, not one measured afterwards.
    EXPECT_EQ(**answer, json::parse(R"({"requested": [800.0, 600.0]})"));
}

// Covers the three ways a command can end: known but disabled, unknown, and run. The texts differ,
// so a requester can tell a wrong id from a wrong moment.
TEST(ControlCommands, CommandsAnswerWhatRanOrWhyNot) {
    ControlledApp c;
    EXPECT_EQ(c.ask("ui.command", {{"id", "edit.copy"}}).error(),
              "edit.copy is disabled right now");
    EXPECT_EQ(c.ask("ui.command", {{"id", "foo"}}).error(),
              "unknown command \"foo\" (see ui.commands)");
    EXPECT_EQ(c.ask("ui.command", {{"id", "view.palette"}}),
              json::parse(R"({"ran": "view.palette"})"));
}

TEST(ControlCommands, ACommandThatFailsInsideAnswersItsNotice) {
    testing::OnePageApp one;
    // A page count no list can hold: reversing every page cannot allocate.
    one.app.documents.tabs[0].view.page_count = std::numeric_limits<std::uint64_t>::max();
    // Called without the channel, since the point is how a failure inside a command becomes an
    // error.
    const ControlAnswer answer = run_control_command(one.app, "page.reverse");
    ASSERT_FALSE(answer) << answer->dump();
    // The requester gets the same text that the App shows as its notice.
    EXPECT_EQ(answer.error(), one.app.notice.notice);
    EXPECT_TRUE(answer.error().starts_with("That didn't work: an internal error stopped it ("));
}

TEST(ControlCommands, DockingRequestsCheckTheirKeys) {
    struct Case {
        json request;
        std::optional<std::string> error;
    };
    // In the first case before is null and is still refused: the key being there is enough outside
    // a center move. Panel names keep their case, so "Tools" is unknown although "tools" exists.
    const std::vector<Case> cases = {
        {{{"operation", "move"},
          {"panel", "tools"},
          {"target", "canvas"},
          {"zone", "left"},
          {"before", nullptr}},
         "before only applies to a center move"},
        {{{"operation", "float"}, {"panel", "tools"}, {"rect", {0, 0, 300, 2000000}}},
         "rect values must be finite and bounded"},
        {{{"operation", "float"}, {"panel", "tools"}, {"rect", {0, 0, 300}}},
         "rect must be [x,y,width,height]"},
        {{{"operation", "resizeStack"}, {"panel", "tools"}, {"height", -1}},
         "height must be finite and bounded"},
        {{{"operation", "close"}, {"panel", "Tools"}}, "Unknown panel: Tools"},
        {json::object(), "operation is required"},
    };
    ControlledApp c;
    // The layout before the refused requests, compared again after them to show that the checks
    // come before any change.
    const json before = c.ask("ui.state")->at("docking");
    for (const Case& k : cases) {
        EXPECT_EQ(c.ask("ui.dock", k.request).error(), *k.error) << k.request.dump();
        // ui.dock can also be reached as a command with params, and both routes must give the same
        // error.
        EXPECT_EQ(c.ask("ui.command", {{"id", "ui.dock"}, {"params", k.request}}).error(),
                  *k.error);
    }
    EXPECT_EQ(c.ask("ui.state")->at("docking"), before) << "a failed request changes nothing";
    // A valid request after the refused ones; closing the tools panel leaves the left side empty,
    // which the state reports as null.
    const ControlAnswer closed = c.ask("ui.dock", {{"operation", "close"}, {"panel", "tools"}});
    ASSERT_TRUE(closed) << closed.error();
    EXPECT_EQ(c.ask("ui.state")->at("left_panel"), nullptr);
    EXPECT_TRUE(c.ask("ui.dock.reset"));
}

// Params are taken as they came; texts in them that are not UTF-8 are
// answered like any other value, never thrown out of the request.
TEST(ControlCommands, ParamsWithBytesThatAreNotUtf8AreAnsweredAsTexts) {
    // The byte 0xFF never occurs in UTF-8. The > after it is no hex digit and so ends the escape.
    const std::string bad = "mov\xff>";
    struct Case {
        const char* method;
        json params;
        std::string error;
    };
    // Where the error repeats the text, the bad byte comes back as the three bytes ef bf bd, the
    // UTF-8 form of the replacement character U+FFFD. The JSON library throws by default when it
    // writes out invalid UTF-8.
    const std::vector<Case> cases = {
        {"ui.dock",
         {{"operation", bad}, {"panel", "tools"}, {"target", "canvas"}, {"zone", "left"}},
         "operation must be open, close, activate, float, move, moveFloating, resizeSplit, "
         "setStackOpen or resizeStack"},
        {"ui.dock", {{"operation", "close"}, {"panel", bad}}, "Unknown panel: mov\xef\xbf\xbd>"},
        {"ui.command",
         {{"id", "ui.dock"}, {"params", {{"operation", "close"}, {"panel", bad}}}},
         "Unknown panel: mov\xef\xbf\xbd>"},
        {"ui.set", {{"key", "tools-side"}, {"value", {bad}}}, "tools-side must be left or right"},
    };
    ControlledApp c;
    for (const Case& k : cases) {
        const ControlAnswer answer = c.ask(k.method, k.params);
        ASSERT_FALSE(answer) << k.method;
        EXPECT_EQ(answer.error(), k.error) << k.method;
    }
}

TEST(ControlCommands, OptionsAndOpeningAnswerTheirEffect) {
    ControlledApp c;
    EXPECT_EQ(c.ask("ui.set", {{"key", "tools-side"}, {"value", "up"}}).error(),
              "tools-side must be left or right");
    EXPECT_EQ(c.ask("ui.set", {{"key", "tools-side"}, {"value", "right"}}),
              json::parse(R"({"set": "tools-side", "value": "right"})"));
    // Read back through ui.state, so the option has to have taken effect and not just been
    // acknowledged.
    EXPECT_EQ(c.ask("ui.state")->at("tools_side"), "right");
    // The open worker takes the file (and reports later that it cannot).
    const json accepted = json::parse(R"({"accepted": "/nonexistent/x.pdf", "pending": true})");
    EXPECT_EQ(c.ask("ui.open", {{"path", "/nonexistent/x.pdf"}}), accepted);
    // The same path again gets the same answer: accepted means handed over, and says nothing about
    // whether the file can be read.
    EXPECT_EQ(c.ask("ui.open", {{"path", "/nonexistent/x.pdf"}}), accepted);
}

TEST(ControlState, TheSnapshotFollowsTabsAndTheActiveView) {
    ControlledApp c;
    // With no document open, active and dialog are null instead of absent, so a reader can count
    // on the keys.
    const ControlAnswer home = c.ask("ui.state");
    EXPECT_EQ(home->at("active"), nullptr);
    EXPECT_EQ(home->at("home"), true);
    EXPECT_EQ(home->at("documents"), json::array());
    EXPECT_EQ(home->at("mode"), "AllTools");
    EXPECT_EQ(home->at("dialog"), nullptr);
    EXPECT_EQ(home->at("theme_preference"), "Light");
    EXPECT_EQ(home->at("close_prompt"), false);

    App& app = c.app();
    app.documents.tabs.push_back(new_tab(987654, {}, app.documents.default_view));  // no document
    testing::open_one_text_page(app);
    // Taken after the last tab was added, since growing the list could leave the reference
    // dangling.
    DocumentTab& tab = app.documents.tabs[1];
    tab.selected_pages = {0, 4};
    tab.view.zoom = 2.125f;
    app.requests.dialog = DialogKind{Dialog::Properties, 2};
    tab.caches.failed_pages[2] = "page 3 \"broke\"";
    // Built directly, with no frame in between that could change the values just set.
    const json state = build_ui_state(app);
    ASSERT_EQ(state.at("documents").size(), 1u);
    // The tab without a document is left out of the list, but the other one keeps its place among
    // all tabs: index 1, not 0.
    EXPECT_EQ(state.at("documents")[0].at("tab"), 1);
    EXPECT_EQ(state.at("documents")[0].at("active"), true);
    EXPECT_EQ(state.at("home"), false);
    const json& active = state.at("active");
    // Pages count from 0 inside and from 1 in the snapshot: 0 and 4 become 1 and 5, and the failed
    // page 2 is reported as 3.
    EXPECT_EQ(active.at("selected_pages"), json::parse("[1, 5]"));
    // 2.125 is 212.5 percent, which is rounded up to 213.
    EXPECT_EQ(active.at("zoom_percent"), 213.0);
    EXPECT_EQ(active.at("page"), 1);
    EXPECT_EQ(active.at("page_errors"),
              json::parse(R"([{"error": "page 3 \"broke\"", "page": 3}])"));
    EXPECT_EQ(active.at("raster_memory").size(), 8u);
    EXPECT_EQ(state.at("dialog"), "Properties(Security)");
    tab.view.zoom = std::nanf("");
    // JSON has no NaN, so a zoom that is not a number is given as null.
    EXPECT_EQ(build_ui_state(app).at("active").at("zoom_percent"), nullptr);
    app.workspace.tools_pane = "x";
    EXPECT_EQ(build_ui_state(app).at("left_panel"), "Tool(\"x\")");
}

TEST(ControlStartup, AControlFileEndsTheStartWithTheRefusal) {
    FakeShell shell;
    CreationContext context{shell.context().shared_from_this(), nullptr, false, "fake", nullptr};
    StartupRequest request;
    request.control_file = "/tmp/c.json";
    // Being given a control file makes creation fail with an error that names the path, so the app
    // does not start without the control that was asked for.
    const auto app = create_app(context, request);
    ASSERT_FALSE(app);
    EXPECT_EQ(app.error(),
              "--control /tmp/c.json: Automation listeners are disabled in Tessolan Local. Use a "
              "control file in a folder only you can write, such as ~/.tessolan-control.json");
}

}  // namespace
}  // namespace ts::ui
