#include "ui/standins/editing.hpp"

#include "base/log.hpp"

namespace ts::ui {

bool apply_edit(App&, const DocumentEdit& edit) {
    base::logf(base::LogLevel::debug, "tessolan::edit", "not applied yet: {}", edit.description);
    return false;
}

bool run_pending_tab_action(App&) { return true; }

}  // namespace ts::ui
