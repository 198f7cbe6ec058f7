/*
 * Runs one print job across two threads. run_print_job checks the sheets and the printer, makes
 * the temporary folder and starts a worker, then stays in a loop passing on progress reports. The
 * worker runs spool_print_job, which settles media and ticket, writes the job file and prints it.
 * The two share the SpoolProgressChannel and the result; the result is read only after the worker
 * has been joined, and the folder is removed after that.
 */
#include "winprint/print_job.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "base/log.hpp"
#include "base/thread_name.hpp"
#include "base/thread_refused.hpp"
#include "winprint/job_file_name.hpp"
#include "winprint/job_sheets.hpp"
#include "winprint/media_choice.hpp"
#include "winprint/print_ticket.hpp"

namespace ts::winprint {

namespace {

// Holds one (done, total) report at a time: the worker waits at each report
// until the caller has taken the one before, so none is lost or reordered.
class SpoolProgressChannel {
  public:
    void send(std::uint64_t done, std::uint64_t total) {
        std::unique_lock lock(mutex_);
        // Waits until the slot is empty, so the receiver must keep taking reports or the worker
        // stops here.
        changed_.wait(lock, [this] { return !report_; });
        report_ = std::pair{done, total};
        // Sender and receiver wait on the same condition variable for different things, so all
        // waiters are woken and test their own condition.
        changed_.notify_all();
    }
    void close() {
        std::lock_guard lock(mutex_);
        // Does not wait for the slot to empty; a report still in it is handed out by the next
        // receive(), and only the one after that returns none.
        closed_ = true;
        changed_.notify_all();
    }
    // The next report, or none once the worker has closed the channel.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> receive() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return report_ || closed_; });
        auto report = std::exchange(report_, std::nullopt);
        // Wakes a sender waiting for the slot to become empty.
        changed_.notify_all();
        return report;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> report_;
    bool closed_ = false;
};

// Most members are references to what run_print_job holds or was given, so the worker must end
// before that call does.
struct SpoolWork {
    PrintSystem& system;
    std::string printer;
    const PrintJobRequest& request;
    PrintReadyDocument& document;
    const cos::Bytes& bytes;
    std::filesystem::path job_file;
    double paper_width = 0;
    double paper_height = 0;
    SpoolProgressChannel& progress;
};

std::string system_error_text(int error) { return std::generic_category().message(error); }

std::expected<void, std::string> write_new_job_file(const std::filesystem::path& path,
                                                    const cos::Bytes& bytes) {
    const auto failed = [](const std::string& why) {
        return std::unexpected("the print job could not be written: " + why);
    };
    // O_EXCL makes the call fail if the path already exists instead of overwriting it, and mode
    // 0600 keeps the file to its owner.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return failed(system_error_text(errno));
    std::size_t written = 0;
    while (written < bytes.size()) {
        // write() may take only part of the data, so each round goes on from `written`. An
        // interrupted call has written nothing and is simply repeated.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // errno is saved first because close() may change it. A return of 0 sets no errno and
            // gets the fixed text.
            const int error = n < 0 ? errno : 0;
            ::close(fd);
            return failed(error ? system_error_text(error) : "failed to write whole buffer");
        }
        written += static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only on closing, so the result counts as part of the
    // write.
    if (::close(fd) != 0) return failed(system_error_text(errno));
    return {};
}

// Every check comes before the job file is written, and the file before print(), so a refused
// ticket or sheet leaves nothing in the folder or the queue. Each failure returns its text at
// once.
std::expected<void, std::string> spool_print_job(SpoolWork& work) {
    auto capabilities = work.system.capabilities(work.printer);
    if (!capabilities) return std::unexpected(capabilities.error());
    auto media = choose_media_option(capabilities->media, work.paper_width, work.paper_height,
                                     work.printer, work.request.fit_to_printer_paper);
    if (!media) return std::unexpected(media.error());
    // An empty choice, possible only with fit_to_printer_paper, is passed on as a ticket without a
    // media option.
    const PrintTicket ticket = build_ticket(
        work.request, *media ? std::optional<MediaOption>((*media)->option) : std::nullopt);
    auto resolved = work.system.resolve(work.printer, ticket);
    if (!resolved) return std::unexpected(resolved.error());
    if (auto checked = check_resolved_ticket(ticket, *resolved); !checked)
        return std::unexpected(checked.error());
    // For a job that fits to the printer's paper this is the first comparison of the sheets,
    // because run_print_job skips its early one.
    auto placements = place_sheets(work.document.sheets, work.paper_width, work.paper_height);
    if (!placements) return std::unexpected(placements.error());
    // Stays empty when no sheet needs a turn; the original bytes are then written unchanged.
    std::optional<cos::Bytes> turned;
    if (!placements->empty()) {
        auto written = write_job_pdf(work.document, *placements);
        if (!written) return std::unexpected(written.error());
        turned = std::move(*written);
    }
    if (auto file = write_new_job_file(work.job_file, turned ? *turned : work.bytes); !file)
        return std::unexpected(file.error());
    const std::uint64_t total = work.document.sheets.size();
    work.progress.send(0, total);
    const std::string job_name = work.job_file.filename().empty()
                                     ? work.job_file.string()
                                     : work.job_file.filename().string();
    if (auto sent = work.system.print(work.printer, *resolved, job_name, work.job_file); !sent)
        return std::unexpected(sent.error());
    // Sent only after print() has succeeded, so a refused job ends with (0, total) as its last
    // report.
    work.progress.send(total, total);
    return {};
}

}  // namespace

std::expected<std::filesystem::path, std::string> make_job_folder(
    const std::filesystem::path& parent) {
    // mkdtemp replaces the six X in place, so the pattern has to be a writable string; the folder
    // it makes is open to its owner only.
    std::string pattern = (parent / "dunmarl-print-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return std::unexpected("the print job could not be written: " + system_error_text(errno));
    return std::filesystem::path(pattern);
}

std::expected<std::string, std::string> run_print_job(PrintSystem& system, const cos::Bytes& pdf,
                                                      const PrintJobRequest& request,
                                                      const PrintProgress& progress) {
    auto document = read_print_ready_pdf(pdf);
    if (!document) return std::unexpected(document.error());
    // CUPS takes no orientation with the paper: the job's paper is the first
    // sheet's upright, and landscape sheets are turned onto it.
    const auto [first_width, first_height] = displayed_size(document->sheets.front());
    // A first sheet displayed as 792 × 612 gives 612 × 792 paper and is later turned to lie on it.
    const double paper_width = std::min(first_width, first_height);
    const double paper_height = std::max(first_width, first_height);
    // Finds mixed sizes before any printer is asked; the placements themselves are worked out
    // again in the worker.
    if (!request.fit_to_printer_paper)
        if (auto placed = place_sheets(document->sheets, paper_width, paper_height); !placed)
            return std::unexpected(placed.error());
    auto destinations = system.destinations();
    if (!destinations) return std::unexpected("Failed to enum printer device");
    std::optional<std::string> printer = request.printer;
    // A printer named in the request is kept; otherwise the first destination marked as default is
    // taken.
    if (!printer)
        for (const PrintDestination& destination : *destinations)
            if (destination.is_default) {
                printer = destination.name;
                break;
            }
    if (!printer) return std::unexpected("there is no default printer; choose a printer");
    if (std::ranges::none_of(*destinations, [&](const PrintDestination& destination) {
            return destination.name == *printer;
        }))
        return std::unexpected(fmt::format(
            "the printer is not available: {} (reopen Print to refresh the list)", *printer));
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error) return std::unexpected("the print job could not be written: " + error.message());
    // From here to remove_all there is no return: failures are stored in `result` so that the
    // folder is removed on those paths too.
    auto folder = make_job_folder(temporary);
    if (!folder) return std::unexpected(folder.error());

    // The channel, `work` and `result` are declared outside the try block because the worker uses
    // them until the jthread is joined at the block's end.
    SpoolProgressChannel channel;
    SpoolWork work{system,      *printer,     request,
                   *document,   pdf,          *folder / job_file_name(request.document_name),
                   paper_width, paper_height, channel};
    // This text remains if spool_print_job throws, since the worker swallows the exception; one
    // leaving the thread function would end the whole process.
    std::expected<void, std::string> result =
        std::unexpected(std::string("the print job stopped unexpectedly; check the printer's "
                                    "queue before printing again"));
    try {
        std::jthread worker([&work, &channel, &result] {
            base::set_thread_name("tessolan-spool");
            try {
                result = spool_print_job(work);
            } catch (...) {
            }
            // Stands after the inner try so that it runs on a throw as well; without it the
            // receive loop would wait forever.
            channel.close();
        });
        // A listener that fails stops hearing reports; the job goes on.
        bool listening = static_cast<bool>(progress);
        while (const auto report = channel.receive()) {
            // Reports are still taken when nobody listens. Leaving the loop early could block the
            // worker in send() and then the join behind it.
            if (!listening) continue;
            try {
                progress(report->first, report->second);
            } catch (...) {
                // Catching here also keeps a std::system_error thrown by the listener from the
                // outer handler, which would report the job as not started.
                listening = false;
            }
        }
    } catch (const std::system_error& failure) {
        // Reached when the thread could not be created, so no worker is touching `result`.
        base::logf(base::LogLevel::warn, "tessolan::threads", "print spooler not started: {}",
                   failure.what());
        result = std::unexpected("the print job could not be started: " +
                                 base::thread_refused_text(failure));
    }
    // The worker has been joined by now, so print() has returned and must no longer need the file.
    // The error_code overload does not throw for a failed removal, and the job's result stays as
    // it was.
    std::filesystem::remove_all(*folder, error);
    if (!result) return std::unexpected(result.error());
    return fmt::format("spooled {} sheet(s)", document->sheets.size());
}

}  // namespace ts::winprint
