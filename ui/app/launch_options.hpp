#pragma once
// Launch options: name and value pairs from the command line or the
// automation channel that put the application into a given state.
#include <optional>
#include <string>
#include <string_view>

namespace ts::ui {

struct App;

// Applies the option; answers its refusal (English) and then changes nothing.
std::optional<std::string> apply_launch_option(App& app, std::string_view name,
                                               std::string_view value);

}  // namespace ts::ui
