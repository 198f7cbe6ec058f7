#pragma once
// PDFs made in memory opened as new unsaved tabs: they have no file on
// disk, so closing one offers to save it.
#include <expected>
#include <optional>
#include <string>

#include "cos/document.hpp"

namespace ts::ui {

struct App;

// Loads the made bytes (or passes on the error text that came instead) as a
// new, unsaved, active tab; the error text when that failed.
std::optional<std::string> open_new_document_tab(App& app, const std::string& name,
                                                 std::expected<cos::SharedBytes, std::string> made);

// The same, then the caller's translated notice; a failure shows "Couldn't
// open the result: {e}" instead. True when the tab was added, so a caller
// that goes on to change the source knows the result is safe.
bool open_generated_document(App& app, const std::string& name, cos::SharedBytes bytes,
                             const std::string& notice);
// The open a tool hands its made document to, so a caller that acts only
// after the open can be run against one that fails.
using OpenGenerated = bool (*)(App&, const std::string&, cos::SharedBytes, const std::string&);

}  // namespace ts::ui
