/*
 * Checks the clipboard that hands pictures to an external program: which command line a session's
 * displays choose, the text of its failures, and a whole copy through a fake program. The copying
 * tests run inside a scope that replaces PATH and the display variables, so a shell script written
 * by the test stands in for xclip. That script stores its input and arguments in files, which the
 * test reads back and decodes with libpng.
 */
#include "ui/zoom_snap/image_clipboard.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

namespace fs = std::filesystem;

TEST(ClipboardProgram, ChosenByTheSessionsDisplay) {
    using Args = std::vector<std::string>;
    // With both displays named, the Wayland one wins; the X display counts only while the first
    // name is empty.
    EXPECT_EQ(clipboard_program_arguments({"wayland-0", ":1"}),
              (Args{"wl-copy", "--type", "image/png"}));
    EXPECT_EQ(clipboard_program_arguments({"", ":1"}),
              (Args{"xclip", "-selection", "clipboard", "-t", "image/png", "-i"}));
    EXPECT_EQ(clipboard_program_arguments({"", ""}), Args{});
}

TEST(ClipboardError, Texts) {
    EXPECT_EQ((ClipboardError{ClipboardFailure::NotSupported, {}}.message()),
              "The selected clipboard is not supported with the current system configuration.");
    EXPECT_EQ((ClipboardError{ClipboardFailure::ContentNotAvailable, {}}.message()),
              "The clipboard contents were not available in the requested format or the "
              "clipboard is empty.");
    EXPECT_EQ((ClipboardError{ClipboardFailure::Other, "xclip ended with status 1"}.message()),
              "Unknown error while interacting with the clipboard: xclip ended with status 1");
}

// Returns an empty vector when libpng can't read the bytes, and sets w and h only on success, so a
// failed decode shows up as a mismatch with the expected pixels.
std::vector<render::Rgba> decode(const std::vector<std::uint8_t>& png, std::uint32_t& w,
                                 std::uint32_t& h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<render::Rgba> pixels(std::size_t(image.width) * image.height);
    // A row stride of 0 tells libpng that the rows are tightly packed, as they are in the vector.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    w = image.width;
    h = image.height;
    return pixels;
}

// The environment of one test: a display, and a PATH of one folder that may
// hold a fake clipboard program.
class ClipboardEnvironmentScope {
  public:
    ClipboardEnvironmentScope() {
        for (const char* name : {"PATH", "DISPLAY", "WAYLAND_DISPLAY"}) {
            const char* value = std::getenv(name);
            // The pointer from getenv may not survive the setenv calls below, so the value is
            // copied; nullopt marks a variable that was unset, as opposed to set but empty.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        ::setenv("PATH", folder_.path().c_str(), 1);
        ::setenv("DISPLAY", ":77", 1);
        ::unsetenv("WAYLAND_DISPLAY");
    }
    // Runs before folder_ is destroyed, so PATH no longer names the folder by then.
    ~ClipboardEnvironmentScope() {
        for (const auto& [name, value] : saved_)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }
    const fs::path& folder() const { return folder_.path(); }
    void program(const std::string& name, const std::string& script) const {
        const fs::path path = folder_.path() / name;
        std::ofstream(path) << "#!/bin/sh\n" << script << "\n";
        fs::permissions(path, fs::perms::owner_all);
    }

  private:
    TestFolder folder_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(SystemClipboard, HandsThePngToTheProgramOfTheDisplay) {
    ClipboardEnvironmentScope scope;
    const fs::path input = scope.folder() / "input.png", args = scope.folder() / "args";
    // PATH holds only the test's folder, so cat needs its full path, while echo is built into the
    // shell.
    scope.program("xclip", "/bin/cat > '" + input.string() + "'; echo \"$@\" > '" +
                               args.string() + "'");
    const std::vector<render::Rgba> pixels{{10, 20, 30, 255}, {40, 50, 60, 255}};
    const auto put = system_image_clipboard()->put_image(1, 2, pixels);
    ASSERT_TRUE(put.has_value()) << put.error().message();
    std::ifstream in(input, std::ios::binary);
    const std::vector<std::uint8_t> png{std::istreambuf_iterator<char>(in), {}};
    std::uint32_t w = 0, h = 0;
    EXPECT_EQ(decode(png, w, h), pixels);
    std::ifstream arg_file(args);
    std::string line;
    std::getline(arg_file, line);
    EXPECT_EQ(line, "-selection clipboard -t image/png -i");
}

TEST(SystemClipboard, FailuresByKind) {
    ClipboardEnvironmentScope scope;
    const std::vector<render::Rgba> pixel{{0, 0, 0, 255}};
    auto put = system_image_clipboard()->put_image(1, 1, pixel);  // no xclip on PATH
    ASSERT_FALSE(put.has_value());
    EXPECT_EQ(put.error().kind, ClipboardFailure::NotSupported);

    scope.program("xclip", "exit 3");
    put = system_image_clipboard()->put_image(1, 1, pixel);
    ASSERT_FALSE(put.has_value());
    EXPECT_EQ(put.error().message(),
              "Unknown error while interacting with the clipboard: xclip ended with status 3");

    // The fake xclip would still exit with 3 here, so ConversionFailed shows that the picture is
    // refused before the program's status counts: 2 by 2 needs four pixels and one is given.
    put = system_image_clipboard()->put_image(2, 2, pixel);  // fewer pixels than the size
    ASSERT_FALSE(put.has_value());
    EXPECT_EQ(put.error().kind, ClipboardFailure::ConversionFailed);

    ::unsetenv("DISPLAY");
    // xclip is still in the folder, so this failure comes from the missing display alone.
    put = system_image_clipboard()->put_image(1, 1, pixel);
    ASSERT_FALSE(put.has_value());
    EXPECT_EQ(put.error().kind, ClipboardFailure::NotSupported);
}

}  // namespace
}  // namespace ts::ui
