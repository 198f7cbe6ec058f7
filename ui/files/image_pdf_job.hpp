#pragma once
// A PDF being made from images on a worker: the frame opens the document it
// leaves as a tab, or shows why it could not be made.
#include <expected>
#include <string>
#include <variant>

#include "cos/document.hpp"
#include "create/create_error.hpp"
#include "ui/tool_run/tool_run.hpp"

namespace ts::ui {

using ImagePdfOutcome = std::expected<cos::Document, create::CreateError>;

struct ImagePdfJob {
    std::string name;  // the new tab's
    ToolRun<std::monostate, ImagePdfOutcome> run;
};

}  // namespace ts::ui
