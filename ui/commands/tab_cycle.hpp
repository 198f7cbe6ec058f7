#pragma once
// The tab cycling that the tab commands and the tab strip share.
namespace ts::ui {

struct Documents;

// Selects the neighbouring tab: the document tabs, then the Combine tab while
// it is open, then the Home page when open as a tab. Wraps around at both ends.
void cycle_tab(Documents& documents, bool forward);

}  // namespace ts::ui
