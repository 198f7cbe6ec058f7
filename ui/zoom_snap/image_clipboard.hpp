#pragma once
// The system clipboard as a place for pictures and picture files. Under
// X11 the window shell installs the program's own selection owner
// (x11_clipboard.hpp); otherwise the picture goes as PNG, and a file as its
// file:// URI, to the desktop's clipboard program: wl-copy under Wayland,
// xclip under X11, each started from an argument list.
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/colour.hpp"

namespace ts::ui {

enum class ClipboardFailure : std::uint8_t {
    ContentNotAvailable,
    NotSupported,
    Occupied,
    ConversionFailed,
    Other,
};

struct ClipboardError {
    ClipboardFailure kind = ClipboardFailure::Other;
    std::string description;  // the system's words, for Other
    std::string message() const;
};

class ImageClipboard {
  public:
    virtual ~ImageClipboard() = default;
    // Puts the RGBA picture (rows top to bottom, straight alpha) on the clipboard.
    virtual std::expected<void, ClipboardError> put_image(
        std::uint32_t width, std::uint32_t height, std::span<const render::Rgba> pixels) = 0;
    // Puts one file, named by its absolute path, on the clipboard as a
    // file list, as a file manager's copy does.
    virtual std::expected<void, ClipboardError> put_file(const std::string& path) = 0;
};

struct ClipboardEnvironment {
    std::string wayland_display;  // WAYLAND_DISPLAY
    std::string x_display;        // DISPLAY
};

ClipboardEnvironment current_clipboard_environment();

// The program and its arguments that take a PNG (or, with `type`, data of
// that type) on standard input for the clipboard of the session the
// environment names; empty without one.
std::vector<std::string> clipboard_program_arguments(const ClipboardEnvironment& environment,
                                                     std::string_view type = "image/png");

// The clipboard texts of a copied file: the text/uri-list line and the
// x-special/gnome-copied-files form.
std::string uri_list_text(const std::string& path);
std::string gnome_copied_files_text(const std::string& path);

// The desktop's clipboard through its clipboard program.
std::shared_ptr<ImageClipboard> system_image_clipboard();

}  // namespace ts::ui
