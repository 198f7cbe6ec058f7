#pragma once
// What a stand-in says when the user reaches a feature that is not built.
#include <string>
#include <string_view>

namespace ts::ui {

struct NoticeState;

// "{what} isn't available in this build yet", translated and filled.
std::string not_built_text(std::string_view what);

// That text in the notice, and a line in the log that says where the
// user stopped.
void not_built(NoticeState& notice, std::string_view what);

// A dialog body that is not built: that text, then a primary "Close";
// true when it was clicked.
bool not_built_body(std::string_view what);

}  // namespace ts::ui
