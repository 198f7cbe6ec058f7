#pragma once
// PDFs made in memory opened as new unsaved tabs: they have no file on
// disk, so closing one offers to save it. With a window they open on the
// open worker and the tab lands on a later frame; headless, at once.
#include <functional>
#include <string>

#include "cos/document.hpp"
#include "ui/open_worker/open_worker.hpp"

namespace ts::ui {

struct App;

// Opens the made bytes as a new, unsaved, active tab, then runs
// `end.opened`; a failure runs `end.failed` with its reason instead.
void open_new_document_tab(App& app, const std::string& name, cos::SharedBytes bytes, OpenEnd end);

// The same with the caller's translated notice, shown once the tab was
// added, then `then`; a failure shows "Couldn't open the result: {e}"
// instead and runs nothing. False when the open failed at once (headless,
// or the worker refused it).
bool open_generated_document(App& app, const std::string& name, cos::SharedBytes bytes,
                             const std::string& notice, std::function<void(App&)> then = {});
// The open a tool hands its made document to, so a caller that acts only
// after the open can be run against one that fails.
using OpenGenerated = bool (*)(App&, const std::string&, cos::SharedBytes, const std::string&,
                               std::function<void(App&)>);

// Takes what the Combine tool's worker did, and opens a finished combine as
// "Combined.pdf"; the tool is emptied only once the tab is open, so a
// failed open keeps the list.
void poll_combine_job(App& app, OpenGenerated open = open_generated_document);

}  // namespace ts::ui
