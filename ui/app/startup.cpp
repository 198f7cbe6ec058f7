/*
 * Turns the process's arguments and surroundings into one run of the window shell and an exit
 * code. process_environment collects the arguments, the renderer variable and the folders;
 * run_tessolan works from that record and reaches the window and the output through the runner and
 * streams it is given. The command line is read first, since it may end the program before a log
 * or a window exists.
 */
#include "ui/app/startup.hpp"

#include <cstdlib>
#include <variant>

#include "base/log.hpp"
#include "engine/local_path.hpp"
#include "engine/version_text.hpp"
#include "ui/app/command_line.hpp"
#include "ui/app/create_app.hpp"
#include "ui/shell/file_logger.hpp"
#include "ui/zoom_snap/x11_clipboard.hpp"
#include "ui/portable/portable.hpp"

namespace ts::ui {

namespace {

CreateApp creation_callback(const StartupRequest& request) {
    // A null App ends the shell before it shows a window.
    return [request](CreationContext& context) { return create_shell_app(context, request); };
}

// The shell opens the window system's own clipboard once the window exists.
NativeOptions window_options(bool use_gpu_renderer,
                             const std::optional<std::filesystem::path>& profile_folder) {
    NativeOptions options = native_options(use_gpu_renderer, profile_folder);
    options.window_clipboard = glfw_x11_clipboard;
    return options;
}

}  // namespace

int run_tessolan(const StartupEnvironment& environment, const ShellRunner& run_shell,
                 std::ostream& out, std::ostream& err) {
    auto read = read_command_line(environment.args, engine::version_text());
    if (const auto* exit = std::get_if<EarlyExit>(&read)) {
        out << exit->out << std::flush;
        err << exit->err << std::flush;
        return exit->code;
    }
    CommandLine line = std::get<CommandLine>(std::move(read));
    // Works on the arguments as typed, before the loop below makes each path absolute.
    line.files = rejoin_split_paths(line.files, is_existing_regular_file);

    // The log follows portable mode; the settings store follows the profile
    // folder, which takes "Data" only for its own marker.
    const std::optional<std::filesystem::path> profile = environment.profile_folder;
    // The portable folder wins over the profile folder; with neither, no log file is opened.
    std::optional<std::filesystem::path> log_folder = portable_data_folder();
    if (!log_folder) log_folder = profile;
    if (environment.logger_installed && log_folder) open_log_file(*log_folder);

    StartupRequest request;
    for (const std::string& file : line.files) {
        request.files.push_back(make_absolute(file, environment.current_folder));
    }
    request.launch_options = std::move(line.launch_options);
    request.create_images = line.create_images;

    const RendererChoice choice = renderer_choice(environment.renderer_variable);
    // Automatic starts with the GPU renderer too; only an explicit OpenGL choice skips it.
    auto result = run_shell(kAppName, window_options(choice != RendererChoice::OpenGl, profile),
                            creation_callback(request));
    // Tried again only if the GPU renderer itself failed, the user named no renderer, and
    // app_started is not set. Any other failure goes on to the error message and exit code 1.
    if (!result && result.error().gpu_renderer && choice == RendererChoice::Automatic &&
        !request.app_started->load()) {
        base::logf(base::LogLevel::error, "tessolan",
                   "the GPU renderer didn't start: {}. Starting with OpenGL instead; set "
                   "TESSOLAN_RENDERER=gl to skip the GPU renderer",
                   result.error().message());
        result = run_shell(kAppName, window_options(false, profile), creation_callback(request));
    }
    if (!result) {
        err << "Error: " << result.error().message() << '\n' << std::flush;
        return 1;
    }
    return 0;
}

StartupEnvironment process_environment(int argc, char** argv, bool logger_installed) {
    StartupEnvironment environment;
    for (int i = 1; i < argc; ++i) environment.args.emplace_back(argv[i]);
    // An unset variable leaves the optional empty.
    if (const char* renderer = std::getenv("TESSOLAN_RENDERER")) {
        environment.renderer_variable = renderer;
    }
    // With an error code, current_path gives an empty path instead of throwing, for example when
    // the folder has been deleted.
    std::error_code ec;
    environment.current_folder = std::filesystem::current_path(ec);
    environment.profile_folder = engine::profile_folder();
    environment.logger_installed = logger_installed;
    return environment;
}

}  // namespace ts::ui
