#pragma once
// PDFs being made from images on threads of their own: each thread leaves
// its document (or why not) in its slot, and the frame opens it as a tab.
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "cos/document.hpp"
#include "create/create_error.hpp"

namespace ts::ui {

struct ImagePdfSlot {
    std::mutex lock;
    std::optional<std::expected<cos::Document, create::CreateError>> result;
};

struct ImagePdfJob {
    std::string name;  // the new tab's
    std::shared_ptr<ImagePdfSlot> slot;
};

}  // namespace ts::ui
