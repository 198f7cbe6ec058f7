/*
 * Runs single action steps on an open document and provides the names, the parsing and the
 * ready-made presets that describe them. run_action_step sends recognition, size reduction and
 * field detection to their own jobs, refuses scripts, and turns the remaining kinds into one
 * document edit. Steps append their results to the caller's log. A step can close the document and
 * open it again under a new id, so callers must read the outcome before running the next step.
 */
#include "engine/action_steps.hpp"

#include <fmt/format.h>

#include <array>

#include "engine/document_edit.hpp"
#include "engine/edit_history.hpp"
#include "engine/field_detection_job.hpp"
#include "engine/ocr_job.hpp"
#include "engine/open_session.hpp"
#include "engine/optimize_job.hpp"
#include "engine/removal_log.hpp"
#include "engine/save_session.hpp"

namespace ts::engine {
namespace {

using StepKind = ActionStepKind;

// Sets the order of all_action_steps, which need not be the numeric order of the kinds. A new kind
// must be added here by hand, and the array size raised with it, or it is not offered.
constexpr std::array<StepKind, 12> kPickerOrder = {
    StepKind::RecognizeText, StepKind::ReduceFileSize,   StepKind::RemoveHiddenInformation,
    StepKind::Sanitize,      StepKind::FlattenComments,  StepKind::FlattenFields,
    StepKind::AddWatermark,  StepKind::AddHeader,        StepKind::AddFooter,
    StepKind::SetTitle,      StepKind::DetectFormFields, StepKind::RunJavascript,
};

// Page indices from 0, counted from the session's current structure; an unknown id gives an empty
// list.
std::vector<std::uint64_t> all_pages(Engine& engine, DocumentId id) {
    const Session* session = find_session(engine, id);
    std::vector<std::uint64_t> pages;
    const std::size_t count = session ? session->structure.inspected.pages.size() : 0;
    for (std::uint64_t i = 0; i < count; ++i) pages.push_back(i);
    return pages;
}

// Of the fields set here only the colour differs from the defaults of WatermarkSettings. Repeating
// the others keeps this step's look fixed if those defaults change.
edit::WatermarkSettings text_watermark(const std::string& text) {
    edit::WatermarkSettings settings;
    settings.text = text;
    settings.font_size = 0;
    settings.opacity = 0.5;
    settings.rotation = 45;
    settings.color = {0.6, 0.6, 0.6};
    settings.scale = 0.5;
    settings.behind = false;
    return settings;
}

edit::HeaderFooterSettings centred_text(const std::string& text, bool header) {
    edit::HeaderFooterSettings settings;
    // Slot 1 takes the text of a header and slot 4 that of a footer; the other slots keep their
    // defaults.
    settings.texts[header ? 1 : 4] = text;
    settings.font_size = 8;
    settings.color = {0, 0, 0};
    settings.top_margin = 36;
    settings.bottom_margin = 36;
    settings.left_margin = 72;
    settings.right_margin = 72;
    settings.start_page_number = 1;
    settings.underline = false;
    return settings;
}

// The label the log shows for a step that is one document edit.
std::string_view edit_label(StepKind kind) {
    switch (kind) {
        case StepKind::RemoveHiddenInformation:
            return "Remove hidden information";
        case StepKind::Sanitize:
            return "Sanitize document";
        case StepKind::FlattenComments:
            return "Flatten comments";
        case StepKind::FlattenFields:
            return "Flatten form fields";
        case StepKind::AddWatermark:
            return "Add watermark";
        case StepKind::AddFooter:
            return "Add footer";
        case StepKind::AddHeader:
            return "Add header";
        // Serves SetTitle, but a newly added edit kind without its own case would land here too
        // and be logged as a title change.
        default:
            return "Set document title";
    }
}

// The document edit of a step that is one; set_title for the others, which
// never get here.
DocumentEdit step_edit(const ActionStep& step, const Pages& pages) {
    switch (step.kind) {
        case StepKind::RemoveHiddenInformation:
            return edits::RemoveHiddenInformation{
                {std::begin(redact::kAllHiddenInfoKinds), std::end(redact::kAllHiddenInfoKinds)}};
        case StepKind::Sanitize:
            return edits::SanitizeDocument{};
        case StepKind::FlattenComments:
            // The first flag flattens comments, the second form fields; each step sets just one,
            // so the two can run separately.
            return edits::Flatten{true, false};
        case StepKind::FlattenFields:
            return edits::Flatten{false, true};
        case StepKind::AddWatermark:
            return edits::AddWatermark{pages, text_watermark(step.text), std::nullopt, false};
        case StepKind::AddFooter:
            return edits::AddHeaderFooter{pages, centred_text(step.text, false), false};
        case StepKind::AddHeader:
            return edits::AddHeaderFooter{pages, centred_text(step.text, true), false};
        default:
            return edits::SetInfo{"Title", step.text};
    }
}

std::unexpected<EngineError> message(std::string text) {
    return std::unexpected(EngineError::with_text(EngineError::Kind::Message, std::move(text)));
}

std::expected<ActionOutcome, EngineError> recognize_text(Engine& engine, DocumentId id,
                                                         std::vector<std::string>& log) {
    auto pages = start_recognition(engine, id, {}, OcrOptions{"en", 300, true});
    // start_recognition reports its error as plain text, so it is wrapped in an EngineError here.
    if (!pages) return message(std::move(pages.error()));
    std::uint64_t words = 0;
    for (const PageOcrResult& page : *pages) words += page.words.size();
    log.push_back(fmt::format("Recognize text: {} words", words));
    return ActionOutcome{};
}

// Unlike the edit steps, this one yields a whole new file that is opened as a new session; once it
// succeeds the old id is closed and new_id takes its place.
std::expected<ActionOutcome, EngineError> reduce_size(Engine& engine, DocumentId id,
                                                      std::vector<std::string>& log) {
    // The default settings are the Compress tool's "Reduce file size" options.
    auto optimized = reduce_file_size(engine, id, optimize::OptimizeSettings{}, {});
    if (!optimized) return std::unexpected(optimized.error());
    const Session* session = find_session(engine, id);
    // Logged before the reopening, because that closes the session whose size is read here. The
    // line therefore stays in the log even if reopening fails.
    log.push_back(fmt::format("Reduce file size: {} → {} bytes", session->file_bytes->size(),
                              optimized->bytes->size()));
    auto reopened = replace_with_reopened(engine, id, optimized->bytes);
    if (!reopened) return std::unexpected(reopened.error());
    ActionOutcome outcome;
    outcome.replaced = true;
    outcome.new_id = *reopened;
    return outcome;
}

std::expected<ActionOutcome, EngineError> detect_fields(Engine& engine, DocumentId id,
                                                        std::vector<std::string>& log) {
    auto added = run_page_job(engine, id, {});
    if (!added) return std::unexpected(added.error());
    log.push_back(fmt::format("Detect form fields: {}", added->size()));
    return ActionOutcome{};
}

}  // namespace

std::string_view action_step_name(ActionStepKind kind) {
    // The names are indexed by the numeric value of the kind, so kActionStepNames must keep the
    // order of the enum; parse_action_step relies on the same order when it casts back.
    return kActionStepNames[static_cast<std::size_t>(kind)];
}

// RunJavascript counts as taking text although run_action_step refuses it, so parsing such a step
// keeps its script.
bool action_step_takes_text(ActionStepKind kind) {
    return kind == StepKind::AddWatermark || kind == StepKind::AddFooter ||
           kind == StepKind::AddHeader || kind == StepKind::SetTitle ||
           kind == StepKind::RunJavascript;
}

std::vector<ActionStep> all_action_steps() {
    std::vector<ActionStep> steps;
    for (StepKind kind : kPickerOrder) steps.push_back({kind, {}});
    return steps;
}

std::optional<ActionStep> parse_action_step(std::string_view name, std::string_view text) {
    for (std::size_t i = 0; i < kActionStepNames.size(); ++i) {
        if (kActionStepNames[i] != name) continue;
        const auto kind = static_cast<StepKind>(i);
        // Text given for a kind that takes none is dropped, not refused. The name must match
        // exactly, including case.
        return ActionStep{kind, action_step_takes_text(kind) ? std::string(text) : std::string()};
    }
    return std::nullopt;
}

// Text is set just for the footer and watermark steps, the kinds used here that
// action_step_takes_text accepts.
std::vector<ActionPreset> action_presets() {
    return {
        {"Prepare for Distribution",
         "Remove hidden information and flatten comments and form fields, so recipients see only "
         "the pages.",
         // Flattened first: removing hidden information takes out every
         // comment and field, which would leave nothing to flatten.
         {{StepKind::FlattenComments, {}},
          {StepKind::FlattenFields, {}},
          {StepKind::RemoveHiddenInformation, {}}},
         true},
        {"Optimize Scanned Documents",
         "Make scans searchable, then make them smaller.",
         {{StepKind::RecognizeText, {}}, {StepKind::ReduceFileSize, {}}},
         true},
        {"Add Page Numbers",
         "Number every page in the footer.",
         {{StepKind::AddFooter, "Page <<1>> of <<n>>"}},
         true},
        {"Mark as Confidential",
         "A diagonal CONFIDENTIAL watermark on every page.",
         {{StepKind::AddWatermark, "CONFIDENTIAL"}},
         true},
        {"Sanitize Documents",
         "Remove hidden information, metadata, scripts and embedded content, and rewrite the "
         "files.",
         {{StepKind::Sanitize, {}}},
         true},
    };
}

// Failure has two forms. The job steps and scripts return an error, while a refused edit returns a
// normal outcome with its message filled in, so a caller that tests only for an error would take a
// refused edit for a success.
std::expected<ActionOutcome, EngineError> run_action_step(Engine& engine, DocumentId id,
                                                          const ActionStep& step,
                                                          std::vector<std::string>& log) {
    switch (step.kind) {
        case StepKind::RecognizeText:
            return recognize_text(engine, id, log);
        case StepKind::ReduceFileSize:
            return reduce_size(engine, id, log);
        case StepKind::DetectFormFields:
            return detect_fields(engine, id, log);
        case StepKind::RunJavascript:
            return message("JavaScript is turned off (Preferences ▸ JavaScript)");
        default:
            break;
    }
    const std::string_view label = edit_label(step.kind);
    // The page list is built anew for this step, so it fits the document as earlier steps left it.
    auto applied = apply_to_document(engine, id, step_edit(step, all_pages(engine, id)));
    if (applied) {
        log.push_back(std::string(label));
        return ActionOutcome{};
    }
    log.push_back(fmt::format("{}: {}", label, applied.error().message()));
    // The refusal is also logged under the file name, which needs the session; without one, just
    // the caller's log has it.
    if (const Session* session = find_session(engine, id))
        log_refusal(session->file_name, label, applied.error().message());
    return ActionOutcome{false, 0, applied.error().message()};
}

// Opens the new bytes first and closes the old session last, so a failed opening leaves the
// document open under its old id. On success the caller must switch to the returned id.
std::expected<DocumentId, EngineError> replace_with_reopened(Engine& engine, DocumentId id,
                                                             cos::SharedBytes bytes) {
    const Session* session = find_session(engine, id);
    if (!session) return std::unexpected(EngineError::of(EngineError::Kind::NoSuchDocument));
    // The file name and the password come from the old session, so they have to be read while it
    // is still open.
    auto opened = open_session_guarded(engine, session->file_name, std::nullopt, std::move(bytes),
                                       reopening_password(*session));
    if (!opened) {
        return std::unexpected(
            EngineError::with_text(EngineError::Kind::ReopenFailed, opened.error().message()));
    }
    close_session(engine, id);
    return *opened;
}

}  // namespace ts::engine
