#pragma once
// A window shell without a window, for tests and benchmarks: an ImGui
// context with a display size, frames run on demand, viewport commands and
// repaint requests recorded, textures counted.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "ui/shell/input_queue.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

class FakeShell {
  public:
    explicit FakeShell(ImVec2 display_size = ImVec2(1440, 920));
    ~FakeShell();
    FakeShell(const FakeShell&) = delete;
    FakeShell& operator=(const FakeShell&) = delete;

    ShellContext& context() { return *context_; }

    // Key codes as the real window shell has them (GLFW's) instead of one
    // for one, so that code reading a named key without the map fails here.
    void use_glfw_key_map();

    // Input for the next frame only.
    void press_key(ImGuiKey key);
    // A key press as the window reports it: a GLFW key code with GLFW
    // modifier bits, held down for the next frame.
    void press_shortcut(int glfw_key, int glfw_mods);
    void click(ImVec2 position);
    // The primary button held down at `position` in the next frame: a
    // drag is a run of these, ended by a frame without one.
    void hold_pointer(ImVec2 position);
    void move_pointer(ImVec2 position);
    void add_input_event(InputEvent event);
    // A key, character or button as the window reports it, through the
    // shell's queue (with GLFW's key codes, as in the window shell).
    void queue_input(QueuedInput event);
    void set_time_step(double seconds) { time_step_ = seconds; }

    // One frame: the frame's input, NewFrame, `body`, Render. The viewport
    // commands the body sent are moved to sent().
    void frame(const std::function<void(ShellContext&)>& body);
    // One frame of an application object, with its raw-input hook.
    void frame(ShellApp& app);

    // The commands sent so far; a Screenshot command is answered in the next
    // frame with a picture of the display's size.
    std::vector<ViewportCommand>& sent() { return sent_; }
    std::size_t uploads() const { return textures_.uploads; }
    std::size_t releases() const { return textures_.releases; }
    // Font atlases baked again and uploaded before a frame.
    std::size_t font_uploads() const { return font_uploads_; }

    // Waits, as the window shell does between frames, until the next frame
    // is due: at once when input is pending, a repaint was asked for (from
    // any thread) since the last frame began, a timed repaint is due, or the
    // last frame had input or left windows settling or an animation running;
    // otherwise until the context's waker fires. False when no frame was
    // due within `longest`.
    bool wait_for_next_frame(std::chrono::steady_clock::duration longest);

  private:
    bool input_pending() const;

    // The context's waker: a wake-up before the wait is kept, not lost.
    struct RepaintSignal {
        std::mutex mutex;
        std::condition_variable woken;
        bool pending = false;
        void wake();
        // Until a wake-up comes (which it takes) or `until`.
        void wait_until(std::chrono::steady_clock::time_point until);
    };

    struct CountingTextures : TextureBackend {
        std::size_t uploads = 0;
        std::size_t releases = 0;
        TextureId next = 1;
        std::optional<TextureId> upload(const std::uint8_t*, int, int) override {
            ++uploads;
            return next++;
        }
        void release(TextureId) override { ++releases; }
    };

    ImGuiContext* imgui_;
    CountingTextures textures_;
    // Shared with the waker, which a worker may call while the shell goes.
    std::shared_ptr<RepaintSignal> repaint_signal_ = std::make_shared<RepaintSignal>();
    std::shared_ptr<ShellContext> context_;
    std::uint64_t repaints_seen_ = 0;  // the repaint count when the last frame began
    bool frame_due_ = false;           // the last frame had input or left the toolkit settling
    std::vector<ImGuiKey> keys_;
    int modifiers_ = 0;
    std::optional<ImVec2> click_;
    std::optional<ImVec2> held_;
    std::optional<ImVec2> pointer_;
    std::vector<InputEvent> events_;
    double time_step_ = 1.0 / 60.0;
    std::vector<ViewportCommand> sent_;
    std::size_t font_uploads_ = 0;
    // Synthetic input the application's raw-input hook added: once there is
    // any, keys and buttons are held as the queue leaves them, as in the
    // window shell, instead of being let go after every frame.
    InputQueue queue_;
    bool queued_input_ = false;
};

}  // namespace ts::ui
