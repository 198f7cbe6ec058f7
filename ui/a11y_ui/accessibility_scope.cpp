/*
 * Bundles references for the checker's operations; the records passed in must outlive the scope
 * returned.
 */
#include "ui/a11y_ui/accessibility_scope.hpp"

#include "ui/editing/edit_scope.hpp"

namespace ts::ui {

AccessibilityScope accessibility_scope(TagsPanelState& tags, AccessibilityState& accessibility,
                                       const AreaScope& scope) {
    return {scope.edit_scope(), scope.transfers, scope.requests, tags, accessibility};
}

}  // namespace ts::ui
