/*
 * Draws a dialog's bottom row of buttons and passes a click on as a close request in the frame.
 * Which button it was is told by `properties_confirmed`, and only in the row of OK and Cancel.
 */
#include "ui/dialogs/shared_footer.hpp"

#include <string>

#include "ui/i18n/translate.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

void shared_dialog_footer(Dialog kind, DialogFrame& frame, bool& properties_confirmed,
                          bool properties_changed) {
    switch (kind) {
        default: {
            if (properties_changed) {
                const std::string ok(tr("OK")), cancel(tr("Cancel"));
                const RowButton buttons[] = {{ok, true}, {cancel, false}};
                if (const auto clicked = right_to_left_buttons(buttons)) {
                    // OK has index 0; Cancel writes false, so an earlier confirmation can't
                    // linger.
                    properties_confirmed = *clicked == 0;
                    frame.close_requested = true;
                }
                return;
            }
            // Leaves `properties_confirmed` untouched, as there is nothing to confirm.
            close_footer(frame);
            return;
        }
    }
}

void close_footer(DialogFrame& frame) {
    const std::string close(tr("Close"));
    const RowButton buttons[] = {{close, true}};
    if (right_to_left_buttons(buttons)) frame.close_requested = true;
}

}  // namespace ts::ui
