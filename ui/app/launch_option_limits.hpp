#pragma once
// Launch options whose value is taken but brought into range (a page number
// beyond the document, a zoom beyond what the view draws): the reason, for
// the start-up log, so that a user who typed it learns what happened.
#include <optional>
#include <string>
#include <string_view>

namespace ts::ui {

struct App;

// Says how the option's value will be brought into range, or nothing when it
// is used as given (or refused: the refusal is the option's own answer).
// Read before the option is applied.
std::optional<std::string> launch_option_adjustment(const App& app, std::string_view name,
                                                    std::string_view value);

}  // namespace ts::ui
