#pragma once
// The control plug-in's side of the frame loop: synthetic input queued by
// control requests, handed to the interface one batch per frame, the count
// of frames drawn since the plug-in was installed, and the widget tree of
// the latest frame.
#include <imgui.h>

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "ui/shell/shell_context.hpp"
#include "ui/toolkit/widget_tree.hpp"

namespace ts::ui {

enum class PointerButton : std::uint8_t { Primary, Secondary, Middle };
enum class WidgetAction : std::uint8_t { Click, Focus };

namespace control_event {
struct PointerMoved {
    ImVec2 position;  // points
};
struct Button {
    ImVec2 position;  // points
    PointerButton button = PointerButton::Primary;
    bool pressed = false;
    Modifiers modifiers;
};
struct Text {
    std::string text;
};
struct Key {
    int key = 0;  // GLFW key code
    bool pressed = false;
    Modifiers modifiers;
};
// The modifier state the following events of the frame see.
struct ModifierState {
    Modifiers modifiers;
};
struct Action {
    WidgetAction action = WidgetAction::Click;
    std::uint64_t id = 0;
};
}  // namespace control_event

using ControlEvent =
    std::variant<control_event::PointerMoved, control_event::Button, control_event::Text,
                 control_event::Key, control_event::ModifierState, control_event::Action>;
using InputBatch = std::vector<ControlEvent>;

struct ControlInputQueue {
    std::mutex mutex;
    // Behind the mutex:
    WidgetTree tree;
    std::deque<InputBatch> batches;
    std::uint64_t frames = 0;  // drawn since the plug-in was installed
    // Of those, the frames that ended with input still held by the shell:
    // they handled only part of what they were handed.
    std::uint64_t frames_holding_input = 0;
    // The modifier keys synthetic input holds down now, and the state the
    // last modifier event set (a key's own modifiers last only while it is down).
    Modifiers held;
    Modifiers modifier_state;
};

// Appends the batches; the number of frame outputs after which they have been
// handled and drawn (the batches plus one).
std::uint32_t queue_synthetic_input(ControlInputQueue& queue, std::vector<InputBatch> batches);

// The frames drawn that handled all the input handed to them: what a
// request that queued input waits on.
std::uint64_t delivered_input_seq(ControlInputQueue& queue);

// Drops every batch not handed over yet, whichever request queued it.
void discard_synthetic_input(ControlInputQueue& queue);

// Before the frame: the oldest batch joins the frame's input, behind the
// window's own events; another frame is asked for while batches remain.
void control_input_hook(ControlInputQueue& queue, ShellContext& context, RawInput& input);

// After the frame: one more frame counted, and its widget tree kept;
// `input_held`: the shell keeps some of the frame's input for later frames.
void control_output_hook(ControlInputQueue& queue, WidgetTree tree, bool input_held);

}  // namespace ts::ui
