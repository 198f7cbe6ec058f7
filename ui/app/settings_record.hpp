#pragma once
// The settings record: the user's preferences and remembered state, stored as
// one compact JSON object under "tessolan" in the window shell's store, read
// once at start-up and written at every save. Each member lives in its own
// place in the App between the two.
#include <string>
#include <string_view>

namespace ts::ui {

struct App;

// Applies a stored record to a freshly built App. Nothing is reported: a
// member that is missing or refused keeps its value, and a text that is not
// one JSON value keeps them all.
void restore_settings(App& app, std::string_view text);

// The record of the App's current state; identical state gives identical
// bytes.
std::string write_settings(const App& app);

}  // namespace ts::ui
