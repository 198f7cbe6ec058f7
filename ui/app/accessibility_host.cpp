/*
 * Builds the accessibility checker's scope from an edit scope and four App records.
 */
#include "ui/app/accessibility_host.hpp"

#include "ui/app/app.hpp"

namespace ts::ui {

AccessibilityScope accessibility_scope(App& app) {
    return {edit_scope(app), app.transfers, app.requests, app.panels.tags_panel,
            app.panels.accessibility};
}

}  // namespace ts::ui
