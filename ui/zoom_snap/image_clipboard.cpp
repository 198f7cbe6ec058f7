/*
 * Puts a picture or a file on the desktop's clipboard by feeding bytes to an external program.
 * Both put methods turn their argument into bytes with a MIME type and meet in run, which picks
 * the command line from the session's environment variables, starts the program under a time limit
 * and maps the way it ended to a ClipboardError. Nothing is kept between calls, and the
 * environment is read again for each one.
 */
#include "ui/zoom_snap/image_clipboard.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "engine/picture_codecs.hpp"
#include "ui/process/child_program.hpp"
#include "ui/process/reveal.hpp"

namespace ts::ui {

namespace {

// The clipboard programs read the picture, hand it to a background copy of
// themselves and end; one that takes longer is stuck.
constexpr std::chrono::seconds kClipboardProgramLimit{15};

// Turns an unset variable into an empty string, so that callers have one test for both; a
// std::string must not be built from a null pointer.
std::string environment_value(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

class ProgramClipboard final : public ImageClipboard {
  public:
    std::expected<void, ClipboardError> put_image(std::uint32_t width, std::uint32_t height,
                                                  std::span<const render::Rgba> pixels) override {
        // Rendered pixels are premultiplied; the PNG holds them straight.
        const auto png = engine::encode_png(width, height, pixels);
        if (!png) return std::unexpected(ClipboardError{ClipboardFailure::ConversionFailed, {}});
        return run("image/png", *png);
    }

    std::expected<void, ClipboardError> put_file(const std::string& path) override {
        const std::string list = uri_list_text(path);
        return run("text/uri-list", std::vector<std::uint8_t>(list.begin(), list.end()));
    }

  private:
    static std::expected<void, ClipboardError> run(std::string_view type,
                                                   const std::vector<std::uint8_t>& bytes) {
        const std::vector<std::string> argv =
            clipboard_program_arguments(current_clipboard_environment(), type);
        // Must come before the messages below, which read argv[0].
        if (argv.empty()) return std::unexpected(ClipboardError{ClipboardFailure::NotSupported, {}});
        ChildProgram program;
        program.argv = argv;
        // Only a view: the vector belongs to the caller and stays alive until run returns.
        program.input = std::span<const std::uint8_t>(bytes);
        program.time_limit = kClipboardProgramLimit;
        const auto outcome = run_child_program(program);
        if (!outcome) {
            // ENOENT means the program is not installed, which is reported like a session without
            // a clipboard. Other start errors keep the system's text.
            if (outcome.error() == ENOENT)
                return std::unexpected(ClipboardError{ClipboardFailure::NotSupported, {}});
            return std::unexpected(
                ClipboardError{ClipboardFailure::Other, std::strerror(outcome.error())});
        }
        // Tested ahead of the exit status, so a timeout gets its own message whatever the other
        // fields say.
        if (outcome->timed_out)
            return std::unexpected(
                ClipboardError{ClipboardFailure::Other, fmt::format("{} did not finish", argv[0])});
        // The exit code is used only if the program exited by itself; status 1 from xclip reads
        // "xclip ended with status 1".
        if (!outcome->exited || outcome->exit_code != 0)
            return std::unexpected(ClipboardError{
                ClipboardFailure::Other,
                outcome->exited ? fmt::format("{} ended with status {}", argv[0], outcome->exit_code)
                                : fmt::format("{} was stopped by a signal", argv[0])});
        return {};
    }
};

}  // namespace

std::string ClipboardError::message() const {
    // Without a default label, compilers can warn when a new kind is left out. Only Other leaves
    // the switch, and only its text includes the description.
    switch (kind) {
        case ClipboardFailure::ContentNotAvailable:
            return "The clipboard contents were not available in the requested format or the "
                   "clipboard is empty.";
        case ClipboardFailure::NotSupported:
            return "The selected clipboard is not supported with the current system "
                   "configuration.";
        case ClipboardFailure::Occupied:
            return "The native clipboard is not accessible due to being held by another party.";
        case ClipboardFailure::ConversionFailed:
            return "The image or the text that was about the be transferred to/from the "
                   "clipboard could not be converted to the appropriate format.";
        case ClipboardFailure::Other:
            break;
    }
    return "Unknown error while interacting with the clipboard: " + description;
}

ClipboardEnvironment current_clipboard_environment() {
    return {environment_value("WAYLAND_DISPLAY"), environment_value("DISPLAY")};
}

std::vector<std::string> clipboard_program_arguments(const ClipboardEnvironment& environment,
                                                     std::string_view type) {
    const std::string target(type);
    // Wayland goes first because such sessions often set DISPLAY too, for X11 programs; with both
    // set, wl-copy is chosen.
    if (!environment.wayland_display.empty()) return {"wl-copy", "--type", target};
    if (!environment.x_display.empty())
        return {"xclip", "-selection", "clipboard", "-t", target, "-i"};
    return {};
}

// The text/uri-list format ends each line with CR LF, even a single one.
std::string uri_list_text(const std::string& path) { return file_uri(path) + "\r\n"; }

// The first line names the operation and the URI follows, here with no line break after it.
std::string gnome_copied_files_text(const std::string& path) {
    return "copy\n" + file_uri(path);
}

std::shared_ptr<ImageClipboard> system_image_clipboard() {
    return std::make_shared<ProgramClipboard>();
}

}  // namespace ts::ui
