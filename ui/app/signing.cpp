/*
 * Connects digital signing to the app's dialogs, file pickers and frame loop. Signing code works
 * on a SignScope, a bundle of references and callbacks built from App for each use. It leaves its
 * wishes in app.sign, where the dialog body and the poll take each one out with std::exchange, so
 * it is acted on once. A pending signature is dropped when its dialog closes or the save picker
 * takes over.
 */
#include "ui/app/signing.hpp"

#include "sign/certificate_store.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/side_panels.hpp"
#include "ui/chrome/side_panel.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/sign_ui/digital_id_list.hpp"
#include "ui/sign_ui/id_setup_dialog.hpp"
#include "ui/sign_ui/sign_dialog.hpp"
#include "ui/sign_ui/signature_picture_pick.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kSigningProgress = "Signing…";

void start_id_file_picker(App& app) {
    // Taken when the picker starts, not when it answers, so the finishing call can compare it with
    // the count at that time.
    const std::uint64_t generation = app.requests.dialog_changes;
    FileDialogRequest request{FileDialogKind::OpenFile, {}};
    request.options.filters = {{std::string(tr("Digital ID")), {"p12", "pfx"}}};
    start_file_dialog(app.transfers, app.notice, app.gui_context, std::move(request), {},
                      [generation](App& app, const std::vector<std::string>& paths) {
                          // The scope is built anew from the App handed in. One captured at the
                          // start would carry references and a raw shell pointer into a later
                          // call.
                          SignScope scope = sign_scope(app);
                          finish_id_file_pick(scope, generation, paths);
                      });
}

void start_signature_picture_picker(App& app) {
    const std::uint64_t generation = app.requests.dialog_changes;
    start_file_dialog(app.transfers, app.notice, app.gui_context, signature_picture_request(), {},
                      [generation](App& app, const std::vector<std::string>& paths) {
                          SignScope scope = sign_scope(app);
                          import_signature_image_pick(scope, generation, paths);
                      });
}

// The save picker of a signed copy; the dialog closes once it shows, and
// stays with an empty error line when it can't.
void start_signed_copy_picker(App& app, SigningRequest request) {
    FileDialogRequest dialog{FileDialogKind::SaveFile, {}};
    dialog.options.filters = {{"PDF", {"pdf"}}};
    dialog.options.suggested_name = request.suggested_name;
    dialog.answers_cancel = true;
    // Success is read from the flag going from false to true. If another picker was already open,
    // the flag is true both times, and this one counts as not started.
    const bool was_open = app.transfers.file_lists->file_dialog_open;
    // Sharing keeps the callback copyable and lets its const call operator move the request out.
    // The request is therefore good for one answer only.
    auto shared = std::make_shared<SigningRequest>(std::move(request));
    start_file_dialog(app.transfers, app.notice, app.gui_context, std::move(dialog),
                      binding_for_active_document(app.documents),
                      [shared](App& app, const std::vector<std::string>& paths) {
                          SignScope scope = sign_scope(app);
                          finish_signed_copy_pick(scope, std::move(*shared), paths);
                      });
    const bool started = !was_open && app.transfers.file_lists->file_dialog_open;
    if (started) {
        // The request lives on in the callback, so the pending signature can go before the user
        // has chosen a file.
        drop_pending_signature(app.sign);
        app.requests.dialog.reset();
    } else if (app.sign.pending) {
        app.sign.pending->error = "";
    }
}

// A notice counts as signing's own when its text matches. While another task's notice is shown,
// signing neither replaces it nor removes it when it ends.
void show_signing_progress(App& app) {
    const std::string message(tr(kSigningProgress));
    const bool ours = app.progress_notice && app.progress_notice->message == message;
    if (app.sign.signing && !app.progress_notice)
        app.progress_notice = ProgressNotice{message, 0.0f, false, true};
    else if (!app.sign.signing && ours)
        app.progress_notice.reset();
}

}  // namespace

SignScope sign_scope(App& app) {
    // References and callbacks point into app, so a scope must not outlive it. Without a GUI
    // context the shell is null and the work is marked synchronous. Designated initializers have
    // to keep the order of the struct's members.
    return SignScope{
        .sign = app.sign,
        .ids = app.user_settings.digital_ids,
        .remembered_graphic = app.user_settings.sign_graphic,
        .saved_signature = app.user_settings.signature,
        .shell = app.gui_context.get(),
        .documents = app.documents,
        .requests = app.requests,
        .notice = app.notice,
        .file_watcher = app.file_watcher,
        .preset_folder = app.transfers.export_folder,
        .store_listing_enabled = app.list_store_ids,
        .store = sign::platform_certificate_store(),
        .synchronous = app.synchronous_work || !app.gui_context,
        .repaint = repaint_from_worker(app.gui_context),
        .commit_pending_text_edit = [&app] { return commit_pending_text_edit(edit_scope(app)); },
        .commit_pending_edits =
            [&app](engine::DocumentId document) {
                return commit_pending_edits(edit_scope(app), document);
            },
        .show_signatures_panel = [&app] { show_side_panel(app.workspace, kSignaturesPanel); },
        .hand_over_signature_check =
            [&app](engine::DocumentId document) { hand_over_signature_check(app, document); },
    };
}

void start_signing(App& app, std::uint64_t page, SignaturePlacement placement,
                   std::optional<std::string> field_name, bool certify) {
    SignScope scope = sign_scope(app);
    start_digital_signing(scope, page, placement, std::move(field_name), certify, 2);
}

bool sign_dialog_body(App& app) {
    SignScope scope = sign_scope(app);
    const bool close = digital_id_setup_dialog_ui(scope);
    // The flags are read after the dialog has been drawn, so a request made in this frame is
    // served in it. Clearing them at once keeps the picker from starting again each frame.
    if (std::exchange(app.sign.id_file_pick_requested, false)) start_id_file_picker(app);
    if (std::exchange(app.sign.image_pick_requested, false)) start_signature_picture_picker(app);
    if (close) drop_pending_signature(app.sign);
    return close;
}

void poll_signing(App& app) {
    const bool sign_dialog_open = app.requests.dialog && app.requests.dialog->kind == Dialog::Sign;
    // Catches a Sign dialog that went away without its body reporting a close, and does so before
    // the work is polled.
    if (app.sign.pending && !sign_dialog_open) drop_pending_signature(app.sign);
    SignScope scope = sign_scope(app);
    poll_sign_work(scope);
    // Follows the poll, so a request that became ready in it gets its picker in the same call.
    if (auto request = std::exchange(app.sign.ready_to_save, std::nullopt))
        start_signed_copy_picker(app, std::move(*request));
    show_signing_progress(app);
    // Comes last because the save picker above may just have dropped the pending signature that
    // the preview belonged to.
    if (!app.sign.pending && app.gui_context)
        release_signature_texture(app.sign.preview_texture, *app.gui_context);
}

}  // namespace ts::ui
