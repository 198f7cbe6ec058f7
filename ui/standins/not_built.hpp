#pragma once
// What a stand-in says when the user reaches a feature that is not built.
#include <string_view>

namespace ts::ui {

struct App;

// "{what} isn't available in this build yet" in the notice, and a debug line.
void not_built(App& app, std::string_view what);

}  // namespace ts::ui
