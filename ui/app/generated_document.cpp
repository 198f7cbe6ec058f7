#include "ui/app/generated_document.hpp"

#include "ui/app/app.hpp"
#include "ui/app/tab_list.hpp"
#include "ui/open_worker/open_worker.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

std::optional<std::string> open_new_document_tab(
    App& app, const std::string& name, std::expected<cos::SharedBytes, std::string> made) {
    if (!made) return std::move(made.error());
    const std::size_t size = *made ? (*made)->size() : 0;
    OpenOutcome loaded = load_document_bytes(app.documents.engine, name, std::nullopt,
                                             std::move(*made), std::nullopt);
    if (!loaded) return loaded.error().message();
    // Nothing on disk holds it yet: closing must offer to save.
    loaded->dirty = true;
    ++loaded->edit_count;
    auto added =
        add_document_tab(app, name, std::nullopt, size, std::move(*loaded), true, std::nullopt);
    if (!added) return std::move(added.error());
    return std::nullopt;
}

bool open_generated_document(App& app, const std::string& name, cos::SharedBytes bytes,
                             const std::string& notice) {
    if (auto error = open_new_document_tab(app, name, std::move(bytes))) {
        set_status_message(app.notice, "Couldn't open the result: {e}", {{"e", *error}});
        return false;
    }
    set_notice_text(app.notice, notice);
    return true;
}

}  // namespace ts::ui
