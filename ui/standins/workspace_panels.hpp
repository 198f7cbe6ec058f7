#pragma once
// The stand-in for the poll of text recognition until it lands: it draws
// nothing.

namespace ts::ui {

struct App;

void poll_text_recognition(App& app);

}  // namespace ts::ui
