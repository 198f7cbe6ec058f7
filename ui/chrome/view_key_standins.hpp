#pragma once
// Until the view keys and zoom steps land: the two calls the view bar and
// the View menu make of them.
#include <span>
#include <string>
#include <string_view>

namespace ts::ui {

struct DocumentTab;

void zoom_step(DocumentTab& tab, bool zoom_in);
bool go_to_typed_page(DocumentTab& tab, std::string_view typed,
                      std::span<const std::string> page_labels);

}  // namespace ts::ui
