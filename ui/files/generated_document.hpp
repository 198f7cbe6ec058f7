#pragma once
// PDFs made in memory opened as new unsaved tabs: they have no file on
// disk, so closing one offers to save it. With a window they open on the
// open worker and the tab lands on a later frame; headless, at once.
#include <functional>
#include <string>

#include "cos/document.hpp"
#include "ui/open_worker/open_worker.hpp"

namespace ts::ui {

struct AreaScope;

// Opens the made bytes as a new, unsaved, active tab, then runs
// `end.opened`; a failure runs `end.failed` with its reason instead.
void open_new_document_tab(const AreaScope& scope, const std::string& name, cos::SharedBytes bytes,
                           OpenEnd end);

// The same with the caller's translated notice, shown once the tab was
// added, then `then`; a failure shows "Couldn't open the result: {e}"
// instead and runs nothing. False when the open failed at once (headless,
// or the worker refused it).
bool open_generated_document(const AreaScope& scope, const std::string& name,
                             cos::SharedBytes bytes, const std::string& notice,
                             std::function<void(const AreaScope&)> then = {});
// The open a tool hands its made document to, so a caller that acts only
// after the open can be run against one that fails.
using OpenGenerated = bool (*)(const AreaScope&, const std::string&, cos::SharedBytes,
                               const std::string&, std::function<void(const AreaScope&)>);

}  // namespace ts::ui
