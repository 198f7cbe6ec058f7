#pragma once
// The text being typed with the Fill & Sign text tool, in an editor over
// its page at the item's top-left corner: Enter finishes it (the item
// becomes the tab's pending edit), Escape drops it.
#include <string_view>

namespace ts::ui {

struct DocumentTab;

// Called after the pages are painted; does nothing while the entry's page
// is not on the screen.
void fill_text_entry(DocumentTab& tab, std::string_view author);

}  // namespace ts::ui
