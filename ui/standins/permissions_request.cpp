/*
 * Raises one flag in the app; the document id is ignored.
 */
#include "ui/standins/permissions_request.hpp"

#include "ui/app/app.hpp"

namespace ts::ui {

void ask_permissions_password(App& app, engine::DocumentId) {
    app.pending_permissions_prompt = true;
}

}  // namespace ts::ui
