// Tessolan's entry point: the logger and the panic report first, then the
// command line and the window.
#include <iostream>

#include "ui/app/file_logger.hpp"
#include "ui/app/startup.hpp"

int main(int argc, char** argv) {
    const bool logger_installed = ts::ui::install_logger();
    ts::ui::install_panic_report();
    return ts::ui::run_tessolan(ts::ui::process_environment(argc, argv, logger_installed),
                                ts::ui::run_window_shell, std::cout, std::cerr);
}
