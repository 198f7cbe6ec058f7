/*
 * Turns a job's choices into the ticket sent to the printer, and compares that ticket with the one
 * the printer resolved. Only paper and scaling are compared, so a change to copies, collation,
 * sides or colour passes.
 */
#include "winprint/print_ticket.hpp"

#include <algorithm>

namespace ts::winprint {

PrintTicket build_ticket(const PrintJobRequest& request, const std::optional<MediaOption>& media) {
    PrintTicket ticket;
    ticket.copies = std::clamp<std::uint32_t>(request.copies, 1, 999);
    ticket.collate = request.collate;
    switch (request.duplex) {
        case 0:
            ticket.sides = "one-sided";
            break;
        case 1:
            ticket.sides = "two-sided-long-edge";
            break;
        case 2:
            ticket.sides = "two-sided-short-edge";
            break;
        // Sides stay unset for 3 and for any higher value, which leaves them to the printer.
        default:
            break;
    }
    ticket.color_mode = request.monochrome ? "monochrome" : "color";
    ticket.scaling = "none";
    if (media) ticket.media = media->keyword;
    return ticket;
}

std::expected<void, std::string> check_resolved_ticket(const PrintTicket& sent,
                                                       const PrintTicket& resolved) {
    // Two unset papers are equal, but a paper that appears where none was sent counts as a change.
    if (resolved.media != sent.media)
        return std::unexpected(
            "the printer's driver changed the paper size; nothing was sent (choose a paper size "
            "it has)");
    if (resolved.scaling != sent.scaling)
        return std::unexpected("the printer's driver would scale the sheets; nothing was sent");
    return {};
}

}  // namespace ts::winprint
