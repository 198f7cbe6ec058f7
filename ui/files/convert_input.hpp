#pragma once
// Files given to open that are no PDF: images and text files go to the
// conversion into a PDF; everything else is opened as a PDF by the caller.
#include <expected>
#include <optional>
#include <string>

#include "cos/object.hpp"
#include "ui/open_worker/open_worker.hpp"

namespace ts::ui {

struct App;

// None when the bytes are to be opened as a PDF (a PDF, or of no known
// kind); otherwise the conversion's answer: true when the PDF made was
// handed to the open that ends with `end`, false when not convertible, or
// the error text.
std::optional<std::expected<bool, std::string>> convert_when_not_pdf(App& app,
                                                                     const std::string& name,
                                                                     const cos::SharedBytes& bytes,
                                                                     OpenEnd end);

}  // namespace ts::ui
