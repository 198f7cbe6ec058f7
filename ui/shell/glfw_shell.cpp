// The window shell on Linux: a GLFW 3.3 window, Dear ImGui's GLFW backend,
// drawn by the GPU renderer (Vulkan) or OpenGL 3, frames on input or on
// repaint requests.
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "base/log.hpp"
#include "ui/shell/close_signals.hpp"
#include "ui/shell/frame_renderer.hpp"
#include "ui/shell/gl_renderer.hpp"
#include "ui/shell/glfw_key_map.hpp"
#include "ui/shell/held_pointer.hpp"
#include "ui/shell/input_queue.hpp"
#include "ui/shell/kv_store.hpp"
#include "ui/shell/native_options.hpp"
#include "ui/shell/system_settings.hpp"
#include "ui/shell/vulkan_renderer.hpp"
#include "ui/shell/window_background.hpp"
#include "ui/shell/window_moves.hpp"
#include "ui/shell/x11_connection_loss.hpp"
#include "ui/toolkit/animation.hpp"
#include "ui/toolkit/input_behaviour.hpp"
#include "ui/toolkit/keyboard_focus.hpp"
#include "ui/toolkit/keyboard_wait.hpp"
#include "ui/toolkit/pointer.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/window_settling.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kTarget = "tessolan::shell";
constexpr double kLongestWait = 0.25;  // how soon a close signal is seen
// The least time between two reads of the system theme; the loop checks it on each pass.
constexpr double kSystemThemeSeconds = 2.0;
constexpr int kFramesAfterInput = 2;  // the toolkit settles hover and focus a frame late

// Input the callbacks gathered since the last frame.
struct PendingInput {
    // Makes the loop draw. It is cleared just before a frame, not after, so whatever sets it
    // during the frame still counts for the next pass.
    bool activity = false;
    std::vector<InputEvent> wheel;
    std::vector<std::string> dropped;
    InputQueue queue;
    // Where the window last reported the pointer, in window pixels. A
    // button event is placed there: asking the window system instead gives
    // where the pointer is now, and when frames fall behind the pointer may
    // already have left the button it was pressed on.
    std::optional<ImVec2> pointer;
    // Where synthetic input put the pointer, until the window reports it.
    HeldPointer held_pointer;
};

// Valid only once run() has stored the address of its PendingInput in the window, which it does
// before it installs a callback.
PendingInput& pending(GLFWwindow* window) {
    return *static_cast<PendingInput*>(glfwGetWindowUserPointer(window));
}

// The keys held now, as the window reports them: the toolkit sees queued
// key changes only in later frames.
Modifiers current_modifiers(GLFWwindow* window) {
    const auto down = [&](int left, int right) {
        return glfwGetKey(window, left) == GLFW_PRESS || glfwGetKey(window, right) == GLFW_PRESS;
    };
    const bool ctrl = down(GLFW_KEY_LEFT_CONTROL, GLFW_KEY_RIGHT_CONTROL);
    // Control fills two places here, its own and the last one, so shortcuts that test either of
    // them see the same key.
    return {down(GLFW_KEY_LEFT_ALT, GLFW_KEY_RIGHT_ALT), ctrl,
            down(GLFW_KEY_LEFT_SHIFT, GLFW_KEY_RIGHT_SHIFT), false, ctrl};
}

void on_activity(GLFWwindow* window) { pending(window).activity = true; }

// These only note that something happened and where the pointer is; the backend chains to them, so
// its own handling of the same events stays in force.
void install_activity_callbacks(GLFWwindow* window) {
    // Installed before the backend's, which calls them after its own.
    glfwSetCursorPosCallback(window, [](GLFWwindow* w, double x, double y) {
        on_activity(w);
        pending(w).pointer = ImVec2(static_cast<float>(x), static_cast<float>(y));
        pending(w).held_pointer.window_reported();
    });
    glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int focused) {
        on_activity(w);
        // The release of a held button may go to another window once focus is lost, so the queue
        // is told to let go of its buttons.
        if (!focused) pending(w).queue.release_buttons();
    });
    glfwSetCursorEnterCallback(window, [](GLFWwindow* w, int) {
        on_activity(w);
        pending(w).held_pointer.window_reported();
    });
    glfwSetWindowSizeCallback(window, [](GLFWwindow* w, int, int) { on_activity(w); });
    glfwSetWindowRefreshCallback(window, [](GLFWwindow* w) { on_activity(w); });
    glfwSetWindowIconifyCallback(window, [](GLFWwindow* w, int) { on_activity(w); });
}

// Must run after the backend is initialised: setting a GLFW callback replaces the one before it.
// Installed earlier, these would be chained by the backend, which would also write the same input
// straight into the toolkit's state.
void install_input_callbacks(GLFWwindow* window, bool drops) {
    // Replaces the backend's wheel callback: wheel input goes through the
    // raw-input hook and the scroll speed first.
    glfwSetScrollCallback(window, [](GLFWwindow* w, double x, double y) {
        PendingInput& input = pending(w);
        input.activity = true;
        // The modifiers are read now, with the event, because the keys may have changed by the
        // time the frame handles the wheel.
        input.wheel.emplace_back(WheelEvent{WheelUnit::Line,
                                            ImVec2(static_cast<float>(x), static_cast<float>(y)),
                                            WheelPhase::Move, current_modifiers(w)});
    });
    // Keys, characters and buttons go through the shell's queue instead of
    // straight into the toolkit's state, so that none is lost within a frame.
    glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int, int action, int mods) {
        PendingInput& input = pending(w);
        input.activity = true;
        input.queue.push(QueuedKey{key, action, mods});
    });
    glfwSetCharCallback(window, [](GLFWwindow* w, unsigned int code_point) {
        PendingInput& input = pending(w);
        input.activity = true;
        input.queue.push(QueuedCharacter{code_point});
    });
    glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int) {
        PendingInput& input = pending(w);
        input.activity = true;
        input.held_pointer.window_reported();
        // A button can be pressed before the window has reported any pointer movement; only then
        // is the position asked for, and it is kept for later events.
        if (!input.pointer) {
            double x = 0, y = 0;
            glfwGetCursorPos(w, &x, &y);
            input.pointer = ImVec2(static_cast<float>(x), static_cast<float>(y));
        }
        input.queue.push(QueuedButton{button, action == GLFW_PRESS, *input.pointer, glfwGetTime()});
    });
    if (drops) {
        glfwSetDropCallback(window, [](GLFWwindow* w, int count, const char** paths) {
            PendingInput& input = pending(w);
            input.activity = true;
            // The paths are copied because GLFW frees them when the callback returns. Several
            // drops between two frames add up in one list.
            for (int i = 0; i < count; ++i) input.dropped.emplace_back(paths[i]);
        });
    }
}

// Window coordinates are physical pixels on X11; a point is the system's
// content scale times the interface zoom in pixels.
float pixels_per_point(GLFWwindow* window, const ShellContext& context) {
    // A scale that is zero, negative or not finite counts as 1, since callers divide by the
    // result. With a content scale of 2 and a zoom of 1.5 a point is 3 pixels, so a window 1200
    // pixels wide is 400 points wide.
    float scale_x = 1.0f, scale_y = 1.0f;
    glfwGetWindowContentScale(window, &scale_x, &scale_y);
    if (!std::isfinite(scale_x) || scale_x <= 0.0f) scale_x = 1.0f;
    return scale_x * context.zoom_factor();
}

// The position is written in window coordinates as it is, and only the size is divided by the
// scale.
std::string window_geometry(GLFWwindow* window, float scale) {
    int x = 0, y = 0, width = 0, height = 0;
    glfwGetWindowPos(window, &x, &y);
    glfwGetWindowSize(window, &width, &height);
    nlohmann::json geometry{{"x", x},
                            {"y", y},
                            {"width", width / scale},
                            {"height", height / scale},
                            {"maximized", glfwGetWindowAttrib(window, GLFW_MAXIMIZED) != 0}};
    return geometry.dump();
}

// Stored text may be damaged, so each part is checked on its own and skipped when it doesn't fit:
// a bad size still lets the position through. Parsing is told not to throw; broken text gives a
// value that isn't an object and changes nothing.
void restore_geometry(GLFWwindow* window, const std::optional<std::string>& text, float scale) {
    if (!text) return;
    const nlohmann::json geometry = nlohmann::json::parse(*text, nullptr, false);
    if (!geometry.is_object()) return;
    const auto number = [&](const char* key) -> std::optional<double> {
        const auto it = geometry.find(key);
        if (it == geometry.end() || !it->is_number()) return std::nullopt;
        const double value = it->get<double>();
        // The bound keeps the later casts to int in range; a value such as 1e12 counts as absent.
        return std::isfinite(value) && std::abs(value) < 1e6 ? std::optional(value) : std::nullopt;
    };
    const auto width = number("width"), height = number("height");
    if (width && height && *width >= 1 && *height >= 1) {
        glfwSetWindowSize(window, static_cast<int>(*width * scale),
                          static_cast<int>(*height * scale));
    }
    const auto x = number("x"), y = number("y");
    // Negative positions are accepted, as a monitor can lie left of or above the origin.
    if (x && y) glfwSetWindowPos(window, static_cast<int>(*x), static_cast<int>(*y));
    // Comes last, so that size and position are set while the window is still in its normal state.
    const auto maximized = geometry.find("maximized");
    if (maximized != geometry.end() && maximized->is_boolean() && maximized->get<bool>()) {
        glfwMaximizeWindow(window);
    }
}

// Physical pixels per interface point: what the fonts are baked for.
float framebuffer_pixels_per_point(GLFWwindow* window, const ShellContext& context) {
    int width = 0, height = 0, fb_width = 0, fb_height = 0;
    glfwGetWindowSize(window, &width, &height);
    glfwGetFramebufferSize(window, &fb_width, &fb_height);
    // A window without width, or a framebuffer without one, gives 1 instead of a division by zero
    // or a density of zero. A window 800 wide with a framebuffer 1600 wide gives 2.
    const float framebuffer_scale = width > 0 && fb_width > 0 ? float(fb_width) / width : 1.0f;
    return framebuffer_scale * pixels_per_point(window, context);
}

// ImGui keeps its font atlas fixed inside a frame, so new fonts, glyphs and
// pixel densities are baked here, between frames, and uploaded again.
void rebuild_fonts(GLFWwindow* window, const ShellContext& context, FrameRenderer& renderer) {
    // The density is set before the check, so that a change in it can count as a reason to bake.
    // The renderer replaces its texture only when the atlas was really baked again.
    set_font_pixels_per_point(context.imgui(), framebuffer_pixels_per_point(window, context));
    if (rebuild_fonts_if_needed(context.imgui())) renderer.reload_fonts();
}

// Copies the window's state into the context for the application to read. It runs once before the
// application is created and then at the start of each frame, so the interface sees one state
// throughout a frame.
void update_viewport(GLFWwindow* window, ShellContext& context) {
    ViewportInfo& viewport = context.viewport();
    const float scale = pixels_per_point(window, context);
    int x = 0, y = 0, width = 0, height = 0;
    glfwGetWindowPos(window, &x, &y);
    glfwGetWindowSize(window, &width, &height);
    viewport.minimized = glfwGetWindowAttrib(window, GLFW_ICONIFIED) != 0;
    viewport.focused = glfwGetWindowAttrib(window, GLFW_FOCUSED) != 0;
    // A window with no area keeps the last rectangle. At 2 pixels per point, a window at x 100
    // that is 800 wide spans 50 to 450 points.
    if (width > 0 && height > 0) {
        viewport.inner_rect = ViewportRect{ImVec2(x / scale, y / scale),
                                           ImVec2((x + width) / scale, (y + height) / scale)};
    }
    float scale_x = 1.0f, scale_y = 1.0f;
    glfwGetWindowContentScale(window, &scale_x, &scale_y);
    // This is the system's scale alone, without the interface zoom that the other sizes here are
    // divided by.
    viewport.native_pixels_per_point = scale_x;
    if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) {
        if (const GLFWvidmode* mode = glfwGetVideoMode(monitor)) {
            viewport.monitor_size = ImVec2(mode->width / scale, mode->height / scale);
        }
    }
    // GLFW names a monitor for a window only while the window is fullscreen on it.
    viewport.fullscreen = glfwGetWindowMonitor(window) != nullptr;
    viewport.maximized = glfwGetWindowAttrib(window, GLFW_MAXIMIZED) != 0;
}

// Which renderer draws the window, as the application's record names it.
struct RendererFacts {
    // Also chooses how the GLFW backend is initialised, and goes into each ShellError that run()
    // returns.
    bool gpu = false;
    std::string name;  // "OpenGL", or the adapter described
    bool cpu_adapter = false;
};

// Runs one window from the application's creation to its end. run() sets everything up and loops;
// frame() turns gathered input into one drawn frame and then carries out the commands the
// application left in the context. The window, options and renderer are only referred to, so they
// must outlive the shell.
class GlfwShell {
  public:
    GlfwShell(GLFWwindow* window, const NativeOptions& options, FrameRenderer& renderer,
              RendererFacts facts)
        : window_(window),
          options_(options),
          renderer_(renderer),
          facts_(std::move(facts)),
          moves_(window) {}

    std::expected<void, ShellError> run(const CreateApp& create);

  private:
    // False once the renderer cannot draw any more (failure_ says why).
    bool frame();
    void apply_commands();
    void save();
    void feed_wheel(const RawInput& input);
    void set_fullscreen(bool on);

    GLFWwindow* window_;
    const NativeOptions& options_;
    // The window's user pointer refers to this member, so the shell must stay at one address while
    // callbacks can come.
    PendingInput input_;
    FrameRenderer& renderer_;
    RendererFacts facts_;
    std::optional<std::string> failure_;
    // The context and the application are given a pointer into this, so it is declared before them
    // and destroyed after them.
    std::optional<KvStore> store_;
    std::shared_ptr<ShellContext> context_;
    std::unique_ptr<ShellApp> app_;
    // Stays set until a frame delivers pixels, so a frame that can't read any, such as one without
    // area, leaves the request for the next.
    std::optional<std::uint64_t> screenshot_requested_;  // the command's number
    std::optional<WindowPointer> pointer_;
    double shown_at_ = -1.0;  // glfwGetTime() when shown, until the first frame
    WindowMoves moves_;
    // Where the window was before it went fullscreen; read only on the way back.
    int windowed_x_ = 0, windowed_y_ = 0, windowed_width_ = 0, windowed_height_ = 0;
};

// Turns wheel events into the toolkit's wheel units so that the view moves by the intended number
// of points. It needs DisplaySize already in points, so it runs after frame() has converted it.
void GlfwShell::feed_wheel(const RawInput& input) {
    ImGuiIO& io = ImGui::GetIO();
    const InputOptions& options = context_->input_options();
    // Dear ImGui scrolls five heights of the default font, in points, per
    // wheel unit (fonts are baked at the pixel density and scaled back).
    const ImFont* font = io.FontDefault != nullptr ? io.FontDefault
                         : io.Fonts->Fonts.empty() ? nullptr
                                                   : io.Fonts->Fonts[0];
    // A font baked at 26 with a scale of 0.5 counts as 13. One wheel unit is then 65 points, so a
    // line speed of 40 points gives 40 / 65, about 0.62 units, which the toolkit turns back into
    // 40 points.
    const float font_size = font != nullptr ? font->FontSize * font->Scale : 13.0f;
    const float points_per_unit = 5.0f * font_size * io.FontGlobalScale;
    const float page = io.DisplaySize.y;
    ImVec2 sum{0, 0};
    for (const InputEvent& event : input.events) {
        const auto* wheel = std::get_if<WheelEvent>(&event);
        // The application's hook has had the list by now, so it may hold other kinds of event.
        if (!wheel) continue;
        const float unit = wheel->unit == WheelUnit::Line   ? options.line_scroll_speed
                           : wheel->unit == WheelUnit::Page ? page
                                                            : 1.0f;
        const ImVec2 points{wheel->delta.x * unit, wheel->delta.y * unit};
        // One infinite or undefined value would spoil the sums for the whole frame.
        if (!std::isfinite(points.x) || !std::isfinite(points.y)) continue;
        sum = {sum.x + points.x, sum.y + points.y};
        io.MouseWheelH += points.x / points_per_unit;
        io.MouseWheel += points.y / points_per_unit;
    }
    // Set on every frame, so a frame without wheel input resets it to zero.
    context_->smooth_scroll_delta() = sum;
}

// Order matters throughout: the application sees the raw input first, then the backends and the
// queue fill the toolkit's state in window pixels, then that is converted to points, and only then
// does the toolkit's frame begin.
bool GlfwShell::frame() {
    ImGuiIO& io = ImGui::GetIO();
    moves_.follow();
    update_viewport(window_, *context_);

    RawInput raw;
    // Taking the lists out leaves empty ones behind, so the same input isn't handled twice.
    raw.events = std::exchange(input_.wheel, {});
    raw.dropped_files = std::exchange(input_.dropped, {});
    double cursor_x = 0, cursor_y = 0;
    int window_x = 0, window_y = 0;
    glfwGetCursorPos(window_, &cursor_x, &cursor_y);
    glfwGetWindowPos(window_, &window_x, &window_y);
    // The cursor is reported relative to the window: with the window at x 300 and the cursor at
    // 20, the screen position is 320.
    raw.cursor_screen_pixels =
        ImVec2(static_cast<float>(window_x + cursor_x), static_cast<float>(window_y + cursor_y));
    app_->raw_input_hook(*context_, raw);
    // Input the hook adds goes in behind what the window has already queued.
    for (const QueuedInput& event : std::exchange(raw.queued, {})) input_.queue.push(event);

    rebuild_fonts(window_, *context_, renderer_);
    renderer_.new_frame();
    ImGui_ImplGlfw_NewFrame();
    const bool keys_wait = keys_held_for_input(ImGui::GetCurrentContext());
    // A returned position is in window pixels, like the one the backend has just written, so it
    // must replace that before the division by the scale below.
    if (const auto pressed_at = input_.queue.feed(io, context_->keys(), keys_wait))
        io.MousePos = *pressed_at;
    // The backend's new frame writes the button state it polled, so the queue's own state has to
    // go in after it.
    input_.queue.apply_buttons(io);
    // What stays queued is fed in the next frames.
    context_->set_input_held(!input_.queue.empty());
    // Held input counts as activity, which keeps frames coming without a wait until the queue is
    // empty.
    if (context_->input_held()) input_.activity = true;
    const float scale = pixels_per_point(window_, *context_);
    // The two changes cancel out for the renderer: at a scale of 2, a display of 1600 by 1200
    // becomes 800 by 600 points with a framebuffer scale of 2, which is the same number of pixels.
    io.DisplaySize = ImVec2(io.DisplaySize.x / scale, io.DisplaySize.y / scale);
    io.DisplayFramebufferScale =
        ImVec2(io.DisplayFramebufferScale.x * scale, io.DisplayFramebufferScale.y * scale);
    // Without a pointer the position holds a marker value, which is left as it is.
    if (ImGui::IsMousePosValid())
        io.MousePos = ImVec2(io.MousePos.x / scale, io.MousePos.y / scale);
    input_.held_pointer.apply(raw.events, io);
    feed_wheel(raw);
    // Gives the input away to the context, so nothing after this line may use raw.
    context_->frame_input() = std::move(raw);

    context_->keys().begin_frame();
    ImGui::NewFrame();
    show_keyboard_focus();
    // NewFrame works out double clicks itself and would overwrite anything set earlier, so this
    // comes after it and before the application looks.
    input_.queue.apply_double_clicks(io);
    app_->frame_logic(*context_);
    app_->frame_ui(*context_);
    ImGui::Render();
    pointer_->apply(ImGui::GetCurrentContext());

    std::optional<Screenshot> shot;
    auto drawn = renderer_.render(*ImGui::GetDrawData(), app_->clear_color(),
                                  screenshot_requested_ ? &shot : nullptr);
    // Commands and a pending screenshot are left alone; run() leaves its loop but still saves and
    // shuts down.
    if (!drawn) {
        failure_ = std::move(drawn.error());
        return false;
    }
    if (shot) {
        // The number lets the application match the picture to its command. The extra repaint
        // gives it a frame in which to find the picture, even when no input comes.
        shot->number = *screenshot_requested_;
        screenshot_requested_.reset();
        context_->screenshot() = std::move(shot);
        context_->request_repaint();
    }
    // GLFW's clock starts when GLFW is initialised, so its plain value is the time since the
    // window system started. The reset to -1 makes this log only once.
    if (shown_at_ >= 0.0) {
        base::logf(base::LogLevel::info, kTarget,
                   "first frame drawn {:.0f} ms after the window showed, {:.0f} ms after the "
                   "window system started",
                   (glfwGetTime() - shown_at_) * 1000.0, glfwGetTime() * 1000.0);
        shown_at_ = -1.0;
    }
    apply_commands();
    return true;
}

void GlfwShell::set_fullscreen(bool on) {
    const bool is_on = glfwGetWindowMonitor(window_) != nullptr;
    // Without this check a repeated request for fullscreen would overwrite the saved windowed
    // geometry with the fullscreen one.
    if (on == is_on) return;
    if (on) {
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
        // With no monitor or video mode the window stays as it was, and nothing has been saved
        // yet.
        if (!mode) return;
        glfwGetWindowPos(window_, &windowed_x_, &windowed_y_);
        glfwGetWindowSize(window_, &windowed_width_, &windowed_height_);
        glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    } else {
        glfwSetWindowMonitor(window_, nullptr, windowed_x_, windowed_y_, windowed_width_,
                             windowed_height_, GLFW_DONT_CARE);
    }
}

// Runs after the frame is drawn, so the application sees the effect of its commands in a later
// frame. They are carried out in the order given: of a close and a cancelled close, the later one
// holds.
void GlfwShell::apply_commands() {
    const float scale = pixels_per_point(window_, *context_);
    for (const ViewportCommand& command : std::exchange(context_->commands(), {})) {
        if (const auto* title = std::get_if<command::SetTitle>(&command)) {
            glfwSetWindowTitle(window_, title->title.c_str());
        } else if (std::holds_alternative<command::Close>(command)) {
            // The loop tests this flag right after the frame, so this ends the run without asking
            // the application again.
            glfwSetWindowShouldClose(window_, GLFW_TRUE);
        } else if (std::holds_alternative<command::CancelClose>(command)) {
            glfwSetWindowShouldClose(window_, GLFW_FALSE);
            context_->viewport().close_requested = false;
        } else if (const auto* full = std::get_if<command::SetFullscreen>(&command)) {
            set_fullscreen(full->on);
        } else if (const auto* screenshot = std::get_if<command::Screenshot>(&command)) {
            // The current frame is already drawn, so the next one takes the picture and a repaint
            // is requested for it. A newer request replaces one still waiting.
            screenshot_requested_ = screenshot->number;
            context_->request_repaint();
        } else if (const auto* size = std::get_if<command::SetInnerSize>(&command)) {
            glfwSetWindowSize(window_, static_cast<int>(size->size.x * scale),
                              static_cast<int>(size->size.y * scale));
        } else if (std::holds_alternative<command::BeginMove>(command)) {
            moves_.begin(std::nullopt);
        } else if (const auto* resize = std::get_if<command::BeginResize>(&command)) {
            moves_.begin(resize->direction);
        } else if (const auto* minimized = std::get_if<command::SetMinimized>(&command)) {
            if (minimized->on) glfwIconifyWindow(window_);
        } else if (const auto* maximized = std::get_if<command::SetMaximized>(&command)) {
            if (maximized->on) {
                glfwMaximizeWindow(window_);
            } else {
                glfwRestoreWindow(window_);
            }
        } else if (const auto* decorations = std::get_if<command::SetDecorations>(&command)) {
            glfwSetWindowAttrib(window_, GLFW_DECORATED, decorations->on ? GLFW_TRUE : GLFW_FALSE);
        }
    }
}

// Needs the application, the context and the toolkit alive, as all of them add to what is stored.
// The whole is written with one flush; a failure is only logged, and the next autosave tries
// again.
void GlfwShell::save() {
    if (!store_) return;
    store_->set("window", window_geometry(window_, pixels_per_point(window_, *context_)));
    std::size_t ini_size = 0;
    const char* ini = ImGui::SaveIniSettingsToMemory(&ini_size);
    store_->set("imgui", std::string(ini, ini_size));
    app_->save(&*store_);
    if (auto written = store_->flush(); !written) {
        base::logf(base::LogLevel::warn, kTarget, "couldn't save the window state: {}",
                   written.error());
    }
}

// Sets up in an order the parts depend on, loops until the window closes or the renderer fails,
// then saves and takes things down.
std::expected<void, ShellError> GlfwShell::run(const CreateApp& create) {
    glfwSetWindowUserPointer(window_, &input_);
    if (options_.persistence_file) store_ = KvStore::open(*options_.persistence_file);

    IMGUI_CHECKVERSION();
    ImGuiContext* imgui = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the toolkit's memory lives in the store
    set_input_behaviour(io);
    if (store_) {
        if (auto ini = store_->get("imgui"))
            ImGui::LoadIniSettingsFromMemory(ini->data(), ini->size());
        float scale_x = 1.0f, scale_y = 1.0f;
        glfwGetWindowContentScale(window_, &scale_x, &scale_y);
        restore_geometry(window_, store_->get("window"), scale_x);
    }
    install_activity_callbacks(window_);
    pointer_.emplace(window_);
    if (facts_.gpu) {
        ImGui_ImplGlfw_InitForVulkan(window_, true);
    } else {
        ImGui_ImplGlfw_InitForOpenGL(window_, true);
    }
    set_glfw_key_map(io);  // as the backend sets it; the tests press keys through it
    install_input_callbacks(window_, options_.drag_and_drop);
    renderer_.attach();

    // The function wakes the loop from its wait when a repaint is requested; GLFW allows posting
    // an empty event from any thread.
    context_ = std::make_shared<ShellContext>(
        imgui, [] { glfwPostEmptyEvent(); }, &renderer_);
    context_->set_storage(store_ ? &*store_ : nullptr);
    context_->set_system_theme(read_system_theme());
    // Done before the application is created, so that it can already read the window's size and
    // scale.
    update_viewport(window_, *context_);

    CreationContext creation{context_,
                             store_ ? &*store_ : nullptr,
                             facts_.gpu,
                             facts_.name,
                             options_.window_clipboard ? options_.window_clipboard() : nullptr,
                             facts_.cpu_adapter};
    app_ = create(creation);
    if (!app_) return std::unexpected(ShellError{facts_.gpu, "the application could not start"});
    // From the moment the window maps it shows the interface's background,
    // and the first frame follows at once.
    set_window_background(window_, app_->clear_color());
    renderer_.prepare();
    glfwShowWindow(window_);
    shown_at_ = glfwGetTime();

    double next_save = glfwGetTime() + app_->autosave_interval_seconds();
    double next_theme = glfwGetTime() + kSystemThemeSeconds;
    int frames_left = kFramesAfterInput;
    SettlingFrames settling;
    // Compared with the context's counter to tell whether a repaint was requested since the last
    // frame began.
    std::uint64_t repaints_seen = context_->repaint_requests();
    for (;;) {
        // While frames are owed, events are only collected and the loop doesn't sleep.
        if (frames_left > 0) {
            glfwPollEvents();
        } else {
            // The wait ends at the next save, the next repaint deadline or the longest wait,
            // whichever is first. With a save 10 s away it is 0.25 s, a repaint due in 40 ms makes
            // it 0.04 s, and a deadline already past makes it 0.
            double wait = std::min(kLongestWait, std::max(0.0, next_save - glfwGetTime()));
            if (const auto deadline = context_->repaint_deadline()) {
                const std::chrono::duration<double> until =
                    *deadline - ShellContext::RepaintClock::now();
                wait = std::clamp(until.count(), 0.0, wait);
            }
            glfwWaitEventsTimeout(wait);
        }
        // A signal takes the same way as the window's close button, so the application can still
        // cancel it.
        if (take_close_signal()) glfwSetWindowShouldClose(window_, GLFW_TRUE);
        // A closing window always gets one more frame. In it the application sees close_requested
        // and may cancel; otherwise the test of the flag after the frame ends the loop.
        const bool closing = glfwWindowShouldClose(window_) != 0;
        context_->viewport().close_requested = closing;
        const double now = glfwGetTime();
        if (now >= next_theme) {
            context_->set_system_theme(read_system_theme());
            next_theme = now + kSystemThemeSeconds;
        }
        // Read before the frame, so a request made while the frame is built differs from the noted
        // count and brings another frame.
        const std::uint64_t repaints = context_->repaint_requests();
        const bool had_input = input_.activity;
        // One input event with nothing else going on draws two frames: the count goes from 2 to 1
        // to 0, and then the loop waits again.
        if (had_input) frames_left = kFramesAfterInput;
        const bool due = context_->take_due_repaint(ShellContext::RepaintClock::now());
        if (frames_left > 0 || repaints != repaints_seen || closing || due) {
            repaints_seen = repaints;
            input_.activity = false;
            if (!frame()) break;
            frames_left = std::max(0, frames_left - 1);
            // Keeps at least one more frame owed while something still moves or settles. The input
            // flag was copied earlier because it has been cleared since.
            if (animation_running(imgui) || settling.next_frame_due(imgui, had_input)) {
                frames_left = std::max(frames_left, 1);
            }
            // Turned into a repaint deadline, which shortens the next wait instead of keeping the
            // loop busy.
            if (const auto wake = wake_wanted_in(imgui)) context_->request_repaint_after(*wake);
        }
        if (glfwWindowShouldClose(window_)) break;
        if (glfwGetTime() >= next_save) {
            save();
            next_save = glfwGetTime() + app_->autosave_interval_seconds();
        }
    }
    // The last save comes before anything is taken down. Then the application goes first, the
    // renderer leaves before the GLFW backend shuts down, and the toolkit's context goes last
    // because the others work with it.
    save();
    app_.reset();
    pointer_.reset();
    renderer_.detach();
    ImGui_ImplGlfw_Shutdown();
    context_.reset();
    ImGui::DestroyContext(imgui);
    if (failure_) return std::unexpected(ShellError{facts_.gpu, *failure_});
    return {};
}

void log_glfw_error(int code, const char* description) {
    base::logf(base::LogLevel::debug, kTarget, "GLFW error {}: {}", code, description);
}

}  // namespace

std::expected<void, ShellError> run_window_shell(std::string_view app_name,
                                                 const NativeOptions& options,
                                                 const CreateApp& create) {
    const bool gpu = options.renderer == Renderer::Gpu;
    // Set before GLFW is initialised, so that errors from the initialisation itself are logged
    // too.
    glfwSetErrorCallback(log_glfw_error);
    if (!glfwInit()) {
        const char* description = nullptr;
        glfwGetError(&description);
        return std::unexpected(
            ShellError{false, fmt::format("the window system can't be used: {}",
                                          description ? description : "unknown error")});
    }
    install_close_signals();
    end_process_when_window_display_is_lost();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    // The GPU renderer draws with Vulkan: the window gets no OpenGL context.
    glfwWindowHint(GLFW_CLIENT_API, gpu ? GLFW_NO_API : GLFW_OPENGL_API);
    // GLFW needs strings that end in a null character, which a string view doesn't promise, so
    // copies are made.
    const std::string app_id(options.app_id);
    const std::string instance(app_name);
    glfwWindowHintString(GLFW_X11_CLASS_NAME, app_id.c_str());
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, instance.c_str());
    GLFWwindow* window = glfwCreateWindow(static_cast<int>(options.inner_size.x),
                                          static_cast<int>(options.inner_size.y),
                                          options.title.c_str(), nullptr, nullptr);
    if (!window) {
        const char* description = nullptr;
        glfwGetError(&description);
        glfwTerminate();
        return std::unexpected(ShellError{
            gpu, fmt::format("the window can't be opened with {}: {}", gpu ? "Vulkan" : "OpenGL",
                             description ? description : "unknown error")});
    }
    glfwSetWindowSizeLimits(window, static_cast<int>(options.min_inner_size.x),
                            static_cast<int>(options.min_inner_size.y), GLFW_DONT_CARE,
                            GLFW_DONT_CARE);
    if (options.icon) {
        // GLFW only reads the pixels and copies them before the call returns, so the cast changes
        // nothing in the options.
        GLFWimage image{options.icon->width, options.icon->height,
                        const_cast<unsigned char*>(options.icon->rgba.data())};
        glfwSetWindowIcon(window, 1, &image);
    }

    std::expected<void, ShellError> result;
    if (gpu) {
        // The renderer lives only in this branch, and the shell is declared after it. The shell is
        // therefore destroyed first, then the renderer, and the window only after both.
        auto renderer = VulkanRenderer::create(window, options.gpu_power_preference);
        if (renderer) {
            const GpuAdapter& adapter = (*renderer)->adapter();
            GlfwShell shell(window, options, **renderer,
                            {true, describe_adapter(adapter, (*renderer)->limits()),
                             adapter.type == AdapterType::Cpu});
            result = shell.run(create);
        } else {
            result = std::unexpected(ShellError{true, std::move(renderer.error())});
        }
    } else {
        // The context must be current before the swap interval can be set and before run()
        // attaches the renderer.
        glfwMakeContextCurrent(window);
        // Each swap waits for a screen refresh, which paces the loop while it draws frame after
        // frame without sleeping.
        glfwSwapInterval(1);
        GlRenderer renderer(window);
        GlfwShell shell(window, options, renderer, {false, "OpenGL", false});
        result = shell.run(create);
    }
    glfwDestroyWindow(window);
    glfwTerminate();
    return result;
}

}  // namespace ts::ui
