#pragma once
// Until the view keys land: the page box's jump to a typed page.
#include <span>
#include <string>
#include <string_view>

namespace ts::ui {

struct DocumentTab;

bool go_to_typed_page(DocumentTab& tab, std::string_view typed,
                      std::span<const std::string> page_labels);

}  // namespace ts::ui
