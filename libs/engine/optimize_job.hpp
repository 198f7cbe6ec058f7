#pragma once
// Making a document smaller: the job taken from a session on the interface
// thread, and the optimization that runs on a worker over the job's own
// copy (sanitizing, the optimizer, merging identical objects, a full save).
#include <cstdint>
#include <expected>
#include <functional>
#include <variant>
#include <vector>

#include "cos/document.hpp"
#include "cos/save_trailer.hpp"
#include "engine/engine.hpp"
#include "engine/engine_error.hpp"
#include "optimize/settings.hpp"
#include "redact/hidden_info_kind.hpp"

namespace ts::engine {

struct OptimizeJob {
    cos::Document document;
    std::vector<std::uint8_t> sanitize;  // kinds of hidden information to remove first
    cos::SaveOptions save_options;
    optimize::OptimizeSettings options;
};

// The phases reported to the caller: removing user data (0), the
// optimizer's own progress, merging identical objects with the optimizer's
// report (4), writing the copy (5).
struct RemovingUserData {
    friend bool operator==(const RemovingUserData&, const RemovingUserData&) = default;
};
struct MergingIdenticalObjects {
    optimize::OptimizeReport report;
    friend bool operator==(const MergingIdenticalObjects&,
                           const MergingIdenticalObjects&) = default;
};
struct WritingCopy {
    friend bool operator==(const WritingCopy&, const WritingCopy&) = default;
};
using OptimizePhase = std::variant<RemovingUserData, optimize::OptimizeProgress,
                                   MergingIdenticalObjects, WritingCopy>;

// False stops the optimization.
using OptimizeReporter = std::function<bool(const OptimizePhase&)>;

struct OptimizationResult {
    cos::SharedBytes bytes;
    std::vector<redact::HiddenInfoCount> sanitized;
    optimize::OptimizeReport report;
    std::uint64_t resources_merged = 0;
};

using OptimizationOutcome = std::expected<OptimizationResult, EngineError>;

// Refuses an unknown id, a signed document and a view-only one.
std::expected<OptimizeJob, EngineError> optimize_save_options(
    Engine& engine, DocumentId id, const optimize::OptimizeSettings& options,
    const std::vector<std::uint8_t>& sanitize);

OptimizationOutcome optimize_document(OptimizeJob job, const OptimizeReporter& reporter);

// The job and its optimization in one call, never stopped; a panic becomes
// an Optimize error with its text.
OptimizationOutcome reduce_file_size(Engine& engine, DocumentId id,
                                     const optimize::OptimizeSettings& options,
                                     const std::vector<std::uint8_t>& sanitize);

}  // namespace ts::engine
