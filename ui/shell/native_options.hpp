#pragma once
// The window's options and the window shell's entry point.
#include <imgui.h>

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/shell/shell_context.hpp"

namespace ts::ui {

enum class Renderer : std::uint8_t { Gpu, OpenGl };

struct Icon {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

struct NativeOptions {
    std::string title = "Tessolan";
    std::string app_id = "local.community.tessolan";
    ImVec2 inner_size{1440, 920};
    ImVec2 min_inner_size{820, 520};
    std::optional<Icon> icon;
    bool drag_and_drop = true;
    std::optional<std::filesystem::path> persistence_file;
    Renderer renderer = Renderer::OpenGl;
    // TESSOLAN_GPU_POWER_PREFERENCE: "low" or "high" has the GPU renderer
    // choose its adapter by type alone; unset, it prefers the adapters the
    // desktop lists.
    std::optional<std::string> gpu_power_preference;
    // Opens the window system's own clipboard once the window exists; none
    // (or a null answer): the desktop's clipboard programs serve.
    std::function<std::shared_ptr<ImageClipboard>()> window_clipboard;
};

inline constexpr std::string_view kAppName = "Tessolan Local";

// The application icon carried in the executable, decoded to RGBA.
std::expected<Icon, std::string> decode_app_icon();
std::expected<Icon, std::string> decode_png(const std::uint8_t* bytes, std::size_t size);

// The options for the GPU renderer or OpenGL; the store file lies in the
// profile folder when there is one.
NativeOptions native_options(bool use_gpu_renderer,
                             const std::optional<std::filesystem::path>& profile_folder);

struct ShellError {
    bool gpu_renderer = false;  // the GPU renderer failed
    std::string text;
    std::string message() const { return text; }
};

// Runs the window until it closes (the real GLFW shell, drawn by the GPU
// renderer or OpenGL 3).
std::expected<void, ShellError> run_window_shell(std::string_view app_name,
                                                 const NativeOptions& options,
                                                 const CreateApp& create);

}  // namespace ts::ui
