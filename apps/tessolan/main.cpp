// Tessolan's entry point: the logger and the panic report first, then the
// command line and the window.
#include <malloc.h>

#include <iostream>

#include "ui/app/file_logger.hpp"
#include "ui/app/startup.hpp"

int main(int argc, char** argv) {
    // Page pixels and textures come and go by the megabyte: such blocks are
    // mapped from the system and given back when freed, instead of staying
    // in the heap after the view has moved on.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    const bool logger_installed = ts::ui::install_logger();
    ts::ui::install_panic_report();
    return ts::ui::run_tessolan(ts::ui::process_environment(argc, argv, logger_installed),
                                ts::ui::run_window_shell, std::cout, std::cerr);
}
