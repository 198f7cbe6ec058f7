#pragma once
// The files named on the command line open on the open worker once the
// window is up, so that a slow file never keeps the window away; the launch
// options wait for those opens, as they act on the last file opened, and for
// the answer to the recovery prompt, which comes first. While documents are
// opening, a progress notice names the first of them.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/app/command_line.hpp"
#include "ui/document_files/last_session.hpp"
#include "ui/requests/read_file.hpp"

namespace ts::ui {

struct App;
struct AreaScope;
struct LaunchOptionRecords;
struct Opening;

// A file opened at start: a document of the last session, shown at its
// saved page, or a file named on the command line.
struct StartupFile {
    std::string path;
    std::optional<std::uint64_t> page;  // set for the last session's documents
    bool activate = true;
    std::uint64_t job = 0;  // its open job, once handed to the worker
};

struct StartupOpening {
    std::vector<std::string> files;
    std::vector<LaunchOption> options;
    bool reopen_session = false;  // the last session's documents open first
    bool listed = false;          // the files to open are in `waiting`
    // In the order they open: the last session's documents, then the files.
    // The worker is handed no more than its queue holds at a time; the rest
    // wait here until earlier ones have answered.
    std::deque<StartupFile> waiting;
    std::vector<StartupFile> opening;           // handed over, not answered yet
    std::optional<std::string> session_active;  // the last session's active document
    std::vector<ReadFile> images;               // "--create-images": shown before the options apply
};

// The last session's documents that start-up has neither opened nor given
// up on yet.
SessionReopening session_still_reopening(const std::optional<StartupOpening>& startup_opening,
                                         const Opening& opening);

// Reopens the saved session at once, each at its page, the active one
// active again: the way without a window or with synchronous work (with a
// window the documents go to the open worker at start).
void open_startup_files(const AreaScope& scope, const std::vector<std::string>& files);

// Holds the files and the options until the first frame.
void defer_startup_opening(std::optional<StartupOpening>& startup_opening,
                           std::vector<std::string> files, std::vector<LaunchOption> options,
                           bool reopen_session);

// Each frame after the open results are taken: hands the last session's
// documents and the files to the open worker once the program has its
// window, as many as there is room for, and shows the images and applies the
// options (through `apply_option`) once every start-up open has answered and
// no recovery prompt waits. Without a window (synchronous work) the files
// open at once.
void continue_startup_opening(std::optional<StartupOpening>& startup_opening, Opening& opening,
                              const AreaScope& scope,
                              const std::function<void(const LaunchOption&)>& apply_option);

// Logs and applies one launch option the way the command line's are.
void apply_startup_option(const AreaScope& scope, const LaunchOptionRecords& records,
                          const LaunchOption& option);

// Shows the progress notice while documents open on the worker, from
// `delay` seconds after the first of them was submitted, and removes it once
// none waits.
void show_open_progress(Opening& opening, const AreaScope& scope, double now, double delay = 0.3);

}  // namespace ts::ui
