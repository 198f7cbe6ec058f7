#pragma once
// What the window shell offers the application in every frame: the GUI
// context, the viewport's facts, the frame's raw input, commands to the
// window (title, close, full screen, screenshot, size), repaint requests
// from any thread, and page textures.
#include <imgui.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ui/shell/input_queue.hpp"
#include "ui/theme/system_theme.hpp"
#include "ui/toolkit/key_events.hpp"

namespace ts::ui {

class KvStore;

struct ViewportRect {
    ImVec2 min;
    ImVec2 max;
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool contains(ImVec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

struct ViewportInfo {
    std::optional<ViewportRect> inner_rect;  // points, screen coordinates
    std::optional<ImVec2> monitor_size;      // points
    std::optional<float> native_pixels_per_point;
    bool minimized = false;
    bool fullscreen = false;
    bool close_requested = false;   // the user (or SIGTERM/SIGINT) asked to close
    bool focused = true;            // the window has the keyboard focus
    std::optional<bool> maximized;  // none: the shell cannot tell
};

namespace command {
struct SetTitle {
    std::string title;
};
struct Close {};
struct CancelClose {};
struct SetFullscreen {
    bool on = false;
};
// `number` comes back with the picture, so that a waiting request knows its own.
struct Screenshot {
    std::uint64_t number = 0;
};
struct SetInnerSize {
    ImVec2 size;  // points
};
// The window system moves or resizes the window with the pointer until the
// button is released.
struct BeginMove {};
enum class ResizeDirection : std::uint8_t {
    North,
    South,
    East,
    West,
    NorthEast,
    SouthEast,
    NorthWest,
    SouthWest,
};
struct BeginResize {
    ResizeDirection direction = ResizeDirection::North;
};
struct SetMinimized {
    bool on = true;
};
struct SetMaximized {
    bool on = false;
};
// The window system's title bar and frame.
struct SetDecorations {
    bool on = true;
};
}  // namespace command
using ViewportCommand =
    std::variant<command::SetTitle, command::Close, command::CancelClose, command::SetFullscreen,
                 command::Screenshot, command::SetInnerSize, command::BeginMove,
                 command::BeginResize, command::SetMinimized, command::SetMaximized,
                 command::SetDecorations>;

// Requests to the platform that leave the window (only web links so far).
struct OpenUrlRequest {
    std::string url;
};

struct Modifiers {
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
    bool mac_cmd = false;
    bool command = false;  // ctrl on Linux
    bool operator==(const Modifiers&) const = default;
    Modifiers operator|(const Modifiers& o) const {
        return {alt || o.alt, ctrl || o.ctrl, shift || o.shift, mac_cmd || o.mac_cmd,
                command || o.command};
    }
    bool contains(const Modifiers& o) const { return (*this | o) == *this; }
};

enum class WheelUnit : std::uint8_t { Point, Line, Page };
enum class WheelPhase : std::uint8_t { Start, Move, End, Cancel };

struct WheelEvent {
    WheelUnit unit = WheelUnit::Line;
    ImVec2 delta;
    WheelPhase phase = WheelPhase::Move;
    Modifiers modifiers;
};
struct ZoomEvent {
    float factor = 1.0f;
};
struct PointerMovedEvent {
    ImVec2 position;  // points
};
using InputEvent = std::variant<WheelEvent, ZoomEvent, PointerMovedEvent>;

// The frame's input before the GUI toolkit sees it; the raw-input hook may
// change it.
struct RawInput {
    std::vector<InputEvent> events;
    std::vector<std::string> hovered_files;  // being dragged over the window
    std::vector<std::string> dropped_files;
    std::optional<ImVec2> cursor_screen_pixels;  // the physical cursor, when known
    // Key, character and button events the hook adds (synthetic input): the
    // shell queues them behind the window's own.
    std::vector<QueuedInput> queued;
};

// How wheel input scrolls and zooms (Dear ImGui 1.86 has no such options, so
// the shell applies them when it hands wheel input on).
struct InputOptions {
    float line_scroll_speed = 100.0f;  // points per wheel line
    float zoom_speed = 1.0f / 200.0f;
    Modifiers zoom_modifier{false, false, false, false, true};
    Modifiers horizontal_scroll_modifier{false, false, true, false, false};
    Modifiers vertical_scroll_modifier{};
};

using TextureId = std::uint64_t;

// The window's pixels read back after a Screenshot command.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // top row first, premultiplied alpha
    std::uint64_t number = 0;        // the command's
};

// The toolkit's temporary memory: values kept between frames by id, never
// saved.
using MemoryValue = std::variant<float, std::uint64_t, std::string, ViewportRect>;
using TempMemory = std::map<std::string, MemoryValue, std::less<>>;

// Uploads and releases RGBA textures (the renderer's side).
class TextureBackend {
  public:
    virtual ~TextureBackend() = default;
    virtual std::optional<TextureId> upload(const std::uint8_t* rgba, int width, int height) = 0;
    virtual void release(TextureId id) = 0;
};

class ShellContext : public std::enable_shared_from_this<ShellContext> {
  public:
    ShellContext(ImGuiContext* imgui, std::function<void()> waker, TextureBackend* textures);
    ShellContext(const ShellContext&) = delete;
    ShellContext& operator=(const ShellContext&) = delete;

    ImGuiContext* imgui() const { return imgui_; }

    // Any thread: asks for another frame soon.
    void request_repaint();
    std::uint64_t repaint_requests() const { return repaints_.load(std::memory_order_relaxed); }
    // Interface thread: asks for a frame once `seconds` have passed (at once
    // when not positive); the earliest of several requests counts.
    void request_repaint_after(double seconds);
    using RepaintClock = std::chrono::steady_clock;
    std::optional<RepaintClock::time_point> repaint_deadline() const { return repaint_deadline_; }
    // True once the timed request is due, which clears it.
    bool take_due_repaint(RepaintClock::time_point now);

    // Interface thread only.
    ViewportInfo& viewport() { return viewport_; }
    const ViewportInfo& viewport() const { return viewport_; }
    template <typename Command>
    void send(Command&& command) {
        commands_.emplace_back(std::forward<Command>(command));
    }
    std::vector<ViewportCommand>& commands() { return commands_; }
    std::vector<OpenUrlRequest>& output_urls() { return output_urls_; }
    RawInput& frame_input() { return frame_input_; }
    InputOptions& input_options() { return input_options_; }
    // The wheel scroll of this frame after smoothing (the shell's own
    // smoothing is none: the sum of the frame's wheel input).
    ImVec2& smooth_scroll_delta() { return smooth_scroll_delta_; }
    // The interface zoom factor (points per logical pixel of the toolkit).
    float zoom_factor() const { return zoom_factor_; }
    void set_zoom_factor(float factor) { zoom_factor_ = factor; }
    SystemTheme system_theme() const { return system_theme_; }
    void set_system_theme(SystemTheme theme) { system_theme_ = theme; }
    TempMemory& memory() { return memory_; }
    // The frame's key presses, for shortcuts that take theirs.
    FrameKeys& keys() { return keys_; }
    // The latest screenshot, delivered in the frame after the command.
    std::optional<Screenshot>& screenshot() { return screenshot_; }
    KvStore* storage() const { return storage_; }
    void set_storage(KvStore* storage) { storage_ = storage; }
    // The toolkit's input time in seconds.
    double input_time() const;
    // Key, character or button events that the shell keeps for the next
    // frames (the toolkit takes one change of each key and button a frame).
    bool input_held() const { return input_held_; }
    void set_input_held(bool held) { input_held_ = held; }

    std::optional<TextureId> upload_texture(const std::uint8_t* rgba, int width, int height);
    void release_texture(TextureId id);
    // Bytes of the textures alive now.
    std::uint64_t texture_bytes() const { return texture_bytes_; }

  private:
    ImGuiContext* imgui_;
    std::function<void()> waker_;
    TextureBackend* textures_;
    std::atomic<std::uint64_t> repaints_{0};
    std::optional<RepaintClock::time_point> repaint_deadline_;
    ViewportInfo viewport_;
    std::vector<ViewportCommand> commands_;
    std::vector<OpenUrlRequest> output_urls_;
    RawInput frame_input_;
    InputOptions input_options_;
    ImVec2 smooth_scroll_delta_{0, 0};
    float zoom_factor_ = 1.0f;
    SystemTheme system_theme_ = SystemTheme::Unknown;
    KvStore* storage_ = nullptr;
    TempMemory memory_;
    FrameKeys keys_;
    std::optional<Screenshot> screenshot_;
    bool input_held_ = false;
    std::vector<std::pair<TextureId, std::uint64_t>> texture_sizes_;
    std::uint64_t texture_bytes_ = 0;
};

// What a worker calls when it has news: a frame from the shell while the
// shell is alive, nothing after.
std::function<void()> repaint_from_worker(std::weak_ptr<ShellContext> shell);

// The application object as the window shell sees it: its slots.
class ShellApp {
  public:
    virtual ~ShellApp() = default;
    virtual void frame_logic(ShellContext& context) = 0;
    virtual void frame_ui(ShellContext& context) = 0;
    // Called every autosave interval and at close, after the shell stored the
    // window geometry under "window".
    virtual void save(KvStore* storage) = 0;
    virtual void raw_input_hook(ShellContext& context, RawInput& input) = 0;
    virtual double autosave_interval_seconds() const { return 30.0; }
    virtual ImVec4 clear_color() const {
        return {8 / 255.0f, 8 / 255.0f, 8 / 255.0f, 180 / 255.0f};
    }
};

// What the creation callback receives.
class ImageClipboard;

struct CreationContext {
    std::shared_ptr<ShellContext> shell;
    KvStore* storage = nullptr;  // none without a profile folder
    bool gpu_renderer = false;
    // "OpenGL", or the adapter with its device type, back end and largest
    // texture.
    std::string renderer_name;
    // The window system's own clipboard for pictures and files; none: the
    // desktop's clipboard programs serve.
    std::shared_ptr<ImageClipboard> clipboard;
    bool cpu_adapter = false;  // the GPU renderer draws on the processor
};

using CreateApp = std::function<std::unique_ptr<ShellApp>(CreationContext& context)>;

}  // namespace ts::ui
