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

// Whether a tool's command still reaches a stand-in: the tools panel shows
// it as coming rather than ready.
bool tool_not_built(std::string_view command);

// A dialog body that is not built: that text, then a primary "Close";
// true when it was clicked. The log says where the user stopped when the
// dialog appears.
bool not_built_body(std::string_view what);

}  // namespace ts::ui
