#pragma once
// The requests the comment menus leave in a tab (the page menu, the comment
// cards): making a comment's look its tool's default, saving or opening its
// attached file, and opening its properties.
#include "ui/canvas/tab_state.hpp"

namespace ts::ui {

struct App;

// Takes the document's tab's requests and carries them out; nothing for a
// document without a tab.
void carry_out_comment_requests(App& app, DocumentId document);

}  // namespace ts::ui
