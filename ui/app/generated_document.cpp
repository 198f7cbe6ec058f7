/*
 * Turns bytes made in memory into a tab, either on the open worker or within the call when the
 * worker can't be used. Both roads report through the same pair of callbacks in OpenEnd, so
 * callers need not know which was taken. The combine poll is one such caller: it hands over its
 * bytes with a continuation that empties the tool.
 */
#include "ui/app/generated_document.hpp"

#include <memory>
#include <utility>

#include "ui/app/app.hpp"
#include "ui/app/opening.hpp"
#include "ui/app/tab_list.hpp"
#include "ui/combine_ui/combine_list.hpp"
#include "ui/combine_ui/combine_tool.hpp"
#include "ui/open_worker/opening.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// Headless: the open in the frame, as the worker would do it.
void open_now(App& app, const std::string& name, cos::SharedBytes bytes, OpenEnd end) {
    // Read before the bytes are moved into the loader; null bytes count as size 0.
    const std::size_t size = bytes ? bytes->size() : 0;
    OpenOutcome loaded = load_document_bytes(app.documents.engine, name, std::nullopt,
                                             std::move(bytes), std::nullopt);
    if (!loaded) {
        if (end.failed) end.failed(app, loaded.error().message());
        return;
    }
    // Nothing on disk holds it yet: closing must offer to save.
    loaded->dirty = true;
    // Changed while this function still owns the document, since the next call moves it into the
    // tab.
    ++loaded->edit_count;
    auto added =
        add_document_tab(app, name, std::nullopt, size, std::move(*loaded), true, std::nullopt);
    if (!added) {
        if (end.failed) end.failed(app, added.error());
        return;
    }
    if (end.opened) end.opened(app);
}

}  // namespace

void open_new_document_tab(App& app, const std::string& name, cos::SharedBytes bytes, OpenEnd end) {
    if (!can_use_worker(app)) return open_now(app, name, std::move(bytes), std::move(end));
    OpenRequest request;
    request.name = name;
    request.source = open_source::Bytes{std::move(bytes)};
    request.made = true;
    // Copied rather than moved, because a refusal below still calls end.failed.
    request.end = end;
    if (auto refusal = submit_open_job(app.opening, app.documents.engine, app.gui_context.get(),
                                       std::move(request));
        refusal && end.failed)
        end.failed(app, *refusal);
}

bool open_generated_document(App& app, const std::string& name, cos::SharedBytes bytes,
                             const std::string& notice, std::function<void(App&)> then) {
    // Set by a failure within this call; one later finds the call gone.
    const auto failed = std::make_shared<bool>(false);
    OpenEnd end;
    end.opened = [notice, then = std::move(then)](App& opened) {
        set_notice_text(opened.notice, notice);
        if (then) then(opened);
    };
    // Holds its own share of the flag, so a failure reported on a later frame writes to live
    // memory although the call that made it has returned.
    end.failed = [failed](App& into, const std::string& e) {
        *failed = true;
        set_status_message(into.notice, "Couldn't open the result: {e}", {{"e", e}});
    };
    open_new_document_tab(app, name, std::move(bytes), std::move(end));
    return !*failed;
}

void poll_combine_job(App& app, OpenGenerated open) {
    std::optional<MadeCombine> made = take_combine_results(app.combine, area_scope(app));
    if (!made) return;
    open(app, "Combined.pdf", std::move(made->bytes), made->notice,
         [](App& opened) { close_combine_tool(opened.documents, opened.combine); });
}

}  // namespace ts::ui
