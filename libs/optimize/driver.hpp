#pragma once
// The optimizer driver: the passes in their fixed order over the engine's
// private copy of a document. Nothing is written to a file.
#include "cos/document.hpp"
#include "optimize/optimize_error.hpp"
#include "optimize/settings.hpp"

namespace ts::optimize {

// Fails with NoPageTree before any change, with Cancelled when `progress`
// answers false, or with the first pass error; earlier changes then stay in
// the copy, which the caller drops.
OptimizeResult<OptimizeReport> run_optimizer(cos::Document& document,
                                             const OptimizeSettings& settings,
                                             const OptimizeProgressFn& progress);

}  // namespace ts::optimize
