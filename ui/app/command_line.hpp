#pragma once
// Reading the command line: early exits, launch options, file arguments as
// paths or file URLs, re-joining paths split at spaces, absolute paths.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ts::ui {

struct LaunchOption {
    std::string name;   // the argument without its leading "--" pairs
    std::string value;  // the next argument, empty when none is left
};

// "-h", "--help", "--version" or "--control": print and end the process.
struct EarlyExit {
    int code = 0;
    std::string out;  // for standard output
    std::string err;  // for standard error
};

struct CommandLine {
    std::vector<std::string> files;  // as given (file URLs already turned into paths)
    std::vector<LaunchOption> launch_options;
    bool create_images = false;
};

// Examines the arguments after the program path, in order.
std::variant<CommandLine, EarlyExit> read_command_line(const std::vector<std::string>& args,
                                                       std::string_view version);

// A "file://" URL with an empty or "localhost" host becomes its path; any
// other argument, and a URL that does not decode to valid UTF-8 without NUL
// bytes, is returned unchanged.
std::string file_url_to_path(std::string_view argument);

// Joins arguments split at spaces back into one path when the join names an
// existing regular file (at most 32 arguments, longest join first).
using RegularFileTest = std::function<bool(const std::string& path)>;
std::vector<std::string> rejoin_split_paths(const std::vector<std::string>& args,
                                            const RegularFileTest& is_regular_file);
bool is_existing_regular_file(const std::string& path);

// Makes a path absolute against `current_folder` by name only; an empty
// argument stays empty.
std::string make_absolute(const std::string& argument, const std::filesystem::path& current_folder);

enum class RendererChoice : std::uint8_t { Automatic = 0, Gpu = 1, OpenGl = 2 };

// From the value of TESSOLAN_RENDERER (none when unset).
RendererChoice renderer_choice(std::optional<std::string_view> value);

}  // namespace ts::ui
