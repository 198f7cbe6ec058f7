#pragma once
// Stand-in for the engine's page jobs: detecting form fields is not
// available yet. Tests put a runner of their own in its place.
#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/engine_error.hpp"

namespace ts::engine {

using PageJobResult = std::expected<std::vector<std::string>, EngineError>;
using PageJobRunner =
    std::function<PageJobResult(Engine&, DocumentId, const std::vector<std::uint64_t>&)>;

// Field detection on the pages (empty: every page), applied as one history
// step: one text per detected field.
PageJobResult run_page_job(Engine& engine, DocumentId id, const std::vector<std::uint64_t>& pages);

// Replaces the refusal with `runner` (empty: the refusal again).
void set_page_job_runner_for_tests(PageJobRunner runner);

}  // namespace ts::engine
