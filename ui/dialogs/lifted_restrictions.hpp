#pragma once
// The permissions prompt's answer. It lives with the dialogs: it wipes the
// typed password with the dialogs' wiping, which the files area sits below.
#include <optional>
#include <string>

namespace ts::ui {

struct AreaScope;

// The permissions prompt's OK (with the typed password) or Cancel (none):
// lifts the document's restrictions, or asks again after a wrong password.
// Returns the command the request was waiting to run, when its document
// still shows, for the caller to run.
std::optional<std::string> lift_restrictions(const AreaScope& scope,
                                             std::optional<std::string> password);

}  // namespace ts::ui
