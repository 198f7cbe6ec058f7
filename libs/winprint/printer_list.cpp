/*
 * Builds the dialog's printer list from what the printing system reports, and starts the desktop's
 * settings program for one printer. Listing goes from destinations to capabilities, printer by
 * printer, then sorts and drops repeated names. Opening the settings checks the name, finds the
 * program on PATH and only then forks, so the errors a caller can act on are found while still in
 * this process.
 */
#include "winprint/printer_list.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/white_space.hpp"

namespace ts::winprint {

namespace {

constexpr const char* kPropertiesProgram = "system-config-printer";

// The prefix covers both the long-edge and the short-edge name.
bool offers_two_sides(const PrinterCapabilities& capabilities) {
    return std::ranges::any_of(
        capabilities.sides, [](const std::string& side) { return side.starts_with("two-sided"); });
}

// The program's path on PATH, or none.
std::optional<std::string> program_on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/bin:/bin";
    while (true) {
        // Without a further colon, substr takes all that is left. "/usr/bin::/bin" yields
        // "/usr/bin", an empty entry that is skipped, and "/bin".
        const std::size_t colon = rest.find(':');
        const std::string folder(rest.substr(0, colon));
        if (!folder.empty()) {
            const std::string candidate = folder + "/" + program;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        // Must come before the step past the colon: npos + 1 wraps to 0, so nothing would be
        // removed and the loop would not end.
        if (colon == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(colon + 1);
    }
}

}  // namespace

std::vector<PrinterEntry> list_printers(PrintSystem& system) {
    auto destinations = system.destinations();
    if (!destinations) return {};
    std::vector<PrinterEntry> entries;
    for (const PrintDestination& destination : *destinations) {
        if (base::trim_white_space(destination.name).empty()) continue;
        PrinterEntry entry{destination.name, destination.is_default, DuplexSupport::Unknown, {}};
        // A printer that cannot be read stays in the list, with no papers and duplex Unknown.
        if (auto capabilities = system.capabilities(destination.name)) {
            entry.duplex = offers_two_sides(*capabilities) ? DuplexSupport::Yes : DuplexSupport::No;
            entry.media = std::move(capabilities->media);
        }
        entries.push_back(std::move(entry));
    }
    // unique drops only neighbours that are equal, so the sort has to come first. Being stable, it
    // keeps the system's order among equal names, and the first of them survives.
    std::ranges::stable_sort(entries, {}, &PrinterEntry::name);
    const auto repeated = std::ranges::unique(entries, {}, &PrinterEntry::name);
    entries.erase(repeated.begin(), repeated.end());
    return entries;
}

std::expected<PropertiesCommand, std::string> printer_properties_command(
    const std::string& printer) {
    if (printer.empty() || printer.find('"') != std::string::npos || printer.starts_with('-'))
        return std::unexpected("not a printer name");
    return PropertiesCommand{kPropertiesProgram, {"--configure-printer", printer}};
}

std::expected<void, std::string> open_printer_properties(const std::string& printer) {
    auto command = printer_properties_command(printer);
    if (!command) return std::unexpected(command.error());
    // Looked up before the fork, since a failed execv in the grandchild can no longer be reported
    // to the caller.
    const std::optional<std::string> program = program_on_path(command->program);
    if (!program)
        return std::unexpected("the printer's preferences could not be opened: " +
                               command->program + " is not installed");
    // The pointers lead into command's own strings, so command must stay alive and unchanged until
    // the fork; the loop takes references because a copy would leave them dangling. execv needs
    // the null at the end.
    std::vector<char*> argv;
    argv.push_back(command->program.data());
    for (std::string& argument : command->arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The settings program outlives nothing of ours: a middle child starts it
    // and ends at once, so it is reaped here and never left a zombie.
    const pid_t middle = ::fork();
    if (middle < 0)
        return std::unexpected("the printer's preferences could not be opened: " +
                               std::generic_category().message(errno));
    // The child ends with _exit, which skips the exit handlers and the stdio buffers inherited
    // from this process; running them here would write pending output twice.
    if (middle == 0) {
        ::setsid();
        if (::fork() == 0) {
            ::execv(program->c_str(), argv.data());
            ::_exit(127);
        }
        ::_exit(0);
    }
    int status = 0;
    // A signal can interrupt the wait, so it is repeated. It is short, as the middle child exits
    // right after its fork. Success does not say that the window opened.
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    return {};
}

}  // namespace ts::winprint
