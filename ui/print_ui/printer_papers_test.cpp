/*
 * Checks which papers are offered, replaced or reported as missing for printers with different
 * media lists. Each test starts from `with_printer`, whose record has "test" chosen and "other"
 * beside it, then changes the paper or the printer.
 */
#include "ui/print_ui/printer_papers.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "print/paper.hpp"

namespace ts::ui {
namespace {

// Indices into `print::kPaperSizes`; they must follow any change to that table's order.
constexpr std::size_t kLetter = 0, kLegal = 1, kA4 = 4;

// Sizes are in thousandths of a millimetre: 215900 is 215.9 mm, or 8.5 inches.
const winprint::MediaOption kLetterMedia{"na_letter_8.5x11in", "US Letter", 215900, 279400, true};
const winprint::MediaOption kA4Media{"iso_a4_210x297mm", "A4", 210000, 297000, true};
const winprint::MediaOption kSquareMedia{"custom_100x100mm", "Square", 100000, 100000, false};

// An empty list stands for a printer whose papers are unknown, not for one without paper.
PrintDialogState with_printer(std::vector<winprint::MediaOption> media) {
    PrintDialogState state;
    state.printers = {{"test", true, DuplexSupport::No, std::move(media)},
                      {"other", false, DuplexSupport::No, {kLetterMedia}}};
    state.printer = "test";
    return state;
}

TEST(PrinterPapers, OnlyThePrintersOwnPapersAreOffered) {
    const PrintDialogState a4_only = with_printer({kA4Media});
    EXPECT_TRUE(printer_offers_paper(a4_only, kA4));
    EXPECT_FALSE(printer_offers_paper(a4_only, kLetter));
    EXPECT_FALSE(printer_offers_paper(a4_only, kLegal));

    PrintDialogState save_as_pdf = with_printer({kA4Media});
    save_as_pdf.printer.reset();
    PrintDialogState unread = with_printer({});
    for (std::size_t paper = 0; paper < print::kPaperSizes.size(); ++paper) {
        EXPECT_TRUE(printer_offers_paper(save_as_pdf, paper)) << "Save as PDF, paper " << paper;
        EXPECT_TRUE(printer_offers_paper(unread, paper)) << "papers unknown, paper " << paper;
    }
}

TEST(PrinterPapers, APaperThePrinterLacksGivesWayToOneItHas) {
    const struct {
        const char* what;
        std::vector<winprint::MediaOption> media;
        std::size_t chosen;
        // For Legal, the printer names A4 first, yet Letter is kept because it has the lower
        // index. When no paper in the table fits, the choice stays as it was.
        std::size_t kept;
    } cases[] = {
        {"Letter on an A4 printer", {kA4Media}, kLetter, kA4},
        {"Legal on a Letter and A4 printer", {kA4Media, kLetterMedia}, kLegal, kLetter},
        {"A4 on an A4 printer", {kA4Media}, kA4, kA4},
        {"Letter on a printer of no known paper", {kSquareMedia}, kLetter, kLetter},
        {"the label on an A4 printer", {kA4Media}, kLabelPaper, kLabelPaper},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrintDialogState state = with_printer(c.media);
        state.paper = c.chosen;
        keep_offered_paper(state);
        EXPECT_EQ(state.paper, c.kept);
    }
}

TEST(PrinterPapers, AMissingPaperIsNamedWithThePrinter) {
    PrintDialogState state = with_printer({kSquareMedia});
    state.paper = kLetter;
    // The square medium is 100 mm wide, so Letter is missing. The size in the text is that of the
    // chosen paper, not of what the printer holds.
    EXPECT_EQ(missing_paper(state),
              "test has no 8.50 \u00d7 11.00 inch paper; choose a paper size it has, or add this "
              "one in its driver");
    state.printer = "other";
    EXPECT_EQ(missing_paper(state), std::nullopt);
    state.printer.reset();
    EXPECT_EQ(missing_paper(state), std::nullopt);
}

}  // namespace
}  // namespace ts::ui
