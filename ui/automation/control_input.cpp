#include "ui/automation/control_input.hpp"

#include <GLFW/glfw3.h>

#include <utility>

namespace ts::ui {

namespace {

int glfw_button(PointerButton button) {
    switch (button) {
        case PointerButton::Primary:
            return GLFW_MOUSE_BUTTON_LEFT;
        case PointerButton::Secondary:
            return GLFW_MOUSE_BUTTON_RIGHT;
        case PointerButton::Middle:
            return GLFW_MOUSE_BUTTON_MIDDLE;
    }
    return GLFW_MOUSE_BUTTON_LEFT;
}

int glfw_mods(const Modifiers& m) {
    return (m.alt ? GLFW_MOD_ALT : 0) | (m.ctrl || m.command ? GLFW_MOD_CONTROL : 0) |
           (m.shift ? GLFW_MOD_SHIFT : 0) | (m.mac_cmd ? GLFW_MOD_SUPER : 0);
}

// The toolkit reads modifiers from the modifier keys held, so a modifier
// state becomes presses and releases of the left-hand keys.
void hold_control_modifiers(std::vector<QueuedInput>& out, Modifiers& held,
                            const Modifiers& wanted) {
    const auto change = [&](bool was, bool now, int key) {
        if (was != now) out.push_back(QueuedKey{key, now ? GLFW_PRESS : GLFW_RELEASE, 0});
    };
    change(held.alt, wanted.alt, GLFW_KEY_LEFT_ALT);
    change(held.ctrl || held.command, wanted.ctrl || wanted.command, GLFW_KEY_LEFT_CONTROL);
    change(held.shift, wanted.shift, GLFW_KEY_LEFT_SHIFT);
    change(held.mac_cmd, wanted.mac_cmd, GLFW_KEY_LEFT_SUPER);
    held = wanted;
}

// UTF-8 to code points; a broken sequence gives U+FFFD.
void queue_control_text(std::vector<QueuedInput>& out, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 0;
        unsigned int code = length == 1   ? lead
                            : length == 2 ? lead & 0x1Fu
                            : length == 3 ? lead & 0x0Fu
                                          : lead & 0x07u;
        bool whole = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next >> 6) != 2) whole = false;
            code = (code << 6) | (next & 0x3Fu);
        }
        out.push_back(QueuedCharacter{whole ? code : 0xFFFDu});
        i += whole ? static_cast<std::size_t>(length) : 1;
    }
}

float control_pixels_per_point(const ShellContext& context) {
    return context.viewport().native_pixels_per_point.value_or(1.0f) * context.zoom_factor();
}

}  // namespace

std::uint32_t queue_synthetic_input(ControlInputQueue& queue, std::vector<InputBatch> batches) {
    const std::size_t count = batches.size();
    {
        const std::lock_guard lock(queue.mutex);
        for (InputBatch& batch : batches) queue.batches.push_back(std::move(batch));
    }
    return static_cast<std::uint32_t>(count + 1);
}

std::uint64_t delivered_input_seq(ControlInputQueue& queue) {
    const std::lock_guard lock(queue.mutex);
    return queue.frames - queue.frames_holding_input;
}

void control_input_hook(ControlInputQueue& queue, ShellContext& context, RawInput& input) {
    const std::lock_guard lock(queue.mutex);
    if (queue.batches.empty()) return;
    InputBatch batch = std::move(queue.batches.front());
    queue.batches.pop_front();
    const float scale = control_pixels_per_point(context);
    Modifiers base = queue.modifier_state;
    for (ControlEvent& event : batch) {
        if (const auto* moved = std::get_if<control_event::PointerMoved>(&event)) {
            input.events.push_back(PointerMovedEvent{moved->position});
        } else if (const auto* button = std::get_if<control_event::Button>(&event)) {
            hold_control_modifiers(input.queued, queue.held, button->modifiers | base);
            input.queued.push_back(
                QueuedButton{glfw_button(button->button), button->pressed,
                             ImVec2(button->position.x * scale, button->position.y * scale),
                             context.input_time()});
        } else if (const auto* text = std::get_if<control_event::Text>(&event)) {
            queue_control_text(input.queued, text->text);
        } else if (const auto* key = std::get_if<control_event::Key>(&event)) {
            const Modifiers with = key->modifiers | base;
            hold_control_modifiers(input.queued, queue.held, with);
            input.queued.push_back(
                QueuedKey{key->key, key->pressed ? GLFW_PRESS : GLFW_RELEASE, glfw_mods(with)});
            // A key's own modifiers last only as long as the key.
            if (!key->pressed) hold_control_modifiers(input.queued, queue.held, base);
        } else if (const auto* state = std::get_if<control_event::ModifierState>(&event)) {
            base = queue.modifier_state = state->modifiers;
            hold_control_modifiers(input.queued, queue.held, base);
        } else if (const auto* action = std::get_if<control_event::Action>(&event)) {
            const auto node = queue.tree.nodes.find(action->id);
            const bool known = node != queue.tree.nodes.end();
            if (action->action == WidgetAction::Click) {
                activate_widget(context.imgui(), action->id,
                                known && node->second.role == WidgetRole::TextInput);
            } else if (known) {
                focus_widget(context.imgui(), action->id, node->second.window);
            }
        }
    }
    if (!queue.batches.empty()) context.request_repaint();
}

void discard_synthetic_input(ControlInputQueue& queue) {
    const std::lock_guard lock(queue.mutex);
    queue.batches.clear();
}

void control_output_hook(ControlInputQueue& queue, WidgetTree tree, bool input_held) {
    const std::lock_guard lock(queue.mutex);
    ++queue.frames;
    // A click's release, or a key let go with its modifier, comes a frame
    // after the batch that carried it: the wait for it is a frame longer.
    if (input_held) ++queue.frames_holding_input;
    queue.tree = std::move(tree);
}

}  // namespace ts::ui
