#pragma once
// The one opener for a file whose bytes were already read: images and text
// files become a new PDF, everything else opens as a PDF document.
#include <functional>
#include <optional>
#include <string>

#include "cos/object.hpp"

namespace ts::ui {

struct AreaScope;

// `name` names the file and its tab; `path` is where the document saves
// (none: it opens unsaved). With `activate` clear the new tab opens behind
// the one in front. The error text for the caller to show, none on success.
std::optional<std::string> open_file_path(const AreaScope& scope, const std::string& name,
                                          const std::optional<std::string>& path,
                                          const std::optional<std::string>& password,
                                          cos::SharedBytes bytes, bool activate);

// Bytes from memory (a dropped item, an attachment, a report) opened the
// same way as an unsaved document in front: on the open worker when the program
// has one, else at once. A failure, now or once the worker answered, goes
// to `failed` with its reason.
void open_file_bytes(
    const AreaScope& scope, const std::string& name, cos::SharedBytes bytes,
    const std::function<void(const AreaScope&, const std::string& reason)>& failed);

}  // namespace ts::ui
