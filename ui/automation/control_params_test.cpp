#include "ui/automation/control_params.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "ui/app/app.hpp"
#include "ui/app/control/control_requests.hpp"
#include "ui/shell/fake_shell.hpp"

namespace ts::ui {
namespace {

using nlohmann::json;

// Every reader's refusal comes before any effect: nothing queued, no window
// command sent.
TEST(ControlParams, EachMethodRefusesBadParamsWithItsTextBeforeAnyEffect) {
    struct Case {
        const char* method;
        json params;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"UI.state", nullptr,
         "unknown method \"UI.state\" (ui.state, ui.inspect, ui.click, ui.focus, ui.resize, "
         "ui.quit, ui.move, ui.drag, ui.type, ui.key, ui.command, ui.commands, ui.set, ui.open, "
         "ui.screenshot)"},
        {"", nullptr,
         "unknown method \"\" (ui.state, ui.inspect, ui.click, ui.focus, ui.resize, "
         "ui.quit, ui.move, ui.drag, ui.type, ui.key, ui.command, ui.commands, "
         "ui.set, ui.open, ui.screenshot)"},
        {"ui.quit", {{"force", true}}, "ui.quit: unknown parameter \"force\""},
        {"ui.quit", json::array(), "ui.quit: params must be an object"},
        {"ui.focus", nullptr, "ui.focus: params must be an object"},
        {"ui.focus", {{"id", 1}, {"label", "x"}}, "ui.focus: pass exactly one widget id or label"},
        {"ui.focus", {{"label", 3}}, "ui.focus: pass exactly one widget id or label"},
        {"ui.focus", json::object(), "ui.focus: pass exactly one widget id or label"},
        {"ui.resize",
         {{"width", 319.9}, {"height", 600}},
         "ui.resize: width must be between 320 and 8192 logical points"},
        {"ui.resize",
         {{"width", 320}},
         "ui.resize: height must be between 320 and 8192 logical points"},
        {"ui.resize",
         {{"width", 320}, {"height", 8192}, {"x", 1}},
         "ui.resize: unknown parameter \"x\""},
        {"ui.move", {{"x", "1"}, {"y", 2}}, "ui.move: x must be a finite coordinate in points"},
        {"ui.move", {{"x", 1}, {"y", 1e39}}, "ui.move: y must be a finite coordinate in points"},
        {"ui.drag",
         {{"from", json::array({1})}, {"to", {2, 2}}},
         "ui.drag: from must be [x, y] in points"},
        {"ui.drag",
         {{"from", {1e39, 0}}, {"to", {2, 2}}},
         "ui.drag: from must be [x, y], finite coordinates in points"},
        {"ui.drag", {{"from", {0, 0}}, {"to", "x"}}, "ui.drag: to must be [x, y] in points"},
        {"ui.drag",
         {{"from", {-3e38, 0}}, {"to", {3e38, 0}}},
         "ui.drag: from and to must be a finite distance apart, in points"},
        {"ui.drag",
         {{"from", {0, 0}}, {"to", {1, 1}}, {"modifiers", json::array({"Ctrl"})}},
         "ui.key: unknown modifier \"Ctrl\" (command, shift, alt, ctrl)"},
        {"ui.drag",
         {{"from", {0, 0}}, {"to", {1, 1}}, {"modifiers", json::array({1})}},
         "ui.key: unknown modifier \"\" (command, shift, alt, ctrl)"},
        {"ui.drag",
         {{"from", {0, 0}}, {"to", {1, 1}}, {"button", "up"}},
         "ui.drag: unknown button \"up\" (primary, secondary, middle)"},
        {"ui.click", json::object(), "ui.click: pass id, label, or x and y"},
        {"ui.click", {{"x", 1e39}, {"y", 0}}, "ui.click: x must be a finite coordinate in points"},
        {"ui.click",
         {{"x", 1}, {"y", 2}, {"button", "Left"}},
         "ui.click: unknown button \"Left\" (primary, secondary, middle)"},
        {"ui.click", {{"id", "-7"}}, "ui.click: id must be a widget id from ui.inspect"},
        {"ui.click", {{"id", "7 "}}, "ui.click: id must be a widget id from ui.inspect"},
        {"ui.click", {{"id", ""}}, "ui.click: id must be a widget id from ui.inspect"},
        {"ui.click", {{"id", -7}}, "ui.click: id must be a widget id from ui.inspect"},
        {"ui.click", {{"id", 2.5}}, "ui.click: id must be a widget id from ui.inspect"},
        {"ui.click", json::parse(R"({"id": 18446744073709551616})"),
         "ui.click: id must be a widget id from ui.inspect"},
        {"ui.click",
         {{"id", "18446744073709551616"}},
         "ui.click: id must be a widget id from ui.inspect"},
        {"ui.type", {{"text", 5}}, "ui.type: missing string parameter text"},
        {"ui.key", json::object(), "ui.key: missing string parameter key"},
        {"ui.key",
         {{"key", "Enter"}, {"modifiers", {"shift", "hyper"}}},
         "ui.key: unknown modifier \"hyper\" (command, shift, alt, ctrl)"},
        {"ui.set", {{"key", "theme"}}, "ui.set: missing parameter value"},
        {"ui.set", {{"value", "dark"}}, "ui.set: missing string parameter key"},
        {"ui.open", {{"path", json::array()}}, "ui.open: missing string parameter path"},
        {"ui.command", json::array(), "ui.command: missing string parameter id"},
        {"ui.screenshot", {{"region", {0, 0, 10}}}, "region must be [x0, y0, x1, y1] in points"},
        {"ui.screenshot",
         {{"region", {10, 0, 0, 10}}},
         "region must be [x0, y0, x1, y1] in points"},
    };
    FakeShell shell;
    App app = default_app();
    auto channel = install_control_plugin(shell.context()).first;
    for (const Case& c : cases) {
        const ControlOutcome outcome =
            run_control_request({c.method, app, shell.context(), c.params, *channel});
        const auto* failed = std::get_if<control_outcome::Failed>(&outcome);
        ASSERT_NE(failed, nullptr) << c.method << " " << c.params.dump();
        EXPECT_EQ(failed->text, c.error) << c.method << " " << c.params.dump();
    }
    EXPECT_TRUE(channel->queue->batches.empty());
    EXPECT_TRUE(shell.context().commands().empty());
}

TEST(ControlParams, UnknownKeyNamesTheToolkitsKeysWithExamples) {
    FakeShell shell;
    App app = default_app();
    auto channel = install_control_plugin(shell.context()).first;
    const json params = {{"key", "Nope"}};
    const ControlOutcome outcome =
        run_control_request({"ui.key", app, shell.context(), params, *channel});
    const std::string text = std::get<control_outcome::Failed>(outcome).text;
    EXPECT_TRUE(text.starts_with("ui.key: unknown key \"Nope\" (")) << text;
    for (const char* example : {"A", "Enter", "Escape", "ArrowDown", "F5", "..."})
        EXPECT_NE(text.find(example), std::string::npos) << example;
}

TEST(ControlParams, AcceptedFormsReadAsTheirValues) {
    EXPECT_EQ(widget_id_param(json("0042"), "m"), 42u);
    EXPECT_EQ(widget_id_param(json("+7"), "m"), 7u);
    EXPECT_EQ(widget_id_param(json(5), "m"), 5u);
    EXPECT_EQ(widget_id_param(json("18446744073709551615"), "m"), UINT64_MAX);
    const auto point = point_param({{"from", json::array({1, "a", 2})}}, "from");
    ASSERT_TRUE(point);
    EXPECT_EQ(point->x, 1.0f);
    EXPECT_EQ(point->y, 2.0f);
    const auto region = region_param(json::array({0, 1, 10, 11, "x"}));
    ASSERT_TRUE(region);
    EXPECT_EQ(region->x1, 10.0f);
    EXPECT_EQ(button_param({{"button", 3}}, "m"), PointerButton::Primary);
    EXPECT_EQ(button_param({{"button", "right"}}, "m"), PointerButton::Secondary);
    EXPECT_EQ(button_param({{"button", "middle"}}, "m"), PointerButton::Middle);
    const json command = json::array({"command"});
    const auto both = parse_modifier_list(&command);
    ASSERT_TRUE(both);
    EXPECT_TRUE(both->command && both->ctrl) << "command also sets ctrl";
    const json not_a_list = "ctrl";
    EXPECT_EQ(parse_modifier_list(&not_a_list), Modifiers{});
    EXPECT_TRUE(check_param_names(nullptr, "ui.quit", {}));
    EXPECT_TRUE(check_param_names(json::object(), "ui.quit", {}));
    EXPECT_EQ(window_size_param({{"width", 8192}}, "width"), 8192.0f);
}

TEST(ControlParams, KeyNamesCoverTheToolkitsNamesCharactersAndKeyCodes) {
    const std::vector<std::pair<std::string_view, int>> names = {
        {"A", GLFW_KEY_A},
        {"z", GLFW_KEY_Z},
        {"Num7", GLFW_KEY_7},
        {"F1", GLFW_KEY_F1},
        {"F25", GLFW_KEY_F25},
        {"Enter", GLFW_KEY_ENTER},
        {"ArrowDown", GLFW_KEY_DOWN},
        {"Escape", GLFW_KEY_ESCAPE},
        {"Quote", GLFW_KEY_APOSTROPHE},
        {"KeyQ", GLFW_KEY_Q},
        {"Digit1", GLFW_KEY_1},
        {"Numpad3", GLFW_KEY_KP_3},
        {" ", GLFW_KEY_SPACE},
        {"/", GLFW_KEY_SLASH},
        {"Backtick", GLFW_KEY_GRAVE_ACCENT},
    };
    for (const auto& [name, key] : names) EXPECT_EQ(control_key_code(name), key) << name;
    for (const std::string_view refused : {"", "F0", "F01", "Num10", "enter", "Keyq", "Ctrl"})
        EXPECT_EQ(control_key_code(refused), std::nullopt) << refused;
}

// Steps: a non-negative integer clamped to 1..200, else 8; the answer waits
// for the batches plus one.
TEST(ControlParams, DragStepsDecideTheBatchesAndTheFramesWaited) {
    struct Case {
        json steps;
        std::uint32_t frames;
    };
    const std::vector<Case> cases = {{0, 5},    {1000, 204},   {-3, 12},
                                     {2.5, 12}, {nullptr, 12}, {4, 8}};
    FakeShell shell;
    App app = default_app();
    auto channel = install_control_plugin(shell.context()).first;
    for (const Case& c : cases) {
        json params = {{"from", {0, 0}}, {"to", {100, 0}}};
        if (!c.steps.is_null()) params["steps"] = c.steps;
        const ControlOutcome outcome =
            run_control_request({"ui.drag", app, shell.context(), params, *channel});
        const auto& after = std::get<control_outcome::AfterFrames>(outcome);
        EXPECT_EQ(after.frames, c.frames) << c.steps.dump();
        EXPECT_EQ(after.value, json::parse(R"({"dragged": [[0.0, 0.0], [100.0, 0.0]]})"));
    }
}

TEST(ControlParams, DragMovesThroughEvenStepsAndModifiersFrameEveryBatch) {
    const auto plain = drag_request(ImVec2(0, 0), ImVec2(100, 0), 4, {}, PointerButton::Primary);
    ASSERT_EQ(plain.size(), 7u);
    std::vector<float> xs;
    for (std::size_t i = 2; i < 6; ++i)
        xs.push_back(std::get<control_event::PointerMoved>(plain[i].front()).position.x);
    EXPECT_EQ(xs, (std::vector<float>{25, 50, 75, 100}));
    EXPECT_TRUE(std::get<control_event::Button>(plain[1].front()).pressed);
    EXPECT_FALSE(std::get<control_event::Button>(plain[6].front()).pressed);

    Modifiers shift;
    shift.shift = true;
    const auto shifted =
        drag_request(ImVec2(0, 0), ImVec2(100, 0), 4, shift, PointerButton::Primary);
    ASSERT_EQ(shifted.size(), 8u);
    for (std::size_t i = 0; i < 7; ++i) {
        const auto* first = std::get_if<control_event::ModifierState>(&shifted[i].front());
        ASSERT_NE(first, nullptr) << i;
        EXPECT_TRUE(first->modifiers.shift);
    }
    EXPECT_EQ(std::get<control_event::ModifierState>(shifted.back().front()).modifiers,
              Modifiers{});
}

}  // namespace
}  // namespace ts::ui
