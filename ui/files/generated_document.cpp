/*
 * Opens bytes made by the app as a new document tab. open_generated_document packs the notice and
 * follow-up into an OpenEnd and passes it to open_new_document_tab, which submits a job to the
 * open worker or, where no worker can be used, does the whole open within the call. Either way the
 * result is reported through end.opened or end.failed, and both may be empty.
 */
#include "ui/files/generated_document.hpp"

#include <memory>
#include <utility>

#include "ui/canvas/documents.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/files/open_scope.hpp"
#include "ui/open_worker/opening.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// Headless: the open in the frame, as the worker would do it.
void open_now(const AreaScope& scope, const std::string& name, cos::SharedBytes bytes,
              OpenEnd end) {
    // Read before bytes is moved into the loader; null bytes count as size 0.
    const std::size_t size = bytes ? bytes->size() : 0;
    OpenOutcome loaded = load_document_bytes(scope.documents.engine, name, std::nullopt,
                                             std::move(bytes), std::nullopt);
    if (!loaded) {
        if (end.failed) end.failed(scope, loaded.error().message());
        return;
    }
    // Nothing on disk holds it yet: closing must offer to save.
    loaded->dirty = true;
    ++loaded->edit_count;
    auto added = scope.open_scope().add_tab(
        {name, std::nullopt, size, std::move(*loaded), true, std::nullopt, {}});
    if (!added) {
        if (end.failed) end.failed(scope, added.error());
        return;
    }
    if (end.opened) end.opened(scope);
}

}  // namespace

void open_new_document_tab(const AreaScope& scope, const std::string& name, cos::SharedBytes bytes,
                           OpenEnd end) {
    if (!can_use_worker(scope)) return open_now(scope, name, std::move(bytes), std::move(end));
    OpenRequest request;
    request.name = name;
    request.source = open_source::Bytes{std::move(bytes)};
    request.made = true;
    // Copied rather than moved, because end.failed is still needed below if the job is refused.
    request.end = end;
    if (auto refusal = submit_open_job(scope.open_scope().opening, scope.documents.engine,
                                       scope.shell.get(), std::move(request));
        refusal && end.failed)
        end.failed(scope, *refusal);
}

bool open_generated_document(const AreaScope& scope, const std::string& name,
                             cos::SharedBytes bytes, const std::string& notice,
                             std::function<void(const AreaScope&)> then) {
    // Set by a failure within this call; one later finds the call gone.
    const auto failed = std::make_shared<bool>(false);
    OpenEnd end;
    end.opened = [notice, then = std::move(then)](const AreaScope& opened) {
        set_notice_text(opened.notice, notice);
        if (then) then(opened);
    };
    // The flag is captured as a shared pointer since a worker's failure can arrive after this
    // function has returned, when a reference to a local would dangle.
    end.failed = [failed](const AreaScope& into, const std::string& e) {
        *failed = true;
        set_status_message(into.notice, "Couldn't open the result: {e}", {{"e", e}});
    };
    open_new_document_tab(scope, name, std::move(bytes), std::move(end));
    // True means only that nothing has failed yet: a job given to the worker can still fail later,
    // and then the status message alone tells.
    return !*failed;
}

}  // namespace ts::ui
