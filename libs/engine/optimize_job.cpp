/*
 * Shrinks an open document in two steps: a job is first built from the session, then run through
 * sanitizing, optimizing, merging of duplicate resources and writing to bytes. The job holds the
 * document, the settings and the save options, so the running step needs neither the engine nor
 * the session. Failures travel as EngineError values, and a reporter called between stages can end
 * the run by returning false. The one-call route joins both steps with a reporter that never
 * cancels, and turns exceptions from the run into errors.
 */
#include "engine/optimize_job.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "cos/full_save.hpp"
#include "engine/save_session.hpp"
#include "optimize/driver.hpp"
#include "optimize/optimize_error.hpp"
#include "organize/dedupe.hpp"
#include "redact/redact_error.hpp"
#include "redact/sanitize.hpp"

namespace ts::engine {
namespace {

using Kind = EngineError::Kind;

// Numbers that name no kind are passed over.
std::vector<redact::HiddenInfoKind> hidden_info_kinds(const std::vector<std::uint8_t>& codes) {
    std::vector<redact::HiddenInfoKind> kinds;
    for (std::uint8_t code : codes) {
        // The code is an index below the table's size, so with a table of n kinds, n - 1 is kept
        // and n is dropped. The check must come before the cast.
        if (code < std::size(redact::kAllHiddenInfoKinds)) {
            kinds.push_back(static_cast<redact::HiddenInfoKind>(code));
        }
    }
    return kinds;
}

// A document that holds none of the kinds has nothing removed: that ends
// nothing.
std::expected<std::vector<redact::HiddenInfoCount>, EngineError> sanitize(
    cos::Document& document, const std::vector<std::uint8_t>& codes) {
    // With nothing requested, the document is left untouched and the result is an empty list of
    // counts.
    if (codes.empty()) return std::vector<redact::HiddenInfoCount>{};
    auto removed = redact::sanitize_document(document, hidden_info_kinds(codes));
    if (removed) return std::move(*removed);
    if (std::holds_alternative<redact::RedactError::NoMarks>(removed.error().value())) {
        return std::vector<redact::HiddenInfoCount>{};
    }
    return fail(Kind::Redaction, redact::redaction_error_text(removed.error()));
}

// Pairs each object number with its generation, because the merge step takes full references.
std::vector<cos::Reference> live_objects(const cos::Document& document) {
    std::vector<cos::Reference> references;
    for (std::uint32_t number : cos::object_numbers(document)) {
        references.push_back({number, cos::object_generation(document, number)});
    }
    return references;
}

std::string panic_message(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        // An empty message falls through to the fallback text below, so the caller gets a
        // non-empty string.
        if (*caught.what()) return caught.what();
    } catch (...) {
    }
    return "unknown error";
}

}  // namespace

std::expected<OptimizeJob, EngineError> optimize_save_options(
    Engine& engine, DocumentId id, const optimize::OptimizeSettings& options,
    const std::vector<std::uint8_t>& sanitize) {
    const Session* session = find_session(engine, id);
    if (!session) return std::unexpected(EngineError::of(Kind::NoSuchDocument));
    // Signatures are tested before editability, so a signed document reports SignedRewrite even
    // when the session has no editable document. Unsigned signature entries don't block the job.
    if (std::any_of(session->signatures->begin(), session->signatures->end(),
                    [](const sign::SignatureInfo& s) { return s.is_signed; })) {
        return std::unexpected(EngineError::of(Kind::SignedRewrite));
    }
    if (!session->document) return fail(Kind::NotEditable, session->edit_error.value_or(""));
    return OptimizeJob{cos::copy_document(*session->document), sanitize,
                       engine_save_options(engine), options};
}

OptimizationOutcome optimize_document(OptimizeJob job, const OptimizeReporter& reporter) {
    if (!reporter(RemovingUserData{})) return std::unexpected(EngineError::of(Kind::Cancelled));
    auto sanitized = sanitize(job.document, job.sanitize);
    if (!sanitized) return std::unexpected(sanitized.error());

    // Tells a cancelled run from a failed one: both come back without a report, and only the
    // callback knows that the reporter said no.
    bool stopped = false;
    auto report = optimize::run_optimizer(job.document, job.options,
                                          [&](const optimize::OptimizeProgress& progress) {
                                              stopped = !reporter(progress);
                                              return !stopped;
                                          });
    if (!report) {
        if (stopped) return std::unexpected(EngineError::of(Kind::Cancelled));
        return fail(Kind::Optimize, optimize::optimize_error_text(report.error()));
    }
    if (!reporter(MergingIdenticalObjects{*report})) {
        return std::unexpected(EngineError::of(Kind::Cancelled));
    }
    // The references are gathered here, after the optimizer has run, so they match the objects the
    // document holds by then.
    const std::uint64_t merged =
        organize::merge_duplicate_resources(job.document, live_objects(job.document), false);
    // Last chance to cancel; once writing starts, the reporter isn't called again.
    if (!reporter(WritingCopy{})) return std::unexpected(EngineError::of(Kind::Cancelled));
    auto bytes = cos::save_document(job.document, job.save_options);
    if (!bytes) return fail(Kind::WriteFailed, cos::pdf_error_text(bytes.error()));
    return OptimizationResult{cos::share_bytes(std::move(*bytes)), std::move(*sanitized), *report,
                              merged};
}

OptimizationOutcome reduce_file_size(Engine& engine, DocumentId id,
                                     const optimize::OptimizeSettings& options,
                                     const std::vector<std::uint8_t>& sanitize) {
    auto job = optimize_save_options(engine, id, options, sanitize);
    if (!job) return std::unexpected(job.error());
    try {
        // This reporter accepts each phase, so Cancelled can't come from here.
        return optimize_document(std::move(*job), [](const OptimizePhase&) { return true; });
    } catch (...) {
        return fail(Kind::Optimize, panic_message(std::current_exception()));
    }
}

}  // namespace ts::engine
