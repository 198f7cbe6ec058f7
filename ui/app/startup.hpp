#pragma once
// The executable's start-up after the logger: command line, profile folder,
// log file, renderer choice, and the window shell with its one OpenGL retry.
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "ui/shell/native_options.hpp"

namespace ts::ui {

using ShellRunner = std::function<std::expected<void, ShellError>(
    std::string_view app_name, const NativeOptions& options, const CreateApp& create)>;

struct StartupEnvironment {
    std::vector<std::string> args;  // after the program path
    std::optional<std::string> renderer_variable;
    std::filesystem::path current_folder;
    std::optional<std::filesystem::path> profile_folder;
    bool logger_installed = false;  // install_logger returned true in this process
};

// Runs everything of main after the logger and panic report are installed;
// returns the exit code.
int run_tessolan(const StartupEnvironment& environment, const ShellRunner& run_shell,
                 std::ostream& out, std::ostream& err);

// The environment of this process.
StartupEnvironment process_environment(int argc, char** argv, bool logger_installed);

}  // namespace ts::ui
