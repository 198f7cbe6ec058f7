/*
 * Runs a page job through a replaceable runner held in one process-wide slot, and answers with a
 * message error while that slot is empty. All engines share the slot, so a runner stays in place
 * until another, or an empty one, is set.
 */
#include "engine/adapters/page_jobs.hpp"

#include <utility>

namespace ts::engine {

namespace {

PageJobRunner& test_runner() {
    static PageJobRunner runner;
    return runner;
}

}  // namespace

PageJobResult run_page_job(Engine& engine, DocumentId id, const std::vector<std::uint64_t>& pages) {
    // An empty std::function tests as false, which leads to the refusal below.
    if (const PageJobRunner& runner = test_runner()) return runner(engine, id, pages);
    return std::unexpected(EngineError::with_text(EngineError::Kind::Message,
                                                  "Detecting form fields is not available yet"));
}

void set_page_job_runner_for_tests(PageJobRunner runner) { test_runner() = std::move(runner); }

}  // namespace ts::engine
