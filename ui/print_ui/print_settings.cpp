/*
 * Turns the Print dialog's record into layout settings and a job request, and prepares that record
 * when the dialog opens. open_print_dialog copies what it needs from the active tab and starts a
 * printer search on a worker thread. The list comes back through a channel that
 * poll_printer_search empties, so the worker itself never touches the record. The two conversion
 * functions only read the record and can be called again after any change.
 */
#include "ui/print_ui/print_settings.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "base/log.hpp"
#include "print/paper.hpp"
#include "renderpool/worker_thread.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/requests/requests.hpp"

namespace ts::ui {

namespace {

std::string translated_print_error(const print::PrintError& error) {
    return print::print_error_message(
        error, [](std::string_view english) { return std::string(tr(english)); });
}

// Pages are counted from 0 in the record and from 1 in the errors. The odd or even subset and the
// reversal are handed on in each mode, not just for ranges.
std::expected<print::PageList, print::PrintError> dialog_page_list(
    const PrintDialogState& state, std::uint64_t page_count,
    const std::vector<std::string>& labels) {
    switch (state.pages) {
        case PagesToPrint::All:
            return print::parse_print_page_range(std::nullopt, page_count, labels, state.subset,
                                                 state.reverse);
        case PagesToPrint::Range:
            return print::parse_print_page_range(state.range_text, page_count, labels, state.subset,
                                                 state.reverse);
        case PagesToPrint::CurrentPage:
            // The record may name a page the document does not have: current_page 7 with 5 pages
            // is reported as page 8 of 5.
            if (state.current_page >= page_count)
                return std::unexpected(
                    print::PrintError{print::PageOutOfRange{state.current_page + 1, page_count}});
            return print::apply_page_subset({state.current_page}, state.subset, state.reverse);
        case PagesToPrint::SelectedPages:
            for (const std::uint64_t page : state.selected_pages) {
                if (page < page_count) continue;
                // The largest value stays as it is, because adding 1 would wrap and report page 0.
                const std::uint64_t n =
                    page == std::numeric_limits<std::uint64_t>::max() ? page : page + 1;
                return std::unexpected(print::PrintError{print::PageOutOfRange{n, page_count}});
            }
            return print::apply_page_subset(state.selected_pages, state.subset, state.reverse);
    }
    // Reached only when the mode holds a value outside the cases above.
    return std::unexpected(print::PrintError{print::NoPages{}});
}

print::SheetLayout dialog_layout(const PrintDialogState& state) {
    switch (state.sizing) {
        case SizingMode::Size:
            return print::Single{state.scaling, state.custom_scale};
        case SizingMode::Poster:
            return print::Poster{state.tile_scale, state.overlap, state.cut_marks};
        case SizingMode::Multiple: {
            // A count of 0 gives a 1 × 1 grid, and the capacity below is raised to 1 to match it.
            const auto [columns, rows] = multiple_grid(state.pages_per_sheet);
            return print::Multiple{columns,
                                   rows,
                                   std::max<std::uint64_t>(state.pages_per_sheet, 1),
                                   state.page_order,
                                   state.page_border,
                                   state.auto_rotate};
        }
        case SizingMode::Booklet:
            return print::Booklet{state.booklet_subset, state.binding};
        case SizingMode::Label:
            return print::Labels{state.upside_down};
    }
    return print::Single{};
}

}  // namespace

// Changes only the text shown. The record and the job request keep the raw name, which is what has
// to be compared with kBrowserPrinter.
std::string printer_display_name(std::string_view name) {
    if (name == kBrowserPrinter) return std::string(tr("Browser's print dialog"));
    return std::string(name);
}

// The listed counts have fixed grids. For 2 and 6 they differ from the formula below, which would
// give 2 × 1 and 3 × 2, wide instead of tall.
std::pair<std::uint64_t, std::uint64_t> multiple_grid(std::uint64_t n) {
    switch (n) {
        case 2:
            return {1, 2};
        case 4:
            return {2, 2};
        case 6:
            return {2, 3};
        case 9:
            return {3, 3};
        case 16:
            return {4, 4};
        default:
            break;
    }
    // Takes the smallest column count whose square holds n, then as many rows as are needed,
    // rounded up. For 7 that is 3 columns and (7 + 2) / 3 = 3 rows, with two cells left over; for
    // 5 it is 3 columns and 2 rows.
    const auto columns = std::max<std::uint64_t>(
        1, static_cast<std::uint64_t>(std::ceil(std::sqrt(static_cast<double>(n)))));
    const std::uint64_t rows = std::max<std::uint64_t>(1, (n + columns - 1) / columns);
    return {columns, rows};
}

std::expected<print::PrintJobSettings, std::string> print_settings_from_dialog(
    const PrintDialogState& state, std::uint64_t page_count,
    const std::vector<std::string>& page_labels) {
    // Tested before the pages are read, so this refusal wins over a page range error when both
    // apply.
    if (state.sizing == SizingMode::Multiple && state.page_order == print::PageOrder::CutAndStack &&
        state.two_sided != TwoSided::Off)
        return std::unexpected(std::string(kCutAndStackRefusal));
    std::expected<print::PageList, print::PrintError> pages =
        dialog_page_list(state, page_count, page_labels);
    if (!pages) return std::unexpected(translated_print_error(pages.error()));
    print::PrintJobSettings settings;
    settings.pages = std::move(*pages);
    settings.layout = dialog_layout(state);
    // A paper index past the end of the table falls back to the last paper instead of reading
    // outside it.
    const print::PaperSize& paper =
        print::kPaperSizes[std::min<std::uint64_t>(state.paper, print::kPaperSizes.size() - 1)];
    settings.paper_width = paper.width;
    settings.paper_height = paper.height;
    // Left unset, as_image means that pages are not printed as pictures, and the resolution then
    // has no effect. Grayscale also reaches the job request separately as monochrome.
    if (state.print_as_image)
        settings.as_image = print::ImagePrint{state.resolution, state.grayscale};
    settings.label_areas = state.label_areas.areas;
    settings.orientation = state.orientation;
    settings.comments_and_forms = state.comments_and_forms;
    return settings;
}

PrintJobRequest print_job_request_from_dialog(const PrintDialogState& state,
                                              const std::string& document_name) {
    PrintJobRequest request;
    request.document_name = document_name;
    // Driver choices belong to the printer whose settings were loaded. After a switch to another
    // printer they are left out until the loaded settings carry that printer's name.
    if (state.printer && state.driver_settings && state.driver_settings->printer == *state.printer)
        for (const auto& [key, option] : state.driver_choices)
            request.options.emplace_back(key, option);
    // The dialog's paper is appended after the driver's choices, and only when the paper has a
    // media name.
    if (const auto media = print::paper_media_name(state.paper))
        request.options.emplace_back("media", std::string(*media));
    request.printer = state.printer;
    request.copies = state.copies == 0 ? 1 : state.copies;
    request.collate = state.collate;
    request.fit_to_printer_paper = false;
    request.monochrome = state.grayscale;
    // The enumerator's number itself is sent, so renumbering TwoSided would change the meaning of
    // the request.
    request.duplex = static_cast<std::uint8_t>(state.two_sided);
    return request;
}

// Two passes over the list: with A as the failed default and B and C usable, the first finds
// nothing and the second returns B. If every printer has failed the answer is none, even though
// the list is not empty.
std::optional<std::string> chosen_printer(const std::vector<PrinterEntry>& printers,
                                          const std::set<std::string>& failed) {
    const auto usable = [&](const PrinterEntry& entry) { return !failed.contains(entry.name); };
    const auto by_default = std::ranges::find_if(
        printers, [&](const PrinterEntry& entry) { return entry.is_default && usable(entry); });
    if (by_default != printers.end()) return by_default->name;
    const auto first = std::ranges::find_if(printers, usable);
    if (first != printers.end()) return first->name;
    return std::nullopt;
}

void start_printer_search(PrintDialogState& state) {
    auto [sender, receiver] = js::make_channel<std::vector<PrinterEntry>>();
    // Shared between this function and the worker's lambda. When the last holder lets go, the
    // sender is destroyed.
    auto held = std::make_shared<js::ChannelSender<std::vector<PrinterEntry>>>(std::move(sender));
    // On the program's worker threads: a print server that stopped answering
    // holds the program's end only so long (renderpool::join_worker_threads).
    auto started = renderpool::start_worker_thread(
        "tessolan-prlist", [provider = state.printer_list_provider, held]() mutable {
            try {
                held->send(provider());
            } catch (...) {
                // The search ends without a list; the dialog keeps the one it has.
            }
            // Gives up the worker's hold as soon as the search is over, whether or not a list was
            // sent, so the waiting side need not depend on when the lambda is destroyed.
            held.reset();
        });
    if (!started)
        base::logf(base::LogLevel::warn, "tessolan::print", "printer search not started: {}",
                   started.error());
    // Stored even when the thread did not start. The next polls then find a search that ended
    // without a list and clear the searching flag in the usual way.
    state.printer_search = std::make_shared<PrinterSearch>(PrinterSearch{std::move(receiver)});
}

bool poll_printer_search(PrintDialogState& state) {
    if (!state.printer_search) return false;
    std::optional<std::vector<PrinterEntry>> found;
    // The deadline is the present moment, so the call takes what is there without waiting for the
    // printers.
    const js::ReceiveStatus status =
        state.printer_search->receiver.receive(std::chrono::steady_clock::now(), found);
    // Only a timeout means that the search still runs; any other status ends it, with or without a
    // list.
    if (status == js::ReceiveStatus::TimedOut) return true;
    // Dropping the search makes later polls return at once and lets the next opening start a new
    // one.
    state.printer_search.reset();
    // A search without a result keeps the earlier list, while an empty list that did arrive
    // replaces it.
    if (found) state.printers = std::move(*found);
    base::logf(base::LogLevel::debug, "tessolan::print", "printer search over: {} printer(s)",
               state.printers.size());
    if (!state.printer_chosen)
        state.printer = chosen_printer(state.printers, state.failed_printers);
    state.searching_printers = false;
    return false;
}

void open_print_dialog(PrintDialogState& state, const Documents& documents, Requests& requests,
                       std::uint8_t units) {
    const DocumentTab* tab = active_document_tab(documents);
    if (!tab) return;
    if (state.printer_list_provider) {
        // A search left running from an earlier opening is used again, so reopening the dialog
        // does not pile up worker threads.
        if (!state.printer_search) start_printer_search(state);
        state.searching_printers = true;
    } else {
        state.printers.clear();
        state.searching_printers = false;
    }
    // Picks from the list of the last search for now, so a printer can be shown while the new
    // search runs. The poll picks again when that search ends.
    state.printer = chosen_printer(state.printers, state.failed_printers);
    state.current_page = tab->view.current_page;
    state.selected_pages.assign(tab->selected_pages.begin(), tab->selected_pages.end());
    // A selection in the tab switches the mode to the selected pages. Without one, that mode left
    // from an earlier opening would have nothing to print and becomes All; the other modes are
    // kept.
    if (!state.selected_pages.empty())
        state.pages = PagesToPrint::SelectedPages;
    else if (state.pages == PagesToPrint::SelectedPages)
        state.pages = PagesToPrint::All;
    state.size_unit = units;
    state.preview_sheet = 0;
    // The label areas and page labels belong to the document shown before, so they must not carry
    // over to this tab.
    state.label_areas = {};
    state.page_labels.reset();
    // Cleared so that the poll may replace the printer picked above. Once the user has chosen one,
    // the flag protects that choice.
    state.printer_chosen = false;
    requests.dialog = DialogKind{Dialog::Print, 0};
}

}  // namespace ts::ui
