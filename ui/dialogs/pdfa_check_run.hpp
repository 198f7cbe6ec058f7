#pragma once
// The PDF/A dialog's check on a worker, over a copy of the document, so that
// a long file keeps the frames coming and the document can change meanwhile.
// Its findings count only for the document, edit and level it was started
// for; a check no longer wanted runs to its end, unseen, and is reaped.
#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "cos/document.hpp"
#include "engine/engine.hpp"
#include "preflight/pdfa_finding.hpp"
#include "preflight/pdfa_level.hpp"
#include "ui/tool_run/tool_run.hpp"

namespace ts::ui {

// What a check's findings are the findings of.
struct PdfaCheckFor {
    engine::DocumentId document = 0;
    std::uint64_t edit_count = 0;
    std::uint8_t level = 0;
    friend bool operator==(const PdfaCheckFor&, const PdfaCheckFor&) = default;
};

// None when the check failed.
using PdfaCheckRun = ToolRun<std::monostate, std::optional<std::vector<preflight::PdfaFinding>>>;

struct PdfaCheck {
    PdfaCheckFor checked;
    bool after_conversion = false;  // its findings come with the conversion's notice
    PdfaCheckRun run;
};

// What runs on the worker; tests put a held one in.
using PdfaCheckBody =
    std::function<std::vector<preflight::PdfaFinding>(const cos::Document&, preflight::PdfaLevel)>;

// Starts `body` on a copy of `document`; `wake` asks for a frame once it ends.
PdfaCheckRun start_pdfa_check(const PdfaCheckBody& body, const cos::Document& document,
                              std::uint8_t level, std::function<void()> wake);


}  // namespace ts::ui
