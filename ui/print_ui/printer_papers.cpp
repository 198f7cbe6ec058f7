/*
 * Decides which papers the dialog may offer by asking `winprint::choose_media_option` whether the
 * chosen printer has a medium of that size. Without a chosen printer, or without known papers for
 * it, nothing is held against a paper and each one counts as offered. The error text of that same
 * query becomes the message for a missing paper, so the offer and the message cannot disagree.
 */
#include "ui/print_ui/printer_papers.hpp"

#include <algorithm>

#include "print/paper.hpp"
#include "winprint/media_choice.hpp"

namespace ts::ui {

namespace {

// The chosen printer's entry, when its papers are known.
const PrinterEntry* printer_with_papers(const PrintDialogState& state) {
    if (!state.printer) return nullptr;
    const auto entry = std::ranges::find(state.printers, *state.printer, &PrinterEntry::name);
    if (entry == state.printers.end() || entry->media.empty()) return nullptr;
    return &*entry;
}

// Empty when the printer has the paper, else the reason it does not.
std::optional<std::string> lacks(const PrinterEntry& printer, std::size_t paper) {
    if (paper >= print::kPaperSizes.size()) paper = 0;
    const print::PaperSize& size = print::kPaperSizes[paper];
    const auto chosen =
        winprint::choose_media_option(printer.media, size.width, size.height, printer.name, false);
    if (chosen) return std::nullopt;
    return chosen.error();
}

}  // namespace

bool printer_offers_paper(const PrintDialogState& state, std::size_t paper) {
    const PrinterEntry* printer = printer_with_papers(state);
    return !printer || !lacks(*printer, paper);
}

void keep_offered_paper(PrintDialogState& state) {
    // The label layout is made for its own paper: it stays, refused.
    if (state.paper == kLabelPaper || printer_offers_paper(state, state.paper)) return;
    for (std::size_t paper = 0; paper < print::kPaperSizes.size(); ++paper) {
        // Goes by the table's order, not the printer's: a printer listing A4 before Letter still
        // gets Letter.
        if (paper == kLabelPaper || !printer_offers_paper(state, paper)) continue;
        state.paper = paper;
        return;
    }
}

std::optional<std::string> missing_paper(const PrintDialogState& state) {
    const PrinterEntry* printer = printer_with_papers(state);
    if (!printer) return std::nullopt;
    return lacks(*printer, state.paper);
}

}  // namespace ts::ui
