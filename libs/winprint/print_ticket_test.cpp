/*
 * Checks the ticket from both ends: what build_ticket makes of a request, and which differences
 * check_resolved_ticket accepts when the printer's version comes back.
 */
#include "winprint/print_ticket.hpp"

#include <gtest/gtest.h>

namespace ts::winprint {
namespace {

TEST(PrintTicket, CarriesTheJobChoices) {
    PrintJobRequest request;
    request.copies = 20;
    request.collate = true;
    request.duplex = 1;
    // Microns: 8.5 in × 25400 is 215900 and 11 in × 25400 is 279400. Only the keyword reaches the
    // ticket.
    const MediaOption letter{"na_letter_8.5x11in", "US Letter", 215900, 279400, true};
    EXPECT_EQ(build_ticket(request, letter), (PrintTicket{20, true, "two-sided-long-edge", "color",
                                                          "none", "na_letter_8.5x11in"}));
    struct Case {
        std::uint32_t copies;
        bool collate;
        std::uint8_t duplex;
        bool monochrome;
        PrintTicket ticket;
    };
    // The rows cover both ends of the copies range (0 becomes 1, 5000 becomes 999) and the duplex
    // values not used above; none has a paper, so media stays unset.
    for (const Case& c : {
             Case{0, false, 0, true, {1, false, "one-sided", "monochrome", "none", std::nullopt}},
             Case{5000,
                  true,
                  2,
                  false,
                  {999, true, "two-sided-short-edge", "color", "none", std::nullopt}},
             Case{3, true, 3, false, {3, true, std::nullopt, "color", "none", std::nullopt}},
         }) {
        // The request is reused, so every field that build_ticket reads is set again for each row.
        request.copies = c.copies;
        request.collate = c.collate;
        request.duplex = c.duplex;
        request.monochrome = c.monochrome;
        EXPECT_EQ(build_ticket(request, std::nullopt), c.ticket) << c.copies;
    }
}

TEST(PrintTicket, PaperOrScalingChangedByThePrinterIsRefused) {
    const PrintTicket sent{2, true, "two-sided-long-edge", "color", "none", "na_letter_8.5x11in"};
    // A printer that falls back to one side still prints the sheets as prepared, so this
    // difference is accepted.
    PrintTicket one_sided = sent;
    one_sided.sides = "one-sided";
    EXPECT_TRUE(check_resolved_ticket(sent, one_sided));
    PrintTicket a4 = sent;
    a4.media = "iso_a4_210x297mm";
    EXPECT_EQ(check_resolved_ticket(sent, a4).error(),
              "the printer's driver changed the paper size; nothing was sent (choose a paper "
              "size it has)");
    PrintTicket fitted = sent;
    fitted.scaling = "fit";
    EXPECT_EQ(check_resolved_ticket(sent, fitted).error(),
              "the printer's driver would scale the sheets; nothing was sent");
}

}  // namespace
}  // namespace ts::winprint
