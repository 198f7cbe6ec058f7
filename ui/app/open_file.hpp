#pragma once
// The one opener for a file whose bytes were already read: images and text
// files become a new PDF, everything else opens as a PDF document.
#include <optional>
#include <string>

#include "cos/object.hpp"

namespace ts::ui {

struct App;

// `name` names the file and its tab; `path` is where the document saves
// (none: it opens unsaved). With `activate` clear the new tab opens behind
// the one in front. The error text for the caller to show, none on success.
std::optional<std::string> open_file_path(App& app, const std::string& name,
                                          const std::optional<std::string>& path,
                                          const std::optional<std::string>& password,
                                          cos::SharedBytes bytes, bool activate);

}  // namespace ts::ui
