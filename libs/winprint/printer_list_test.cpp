/*
 * Checks the printer list against an in-memory system, and the settings command by its parts,
 * without starting the settings program.
 */
#include "winprint/printer_list.hpp"

#include <gtest/gtest.h>

#include "winprint/testing/fake_print_system.hpp"

namespace ts::winprint {
namespace {

using testing::FakePrintSystem;
using testing::letter_and_a4;

TEST(PrinterList, SortedOnceEachWithDefaultAndSides) {
    FakePrintSystem system;
    // Byte order puts capitals first, so "Zeta" comes before "alpha", and "Beta" before the longer
    // "Beta/draft". The blank name is dropped, the second "Zeta" merges with the first, and "Beta"
    // has no capabilities entry, so its duplex is Unknown.
    system.printers = {{"Zeta", false}, {"alpha", true}, {"   ", false},
                       {"Beta", false}, {"Zeta", false}, {"Beta/draft", false}};
    system.capabilities_of["Zeta"] = letter_and_a4(true);
    system.capabilities_of["alpha"] = letter_and_a4(false);
    system.capabilities_of["Beta/draft"] = letter_and_a4(true);
    const std::vector<MediaOption> papers = letter_and_a4(true).media;
    EXPECT_EQ(list_printers(system),
              (std::vector<PrinterEntry>{{"Beta", false, DuplexSupport::Unknown, {}},
                                         {"Beta/draft", false, DuplexSupport::Yes, papers},
                                         {"Zeta", false, DuplexSupport::Yes, papers},
                                         {"alpha", true, DuplexSupport::No, papers}}));
}

TEST(PrinterList, EmptyWhenThePrintersCannotBeListed) {
    FakePrintSystem system;
    // A printer is present, so the empty list can only come from the error.
    system.printers = {{"office", true}};
    system.destinations_error = "server gone";
    EXPECT_TRUE(list_printers(system).empty());
}

TEST(PrinterList, PropertiesProgramGetsThePrinterAsOneArgument) {
    // The space needs no quoting, since the arguments go to execv and not through a shell.
    auto command = printer_properties_command("Office Laser");
    ASSERT_TRUE(command);
    EXPECT_EQ(command->program, "system-config-printer");
    EXPECT_EQ(command->arguments,
              (std::vector<std::string>{"--configure-printer", "Office Laser"}));
    for (const char* refused : {"", "say \"hi\"", "--help", "-x"}) {
        EXPECT_EQ(printer_properties_command(refused).error(), "not a printer name") << refused;
        // The name is refused before the fork, so no process starts here.
        EXPECT_EQ(open_printer_properties(refused).error(), "not a printer name") << refused;
    }
}

}  // namespace
}  // namespace ts::winprint
