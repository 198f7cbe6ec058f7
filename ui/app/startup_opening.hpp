#pragma once
// The files named on the command line open on the open worker once the
// window is up, so that a slow file never keeps the window away; the launch
// options wait for those opens, as they act on the last file opened, and for
// the answer to the recovery prompt, which comes first. While documents are
// opening, a progress notice names the first of them.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/app/command_line.hpp"
#include "ui/requests/read_file.hpp"

namespace ts::ui {

struct App;

struct StartupOpening {
    std::vector<std::string> files;
    std::vector<LaunchOption> options;
    bool reopen_session = false;  // the last session's documents open first
    bool submitted = false;
    std::vector<std::uint64_t> jobs;  // the start-up opens still waiting
    std::vector<ReadFile> images;     // "--create-images": shown before the options apply
};

// Holds the files and the options until the first frame.
void defer_startup_opening(App& app, std::vector<std::string> files,
                           std::vector<LaunchOption> options, bool reopen_session);

// Each frame after the open results are taken: submits the last session's
// documents and the files once the App has its window, and shows the images
// and applies the options once every start-up open has answered and no
// recovery prompt waits. Without a window (synchronous work) the files open
// at once.
void continue_startup_opening(App& app);

// Logs and applies one launch option the way the command line's are.
void apply_startup_option(App& app, const LaunchOption& option);

// Shows the progress notice while documents open on the worker, from
// `delay` seconds after the first of them was submitted, and removes it once
// none waits.
void show_open_progress(App& app, double now, double delay = 0.3);

}  // namespace ts::ui
