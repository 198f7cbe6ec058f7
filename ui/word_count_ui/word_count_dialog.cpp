/*
 * Counts the words of the active document on a worker thread and shows the totals, driven by the
 * dialog being drawn each frame. A frame builds a key from the page, session, edit count and
 * options; a changed key cancels the running worker and drops the answer. The frame then polls the
 * worker, and starts a new one only when there is neither a worker nor an answer. Dialog and
 * worker share a progress counter and a cancel flag, and the answer comes back through a channel.
 * The request has one worker slot, so a new count waits until the cancelled one has ended.
 */
#include "ui/word_count_ui/word_count_dialog.hpp"

#include <imgui.h>

#include <chrono>
#include <string>
#include <system_error>

#include "base/log.hpp"
#include "base/thread_name.hpp"
#include "base/thread_refused.hpp"
#include "engine/permission_queries.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/dialogs/shared_footer.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/requests/requests.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/spinner.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

constexpr Color32 kErrorRed{209, 59, 59, 255};
const FontId kText{13.0f};

// Only raises the flag and returns at once. The worker stays in its slot until poll_worker finds
// that it has ended, so the interface does not wait for it here.
void cancel_running(WordCountRequest& request) {
    if (request.worker) request.worker->cancel->store(true);
}

// At most one message, without waiting; the worker is forgotten (and its
// thread, which has nothing left to do, joined) once it has answered.
void poll_worker(WordCountRequest& request, const WordCountKey& key) {
    if (!request.worker) return;
    RunningWordCount& worker = *request.worker;
    std::optional<WordCountAnswer> answer;
    // A deadline of now makes this a plain look into the channel, so a count still running costs
    // the frame nothing.
    const js::ReceiveStatus status =
        worker.receiver.receive(std::chrono::steady_clock::now(), answer);
    if (status == js::ReceiveStatus::TimedOut) return;
    // The worker ended without sending. This becomes an ordinary error answer, translated now, so
    // the stored text keeps the language of this moment.
    if (status == js::ReceiveStatus::Closed)
        answer = std::unexpected(std::string(tr(kWordCountStopped)));
    // The key alone is not enough: ticking a box and unticking it before the worker ends brings
    // back the same key, but that worker was cancelled and its answer must not be shown.
    if (worker.key == key && !worker.cancel->load()) request.result = std::move(answer);
    // Joins the thread through the destructor of its jthread. It comes last because `worker`
    // refers into the object destroyed here.
    request.worker.reset();
}

// Expects an empty worker slot, which the caller checks; filling an occupied one would join the
// old thread on the interface thread.
void start_worker(WordCountRequest& request, const DocumentTab& tab, const engine::Session& session,
                  const WordCountKey& key, ShellContext& context) {
    auto [sender, receiver] = js::make_channel<WordCountAnswer>();
    auto worker = std::make_unique<RunningWordCount>(key, std::move(receiver));
    WordCountJob job(std::move(sender));
    job.document = session.render_source;
    job.options = session.render_options;
    job.page_count = tab.pages.size();
    // Page numbers count from zero: a set page gives a list of one, otherwise a document of three
    // pages gives 0, 1, 2.
    if (key.page) {
        job.pages = {*key.page};
    } else {
        for (std::uint64_t page = 0; page < job.page_count; ++page) job.pages.push_back(page);
    }
    // The same counter and flag the dialog holds, so it can read the progress and cancel while the
    // job runs.
    job.progress = worker->progress;
    job.cancel = worker->cancel;
    // A weak reference, so a running job does not keep the context alive.
    job.repaint = repaint_from_worker(context.weak_from_this());
    job.exclude_tables = key.exclude_tables;
    job.exclude_code = key.exclude_code;
    job.exclude_images = key.exclude_images;
    try {
        // The body is copied into the thread, so replacing request.body later leaves a running
        // count alone. The lambda is mutable so that the job can be moved on into the body.
        worker->thread = std::jthread([body = request.body, job = std::move(job)]() mutable {
            base::set_thread_name("tessolan-word-count");
            body(std::move(job));
        });
    } catch (const std::system_error& error) {
        base::logf(base::LogLevel::warn, "tessolan::threads", "word count not started: {}",
                   error.what());
        // Stored as the answer, the refusal also stops the dialog from trying again on every
        // frame; the next attempt waits for a new key.
        request.result = std::unexpected(base::thread_refused_text(error));
        return;
    }
    // Handed over only after the thread has started, so a filled slot has a thread behind it.
    request.worker = std::move(worker);
}

void result_area(const WordCountRequest& request, const ThemePalette& palette) {
    if (!request.result) {
        spinner();
        ImGui::SameLine();
        const std::uint64_t read = request.worker ? request.worker->progress->load() : 0;
        card_label(
            fill_placeholders(tr("Counting words… {n} pages read"), {{"n", std::to_string(read)}}),
            kText, palette.text_primary);
        return;
    }
    // Two layers: the optional says whether there is an answer, the expected inside it whether
    // that answer is an error or totals.
    if (!*request.result) {
        card_text(request.result->error(), kText, kErrorRed);
        return;
    }
    const WordCountResult& totals = **request.result;
    // EndTable may be called only when BeginTable returned true.
    if (ImGui::BeginTable("word-count-totals", 2, ImGuiTableFlags_SizingFixedFit)) {
        word_count_totals_grid(totals);
        ImGui::EndTable();
    }
    if (totals.empty_pages != 0) {
        card_text(tr("Some pages contain no countable text. Scanned images need OCR first."), kText,
                  palette.text_secondary);
    }
    if (totals.unclassified) {
        card_text(tr("Some content could not be classified safely and was kept in the count."),
                  kText, palette.text_secondary);
    }
}

}  // namespace

// Clearing the key makes the next drawing see a change even with the same options, so reopening
// the dialog counts afresh. The worker keeps its slot until a later poll or the end of the
// request.
void forget_word_count(WordCountRequest& request) {
    cancel_running(request);
    request.last_key.reset();
    request.result.reset();
}

void word_count_totals_grid(const WordCountResult& result) {
    // The labels are keys for tr, looked up as each row is drawn.
    const std::pair<std::string_view, std::uint64_t> rows[] = {
        {"Words", result.words},
        {"Characters", result.characters},
        {"Characters without spaces", result.characters_without_spaces},
        {"Pages counted", result.pages.size()},
    };
    for (const auto& [label, value] : rows) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(imgui_text(tr(label)).c_str());
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(std::to_string(value).c_str());
    }
}

namespace {

// The body, drawn every frame the dialog is open.
void word_count_dialog(WordCount& word_count, const AreaScope& scope, DialogFrame& frame,
                       ShellContext& context) {
    const ThemePalette palette = theme_palette(context.imgui());
    WordCountRequest& request = word_count.request;
    WordCountOptions& options = word_count.options;
    card_text(tr("Word count"), semibold_font(18.0f), palette.text_primary);
    vertical_gap(8.0f);
    // Looked up anew each frame, since the active document can change while the dialog is open;
    // either pointer may be null.
    const DocumentTab* tab = active_document_tab(scope.documents);
    const engine::Session* session =
        tab ? engine::find_session(scope.documents.engine, tab->document_id) : nullptr;
    if (session == nullptr) {
        frame.close_requested = true;
    } else if (const auto allowed = engine::check_copy_permission(*session); !allowed) {
        // Safe to repeat every frame; it also drops an answer left from a document that did allow
        // copying.
        forget_word_count(request);
        card_text(allowed.error().message(), kText, palette.text_primary);
    } else {
        add_themed_checkbox(tr("Current page only"), options.current_page_only);
        ImGui::Separator();
        add_themed_checkbox(tr("Exclude tagged tables"), options.exclude_tables);
        add_themed_checkbox(tr("Exclude tagged code blocks"), options.exclude_code);
        add_themed_checkbox(tr("Exclude image/OCR text"), options.exclude_images);
        card_text(tr("Exclusions use PDF tags. Untagged tables and code remain included. Image "
                     "exclusion also removes invisible text."),
                  kText, palette.text_secondary);
        // Without "Current page only" the page stays empty, so turning pages leaves a whole count
        // alone. The edit count makes any edit ask for a new one.
        const WordCountKey key{
            options.current_page_only ? std::optional(tab->view.current_page) : std::nullopt,
            session->id,
            session->edit_count,
            options.exclude_tables,
            options.exclude_code,
            options.exclude_images};
        // Comes before the poll, so an old worker is already cancelled when its answer is looked
        // at. On the first frame the last key is empty and therefore differs.
        if (request.last_key != key) {
            cancel_running(request);
            request.result.reset();
            request.last_key = key;
        }
        poll_worker(request, key);
        // Follows the poll, so the frame that lets go of an old worker can start the next one.
        if (!request.worker && !request.result) start_worker(request, *tab, *session, key, context);
        ImGui::Separator();
        result_area(request, palette);
    }
    vertical_gap(16.0f);
    close_footer(frame);
}

constexpr DialogEntry<WordCount> kWordCountDialogs[] = {
    {.kind = Dialog::WordCount, .draw = word_count_dialog},
};

// Only asks for the dialog; the count starts when the dialog is first drawn.
bool open_word_count(WordCount&, const AreaScope& scope, const TargetPages&) {
    scope.requests.dialog = DialogKind{Dialog::WordCount, 0};
    return true;
}

constexpr AreaCommand<WordCount> kWordCountCommands[] = {
    {"file.word_count", open_word_count},
};

}  // namespace

// The span looks into a constant array of static storage, so it stays valid as long as the program
// runs.
std::span<const DialogEntry<WordCount>> word_count_dialogs() { return kWordCountDialogs; }

std::span<const AreaCommand<WordCount>> word_count_commands() { return kWordCountCommands; }

}  // namespace ts::ui
