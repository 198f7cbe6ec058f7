// Tessolan's entry point: the logger and the panic report first, then the
// command line and the window; at the end, every worker thread joined.
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>

#include "renderpool/worker_thread.hpp"
#include "ui/shell/file_logger.hpp"
#include "ui/app/startup.hpp"

int main(int argc, char** argv) {
    // Page pixels and textures come and go by the megabyte: such blocks are
    // mapped from the system and given back when freed, instead of staying
    // in the heap after the view has moved on.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    // Each thread that allocates would otherwise get a heap arena of its own,
    // 64 MB of address space apiece, up to eight per processor: the render
    // and job threads took gigabytes of it for a few hundred megabytes used,
    // and a machine that limits address space refused the next thread.
    mallopt(M_ARENA_MAX, 2);
    const bool logger_installed = ts::ui::install_logger();
    ts::ui::install_panic_report();
    const int code = ts::ui::run_tessolan(ts::ui::process_environment(argc, argv, logger_installed),
                                          ts::ui::run_window_shell, std::cout, std::cerr);
    // A worker stuck on a network or a mount that stopped answering does not
    // hold the exit: after half a second it is left, and the process ends at
    // once instead of destroying what it may still use.
    if (!ts::renderpool::join_worker_threads(std::chrono::milliseconds(500))) {
        std::cout.flush();
        std::fflush(nullptr);
        _exit(code);
    }
    return code;
}
