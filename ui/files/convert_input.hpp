#pragma once
// Files given to open that are no PDF: images and text files go to the
// conversion into a PDF; everything else is opened as a PDF by the caller.
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "cos/object.hpp"
#include "engine/engine.hpp"
#include "ui/open_worker/open_worker.hpp"

namespace ts::ui {

struct AreaScope;

// None when the bytes are to be opened as a PDF (a PDF, or of no known
// kind); otherwise the conversion's answer: true when the PDF made was
// handed to the open that ends with `end`, false when not convertible, or
// the error text.
std::optional<std::expected<bool, std::string>> convert_when_not_pdf(const AreaScope& scope,
                                                                     const std::string& name,
                                                                     const cos::SharedBytes& bytes,
                                                                     OpenEnd end);

// An image or text file made into a new unsaved PDF named after it: true
// when made and handed to the open, which runs `end` once it is over; false
// when the bytes are neither; or the error text of the making.
std::expected<bool, std::string> open_file_converting_to_pdf(const AreaScope& scope,
                                                             engine::Engine& engine,
                                                             const std::string& name,
                                                             const cos::SharedBytes& bytes,
                                                             OpenEnd end);

// The name before its last full stop, the whole name when it has none.
std::string before_last_dot(std::string_view name);

}  // namespace ts::ui
