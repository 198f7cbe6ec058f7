#pragma once
// The comment summary: a new PDF listing the active document's comments in
// the order chosen in the Summarize Options dialog, opened as a new
// unsaved tab.
namespace ts::ui {

struct App;

void create_comment_summary(App& app);

}  // namespace ts::ui
