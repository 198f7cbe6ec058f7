#pragma once
// The text recognition runs the App tracks: the run over pages of the open
// document, whose words are applied when it ends, and the run that makes
// searchable copies of files in a folder. Each works on a thread of its own.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ocr_job.hpp"
#include "render/page_renderer.hpp"
#include "ui/tool_run/tool_run.hpp"

namespace ts::ui {

using OcrCount = ToolRunCount;

// Recognizes one page of a plan with its run's renderer.
using OcrPageStep = std::function<engine::PageOcrResult(
    const engine::OcrPlan& plan, std::uint64_t page, render::PageRenderer& renderer)>;
// Makes the page step ready (loads the recognition models), or says why not.
using OcrStepLoader = std::function<std::expected<OcrPageStep, std::string>()>;

// The process's recognition engine behind recognize_planned_page.
std::expected<OcrPageStep, std::string> load_recognition_step();

using OcrPagesOutcome = std::expected<std::vector<engine::PageOcrResult>, std::string>;

struct OcrPageRun {
    ToolRun<OcrCount, OcrPagesOutcome> worker;
    engine::DocumentId document = 0;
};

struct OcrRuns {
    std::optional<OcrPageRun> page_run;
    std::optional<ToolRun<OcrCount, std::string>> files_run;  // its final message
    OcrStepLoader load_step = load_recognition_step;          // tests recognize with a fake
};

}  // namespace ts::ui
