/*
 * Turns queued test input into ImGui IO state and runs ImGui frames on demand, then decides
 * whether another frame is due. The input methods only store values; frame() applies them in a
 * fixed order, clears the one-frame ones, runs the body between NewFrame and Render, and moves the
 * viewport commands out. frame() also leaves behind a repaint count and a due flag, which
 * wait_for_next_frame() compares with the current state before sleeping. Sleeping and waking go
 * through a mutex-guarded signal shared with the context's waker, so a worker thread can end the
 * wait.
 */
#include "ui/shell/fake_shell.hpp"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <utility>

#include "ui/shell/glfw_key_map.hpp"
#include "ui/toolkit/animation.hpp"
#include "ui/toolkit/input_behaviour.hpp"
#include "ui/toolkit/keyboard_focus.hpp"
#include "ui/toolkit/keyboard_wait.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/window_settling.hpp"

namespace ts::ui {

FakeShell::FakeShell(ImVec2 display_size) : imgui_(ImGui::CreateContext()) {
    ImGui::SetCurrentContext(imgui_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    set_input_behaviour(io);
    io.DisplaySize = display_size;
    // Each named key maps to its own index, so press_key can set KeysDown without GLFW codes until
    // use_glfw_key_map replaces the table.
    for (int key = 0; key < ImGuiKey_COUNT; ++key) io.KeyMap[key] = key;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // Asking for the pixels bakes the font atlas, which ImGui needs before NewFrame; the pixels
    // themselves are not used.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    context_ = std::make_shared<ShellContext>(
        imgui_, [signal = repaint_signal_] { signal->wake(); }, &textures_);
    context_->viewport().inner_rect = ViewportRect{ImVec2(0, 0), display_size};
    context_->viewport().native_pixels_per_point = 1.0f;
    context_->viewport().monitor_size = ImVec2(1920, 1080);
}

FakeShell::~FakeShell() {
    // The shell's reference to the context goes before the ImGui context that it was constructed
    // with.
    context_.reset();
    ImGui::DestroyContext(imgui_);
}

void FakeShell::use_glfw_key_map() { set_glfw_key_map(ImGui::GetIO()); }

void FakeShell::press_key(ImGuiKey key) { keys_.push_back(key); }

// The key goes to the context's own key record at once, while the modifier bits wait for frame()
// and accumulate over several calls.
void FakeShell::press_shortcut(int glfw_key, int glfw_mods) {
    context_->keys().record(glfw_key, GLFW_PRESS, glfw_mods);
    modifiers_ |= glfw_mods;
}

void FakeShell::click(ImVec2 position) { click_ = position; }

void FakeShell::hold_pointer(ImVec2 position) { held_ = position; }

void FakeShell::move_pointer(ImVec2 position) { pointer_ = position; }

void FakeShell::add_input_event(InputEvent event) { events_.push_back(event); }

// The first queued event switches the shell for good: the key map becomes GLFW's, and frame()
// stops releasing keys and the button by itself.
void FakeShell::queue_input(QueuedInput event) {
    if (!queued_input_) {
        use_glfw_key_map();
        queued_input_ = true;
    }
    queue_.push(event);
}

bool FakeShell::input_pending() const {
    return !keys_.empty() || modifiers_ != 0 || click_ || held_ || pointer_ || !events_.empty() ||
           !queue_.empty();
}

void FakeShell::frame(const std::function<void(ShellContext&)>& body) {
    // As in the window shell, the frame after one with input comes too: the
    // toolkit settles hover and focus a frame late.
    const bool had_input = input_pending();
    ImGui::SetCurrentContext(imgui_);
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = static_cast<float>(time_step_);
    // As the window shell does between frames: bake what changed, upload.
    const bool rebuilt = rebuild_fonts_if_needed(imgui_);
    if (rebuilt || !io.Fonts->IsBuilt()) {
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    if (rebuilt) ++font_uploads_;
    // Without queued input a key lasts one frame, so last frame's keys are released before the new
    // ones in keys_ are set.
    if (!queued_input_) {
        for (bool& down : io.KeysDown) down = false;
        io.KeyCtrl = (modifiers_ & GLFW_MOD_CONTROL) != 0;
        io.KeyShift = (modifiers_ & GLFW_MOD_SHIFT) != 0;
        io.KeyAlt = (modifiers_ & GLFW_MOD_ALT) != 0;
    }
    for (ImGuiKey key : keys_)
        if (const int index = io.KeyMap[key]; index >= 0) io.KeysDown[index] = true;
    keys_.clear();
    modifiers_ = 0;
    if (queued_input_) {
        const bool keys_wait = keys_held_for_input(imgui_);
        // A press taken from the queue brings its own position, so the pointer is moved there
        // before the buttons are applied.
        if (const auto pressed_at = queue_.feed(io, context_->keys(), keys_wait))
            io.MousePos = *pressed_at;
        queue_.apply_buttons(io);
    } else {
        io.MouseDown[0] = false;
    }
    // Read after feeding, so it tells whether events are still left over for a later frame.
    context_->set_input_held(!queue_.empty());
    context_->keys().begin_frame();
    // A click wins over a held button, and that over a bare move. The release comes from a later
    // frame in which the button is not set again.
    if (click_) {
        io.MousePos = *click_;
        io.MouseDown[0] = true;
        click_.reset();
    } else if (held_) {
        io.MousePos = *held_;
        io.MouseDown[0] = true;
        held_.reset();
    } else if (pointer_) {
        io.MousePos = *pointer_;
    }
    pointer_.reset();
    // Applied last, so the final pointer event in the list decides the position, even over a
    // click.
    for (const InputEvent& event : events_) {
        if (const auto* moved = std::get_if<PointerMovedEvent>(&event))
            io.MousePos = moved->position;
    }
    context_->frame_input().events = std::exchange(events_, {});

    // Counted before the body runs, so a repaint requested inside the body differs from this value
    // and makes the next frame due.
    repaints_seen_ = context_->repaint_requests();
    ImGui::NewFrame();
    show_keyboard_focus();
    body(*context_);
    ImGui::Render();
    // Without the window shell's limit on settling frames: a window that
    // never settles shows in the tests as frames that never stop.
    frame_due_ = had_input || animation_running(imgui_) || windows_settling(imgui_);
    if (const auto wake = wake_wanted_in(imgui_)) context_->request_repaint_after(*wake);
    for (ViewportCommand& command : context_->commands()) {
        // Without a renderer the picture is the window's size in one colour.
        if (const auto* screenshot = std::get_if<command::Screenshot>(&command)) {
            const int width = static_cast<int>(io.DisplaySize.x);
            const int height = static_cast<int>(io.DisplaySize.y);
            Screenshot picture{width, height, {}, screenshot->number};
            // Four bytes per pixel: the default 1440 by 920 display gives 1,324,800 pixels and
            // 5,299,200 bytes.
            for (int i = 0; i < width * height; ++i)
                picture.rgba.insert(picture.rgba.end(), {8, 8, 8, 255});
            context_->screenshot() = std::move(picture);
        }
        // The move comes after the screenshot branch, because that branch reads through a pointer
        // into this command.
        sent_.push_back(std::move(command));
    }
    context_->commands().clear();
}

void FakeShell::RepaintSignal::wake() {
    {
        std::lock_guard lock(mutex);
        pending = true;
    }
    woken.notify_all();
}

// The predicate is tested before sleeping, so an earlier wake() returns at once, and a spurious
// wake-up does not end the wait.
void FakeShell::RepaintSignal::wait_until(std::chrono::steady_clock::time_point until) {
    std::unique_lock lock(mutex);
    woken.wait_until(lock, until, [this] { return pending; });
    pending = false;
}

bool FakeShell::wait_for_next_frame(std::chrono::steady_clock::duration longest) {
    using Clock = ShellContext::RepaintClock;
    const Clock::time_point give_up = Clock::now() + longest;
    for (;;) {
        // Tested before the time limit, so a wait of zero still reports a frame that is already
        // due.
        if (frame_due_ || input_pending() || context_->repaint_requests() != repaints_seen_ ||
            context_->take_due_repaint(Clock::now()))
            return true;
        const Clock::time_point now = Clock::now();
        if (now >= give_up) return false;
        const auto deadline = context_->repaint_deadline();
        // Sleeps to the nearer limit. With a repaint due in 10 ms and a limit of 100 ms it wakes
        // after 10 ms and the loop finds the repaint; one due in 30 s gives way to the limit, and
        // the result is false.
        repaint_signal_->wait_until(deadline ? std::min(*deadline, give_up) : give_up);
    }
}

void FakeShell::frame(ShellApp& app) {
    RawInput input;
    // Events added so far are lent to the hook, which may change them, and then put back for
    // frame() to consume. The hook runs before frame() checks for pending input, so what it adds
    // counts for this frame.
    input.events = std::exchange(events_, {});
    app.raw_input_hook(*context_, input);
    events_ = std::move(input.events);
    for (const QueuedInput& event : input.queued) queue_input(event);
    frame([&](ShellContext& context) {
        app.frame_logic(context);
        app.frame_ui(context);
    });
}

}  // namespace ts::ui
