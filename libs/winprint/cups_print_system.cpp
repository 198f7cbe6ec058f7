/*
 * Lists the CUPS printers, reads what papers and sides a printer offers, settles a print ticket
 * against the printer's option conflicts, and sends a file as one print job. Each public method
 * first asks cups_runtime() whether the library loaded and returns its text if not; only then may
 * cups(), and the helpers and deleters that use it, run. A printer travels as the text "name" or
 * "name/instance", which destination_name builds and named_destination takes apart again. The
 * methods keep nothing between calls: destination, printer information and options are fetched or
 * built anew and freed on return.
 */
#include "winprint/cups_print_system.hpp"

#include <cups/cups.h>
#include <cups/pwg.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <utility>

#include "winprint/cups_runtime.hpp"

namespace ts::winprint {

namespace {

// Put before every error text that print returns; the other methods return their texts without it.
constexpr const char* kCupsJobError = "CUPS print job error: ";

// Called only once a public function below found the library loaded.
const CupsRuntime& cups() { return **cups_runtime(); }

// The handle holds the single destination that cupsGetNamedDest allocates, hence the count of 1.
// An array from cupsGetDests2 must not go into it, since it has to be freed with its own count.
struct DestDeleter {
    void operator()(cups_dest_t* dest) const { cups().cupsFreeDests(1, dest); }
};
struct InfoDeleter {
    void operator()(cups_dinfo_t* info) const { cups().cupsFreeDestInfo(info); }
};
using DestHandle = std::unique_ptr<cups_dest_t, DestDeleter>;
using InfoHandle = std::unique_ptr<cups_dinfo_t, InfoDeleter>;

// Options built for one call and freed with it.
class CupsOptions {
  public:
    CupsOptions() = default;
    // A copy would hold the same array, and both destructors would free it.
    CupsOptions(const CupsOptions&) = delete;
    CupsOptions& operator=(const CupsOptions&) = delete;
    ~CupsOptions() { cups().cupsFreeOptions(count_, options_); }
    void add(const char* name, const std::string& value) {
        // cupsAddOption may move the array and returns the new count, so both fields are updated
        // together. A pointer taken from options() holds only until the next add.
        count_ = cups().cupsAddOption(name, value.c_str(), count_, &options_);
    }
    int count() const { return count_; }
    cups_option_t* options() const { return options_; }

  private:
    int count_ = 0;
    cups_option_t* options_ = nullptr;
};

// A saved instance of a printer is listed apart from the printer itself: name "office" with
// instance "draft" gives "office/draft", and without an instance just "office".
std::string destination_name(const cups_dest_t& dest) {
    std::string name = dest.name ? dest.name : "";
    if (dest.instance && *dest.instance) name += std::string("/") + dest.instance;
    return name;
}

// Reads the library's latest error at the moment of the call; later CUPS calls may replace it.
std::string last_cups_error() {
    const char* text = cups().cupsLastErrorString();
    return text ? text : "unknown error";
}

// Splits at the first slash: "office/draft" looks up "office" with instance "draft". Without a
// slash, find gives npos, so substr keeps the whole text as the name. An empty instance is passed
// as null, which asks CUPS for the printer without an instance.
std::expected<DestHandle, std::string> named_destination(const std::string& printer) {
    const std::size_t slash = printer.find('/');
    const std::string name = printer.substr(0, slash);
    const std::string instance = slash == std::string::npos ? "" : printer.substr(slash + 1);
    cups_dest_t* dest = cups().cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(),
                                                instance.empty() ? nullptr : instance.c_str());
    if (!dest) return std::unexpected("the printer is not available: " + printer);
    return DestHandle(dest);
}

// Shared by resolve and print, so that conflicts are checked on the same options the job is later
// sent with. Sides and media are added only when the ticket sets them; otherwise the choice stays
// with the printer.
void fill_ticket_options(CupsOptions& options, const PrintTicket& ticket) {
    options.add(CUPS_COPIES, std::to_string(ticket.copies));
    options.add("multiple-document-handling", ticket.collate
                                                  ? "separate-documents-collated-copies"
                                                  : "separate-documents-uncollated-copies");
    if (ticket.sides) options.add(CUPS_SIDES, *ticket.sides);
    options.add(CUPS_PRINT_COLOR_MODE, ticket.color_mode);
    options.add("print-scaling", ticket.scaling);
    if (ticket.media) options.add(CUPS_MEDIA, *ticket.media);
}

// Copies the value out, because the pointer from cupsGetOption belongs to the option array, which
// the caller frees soon after.
std::optional<std::string> option_value(int count, cups_option_t* options, const char* name) {
    const char* value = cups().cupsGetOption(name, count, options);
    if (!value) return std::nullopt;
    return std::string(value);
}

}  // namespace

std::expected<std::vector<PrintDestination>, std::string> CupsPrintSystem::destinations() {
    if (const auto loaded = cups_runtime(); !loaded) return std::unexpected(loaded.error());
    cups_dest_t* dests = nullptr;
    const int count = cups().cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    // No destinations is not in itself a failure: with a successful status an empty list is
    // returned. Only a status above IPP_STATUS_OK_EVENTS_COMPLETE, the last of the success codes
    // tested for here, makes it an error.
    if (count <= 0 && cups().cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        cups().cupsFreeDests(count, dests);
        return std::unexpected(last_cups_error());
    }
    std::vector<PrintDestination> out;
    for (int i = 0; i < count; ++i)
        out.push_back({destination_name(dests[i]), dests[i].is_default != 0});
    // The names were copied into out as strings, so the array can go before the return.
    cups().cupsFreeDests(count, dests);
    return out;
}

std::expected<PrinterCapabilities, std::string> CupsPrintSystem::capabilities(
    const std::string& printer) {
    if (const auto loaded = cups_runtime(); !loaded) return std::unexpected(loaded.error());
    auto dest = named_destination(printer);
    if (!dest) return std::unexpected(dest.error());
    // The printer's information is needed by each capability query below. Declared after dest, it
    // is also destroyed before it.
    InfoHandle info(cups().cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest->get()));
    if (!info) return std::unexpected("Cannot get print capabilities: " + last_cups_error());
    PrinterCapabilities capabilities;
    // Flags 0 ask for the default set of media. The same flags must be passed to
    // cupsGetDestMediaByIndex, or the indexes would refer to a different list.
    const int media_count =
        cups().cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, dest->get(), info.get(), 0);
    for (int i = 0; i < media_count; ++i) {
        cups_size_t size{};
        // An entry that cannot be read is left out and the rest are still reported, so the result
        // may be shorter than media_count.
        if (!cups().cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, dest->get(), info.get(), i, 0,
                                            &size))
            continue;
        MediaOption option;
        option.keyword = size.media;
        // CUPS sizes are hundredths of a millimetre.
        option.width = static_cast<std::uint32_t>(std::max(size.width, 0)) * 10;
        // Negative sizes become 0 before the cast, which would otherwise turn them into huge
        // unsigned numbers. The factor 10 gives thousandths of a millimetre: A4's length of 29700
        // becomes 297000.
        option.height = static_cast<std::uint32_t>(std::max(size.length, 0)) * 10;
        if (const char* shown =
                cups().cupsLocalizeDestMedia(CUPS_HTTP_DEFAULT, dest->get(), info.get(), 0, &size))
            option.display_name = shown;
        // True when CUPS's own table lookup accepts the name as a PWG media name.
        option.is_keyword = cups().pwgMediaForPWG(size.media) != nullptr;
        capabilities.media.push_back(std::move(option));
    }
    // A printer that does not state its sides leaves the list empty, which is not an error. Values
    // that are not strings come back as null and are skipped.
    if (ipp_attribute_t* sides =
            cups().cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest->get(), info.get(), CUPS_SIDES)) {
        for (int i = 0; i < cups().ippGetCount(sides); ++i)
            if (const char* side = cups().ippGetString(sides, i, nullptr))
                capabilities.sides.emplace_back(side);
    }
    return capabilities;
}

std::expected<PrintTicket, std::string> CupsPrintSystem::resolve(const std::string& printer,
                                                                 const PrintTicket& ticket) {
    if (const auto loaded = cups_runtime(); !loaded) return std::unexpected(loaded.error());
    auto dest = named_destination(printer);
    if (!dest) return std::unexpected(dest.error());
    InfoHandle info(cups().cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest->get()));
    if (!info) return std::unexpected("Cannot get print capabilities: " + last_cups_error());
    CupsOptions options;
    fill_ticket_options(options, ticket);
    // Starts as a copy, so whatever no resolution mentions, such as copies and collate, stays as
    // asked.
    PrintTicket resolved = ticket;
    // Offers each option in turn as the newly chosen one, against the full set from the original
    // ticket. The set itself is not changed by a resolution, so when several conflicts are
    // resolved, the value written last stands.
    for (int i = 0; i < options.count(); ++i) {
        int conflict_count = 0;
        int resolved_count = 0;
        cups_option_t* conflicts = nullptr;
        cups_option_t* resolution = nullptr;
        const cups_option_t& option = options.options()[i];
        const int found = cups().cupsCopyDestConflicts(
            CUPS_HTTP_DEFAULT, dest->get(), info.get(), options.count(), options.options(),
            option.name, option.value, &conflict_count, &conflicts, &resolved_count, &resolution);
        // 1 means that a conflict was found; 0 means none and -1 an error, and both leave the
        // ticket as it is. Only the four choices read here are taken from a resolution, and each
        // only if it is present in it.
        if (found == 1) {
            if (auto media = option_value(resolved_count, resolution, CUPS_MEDIA))
                resolved.media = std::move(media);
            if (auto scaling = option_value(resolved_count, resolution, "print-scaling"))
                resolved.scaling = std::move(*scaling);
            if (auto sides = option_value(resolved_count, resolution, CUPS_SIDES))
                resolved.sides = std::move(sides);
            if (auto color = option_value(resolved_count, resolution, CUPS_PRINT_COLOR_MODE))
                resolved.color_mode = std::move(*color);
        }
        // Both arrays are allocated for the caller on each pass, so they are freed inside the
        // loop. The values were copied out by option_value before that.
        cups().cupsFreeOptions(conflict_count, conflicts);
        cups().cupsFreeOptions(resolved_count, resolution);
    }
    return resolved;
}

std::expected<void, std::string> CupsPrintSystem::print(const std::string& printer,
                                                        const PrintTicket& ticket,
                                                        const std::string& job_name,
                                                        const std::filesystem::path& file) {
    if (const auto loaded = cups_runtime(); !loaded)
        return std::unexpected(std::string(kCupsJobError) + loaded.error());
    // Builds "CUPS print job error: <step>: <library text>", taking the library text when it is
    // called, not here.
    const auto failed = [](const char* step) {
        return std::unexpected(std::string(kCupsJobError) + step + ": " + last_cups_error());
    };
    auto dest = named_destination(printer);
    if (!dest) return std::unexpected(std::string(kCupsJobError) + dest.error());
    InfoHandle info(cups().cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest->get()));
    if (!info) return failed("Failed to start job");
    // Opened before the job is created, so an unreadable file leaves no empty job in the printer's
    // queue.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::unexpected(std::string(kCupsJobError) +
                               "Failed to send the document: the job file could not be read");
    CupsOptions options;
    fill_ticket_options(options, ticket);
    int job_id = 0;
    // From here on the job exists on the server under job_id, which the later steps use to cancel
    // it or find it again. IPP statuses up to IPP_STATUS_OK_EVENTS_COMPLETE count as success.
    if (cups().cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest->get(), info.get(), &job_id,
                                 job_name.c_str(), options.count(),
                                 options.options()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return failed("Failed to start job");
    // The closing 1 marks this as the job's last document, so the server need not wait for more.
    // HTTP_STATUS_CONTINUE means the server is ready for the data; on any other status the job,
    // still without a document, is cancelled.
    if (cups().cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest->get(), info.get(), job_id,
                                     job_name.c_str(), CUPS_FORMAT_PDF, 0, nullptr,
                                     1) != HTTP_STATUS_CONTINUE) {
        cups().cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest->get(), job_id);
        return failed("Failed to send the document");
    }
    char buffer[64 * 1024];
    // A short last read sets the end-of-file state but still delivers bytes, so the count read
    // decides, not the stream state. A file of 100000 bytes goes out as 65536 and then 34464; the
    // loop then ends because the stream is no longer good.
    while (in) {
        in.read(buffer, sizeof buffer);
        const std::streamsize n = in.gcount();
        if (n <= 0) break;
        if (cups().cupsWriteRequestData(CUPS_HTTP_DEFAULT, buffer, static_cast<std::size_t>(n)) !=
            HTTP_STATUS_CONTINUE) {
            // The request is still open on the shared default connection, so it is ended before
            // the cancel request is sent there.
            cups().cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest->get(), info.get());
            cups().cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest->get(), job_id);
            return failed("Failed to send the document");
        }
    }
    // The server's answer to the whole document arrives only here; successful writes alone do not
    // mean that it was accepted.
    if (cups().cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest->get(), info.get()) >
        IPP_STATUS_OK_EVENTS_COMPLETE)
        return failed("Failed to send the document");
    // Accepted: the job now waits its turn. Only a job the server has already
    // stopped is reported as failed; waiting for it to print would fail jobs
    // queued behind others.
    cups_job_t* jobs = nullptr;
    // Asks for the jobs of all users and in all states, because a cancelled or aborted job is no
    // longer among the active ones. If the query fails or does not list the job, stopped remains
    // false and the job counts as accepted.
    const int count =
        cups().cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, dest->get()->name, 0, CUPS_WHICHJOBS_ALL);
    bool stopped = false;
    for (int i = 0; i < count; ++i)
        if (jobs[i].id == job_id)
            stopped = jobs[i].state == IPP_JSTATE_CANCELED || jobs[i].state == IPP_JSTATE_ABORTED;
    cups().cupsFreeJobs(count, jobs);
    if (stopped) return failed("Print job failed, was canceled, or timed out");
    return {};
}

}  // namespace ts::winprint
