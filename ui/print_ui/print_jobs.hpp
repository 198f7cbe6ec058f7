#pragma once
// What happens after the Print dialog's primary button: the print-ready PDF
// is made on a worker, then saved through a save dialog ("Save as PDF") or
// handed to the print system on a job thread; each frame polls both and
// shows their progress and outcome.
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "cos/object.hpp"
#include "engine/engine_error.hpp"
#include "js/script_channel.hpp"
#include "print/print_handoff.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/print_ui/print_dialog_state.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/widgets/notices.hpp"

namespace ts::ui {

struct FileTransfers;
class ShellContext;

struct PrintJobMessage {
    struct Progress {
        std::uint64_t done = 0;
        std::uint64_t total = 0;
    };
    struct Finished {
        std::expected<std::string, std::string> result;  // success text or error text
    };
    std::variant<Progress, Finished> value;
};

struct PrintJobOutcome {
    std::string printer;
    std::expected<std::string, std::string> result;
};

// One job on its way to a printer. The thread is joined when the job is
// dropped (it has ended by then) or, at exit, when the App goes.
struct PrintJob {
    std::optional<std::pair<std::uint64_t, std::uint64_t>> progress;
    js::ChannelReceiver<PrintJobMessage> receiver;
    std::string printer;
    std::jthread thread;  // declared last: joined before the rest goes
};

// The print-ready PDF being made for the dialog's choices.
struct PrintPreparation {
    std::string document_name;
    std::optional<std::string> printer;  // none: saved as a file
    PrintJobRequest request;
    js::ChannelReceiver<std::expected<cos::Bytes, engine::EngineError>> receiver;
    std::jthread thread;
};

// What a job thread runs; tests put their own print system in.
using PrintSubmit = std::function<std::expected<std::string, print::PrintError>(
    const cos::Bytes&, const PrintJobRequest&, const PrintProgress&)>;

struct PrintJobs {
    std::optional<PrintPreparation> preparing;
    std::vector<PrintJob> jobs;  // in the order they were started
    bool print_progress_active = false;
    PrintSubmit submit = print::submit_print_job;
};

// What the print flow reads and changes besides the documents.
struct PrintScope {
    EditScope edit;
    PrintDialogState& dialog;
    PrintJobs& jobs;
    FileTransfers& transfers;
    std::optional<ProgressNotice>& progress;
};

// The print flow's own records: the dialog's choices and the jobs it starts.
struct PrintRecords {
    PrintDialogState& dialog;
    PrintJobs& jobs;
};

PrintScope print_scope(const PrintRecords& records, const AreaScope& scope);

// Starts making the print-ready PDF; false (with the reason in the notice
// where there is one) when nothing started, so the dialog stays open.
bool start_printing(const PrintScope& scope);

// "{stem} (print).pdf": the name without its trailing ".pdf" and ".PDF".
std::string print_file_name(std::string_view document_name);

// Shows the save dialog for the bytes; false when it could not be shown.
bool save_print_ready_pdf_as(const PrintScope& scope, const std::string& document_name,
                             cos::SharedBytes bytes);
// Writes the file and says so in the notice; true when it was written.
bool save_print_ready_pdf(const cos::Bytes& bytes, NoticeState& notice, const std::string& path);

void spawn_print_job(const PrintScope& scope, std::string printer, cos::Bytes bytes,
                     PrintJobRequest request);

// True while the job runs; otherwise one outcome was appended.
bool poll_print_job(std::vector<PrintJobOutcome>& outcomes, PrintJob& job);

// Brings the progress display up to date for the oldest job.
void print_progress_text(PrintJobs& jobs, std::optional<ProgressNotice>& progress,
                         const std::shared_ptr<ShellContext>& shell);

// The frame's step: the finished preparation goes on, every job is polled
// and each outcome becomes a notice.
void poll_printing(const PrintScope& scope);

}  // namespace ts::ui
