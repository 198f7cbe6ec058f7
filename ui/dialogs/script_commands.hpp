#pragma once
// The commands of scripts: the JavaScript console, and the Document
// JavaScripts dialog opened on an empty name and source.
#include <span>

#include "ui/dialogs/document_js_dialog.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

std::span<const AreaCommand<DocumentJsState>> script_commands();

}  // namespace ts::ui
