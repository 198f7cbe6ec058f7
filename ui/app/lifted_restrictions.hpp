#pragma once
// The permissions prompt's answer. It stays with the composition: it wipes
// the typed password with the dialogs' wiping, which the files area sits
// below.
#include <optional>
#include <string>

namespace ts::ui {

struct App;

// The permissions prompt's OK (with the typed password) or Cancel (none):
// lifts the document's restrictions, or asks again after a wrong password.
void lift_restrictions(App& app, std::optional<std::string> password);

}  // namespace ts::ui
