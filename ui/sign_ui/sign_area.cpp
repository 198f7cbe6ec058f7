#include "ui/sign_ui/sign_area.hpp"

#include <memory>
#include <utility>

#include "sign/certificate_store.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/side_panels.hpp"
#include "ui/chrome/side_panel.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/files/file_transfers.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/requests/requests.hpp"
#include "ui/settings/user_settings.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/sign_ui/digital_id_list.hpp"
#include "ui/sign_ui/id_setup_dialog.hpp"
#include "ui/sign_ui/sign_dialog.hpp"
#include "ui/sign_ui/signature_picture_pick.hpp"
#include "ui/widgets/notices.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kSigningProgress = "Signing…";

void start_id_file_picker(SignState& sign, const AreaScope& scope) {
    const std::uint64_t generation = scope.requests.dialog_changes;
    FileDialogRequest request{FileDialogKind::OpenFile, {}};
    request.options.filters = {{std::string(tr("Digital ID")), {"p12", "pfx"}}};
    start_file_dialog(
        scope.transfers, scope.notice, scope.shell, std::move(request), {},
        [&sign, generation](const AreaScope& then, const std::vector<std::string>& paths) {
            SignScope signing = sign_scope(sign, then);
            finish_id_file_pick(signing, generation, paths);
        });
}

void start_signature_picture_picker(SignState& sign, const AreaScope& scope) {
    const std::uint64_t generation = scope.requests.dialog_changes;
    start_file_dialog(
        scope.transfers, scope.notice, scope.shell, signature_picture_request(), {},
        [&sign, generation](const AreaScope& then, const std::vector<std::string>& paths) {
            SignScope signing = sign_scope(sign, then);
            import_signature_image_pick(signing, generation, paths);
        });
}

// The save picker of a signed copy; the dialog closes once it shows, and
// stays with an empty error line when it can't.
void start_signed_copy_picker(SignState& sign, const AreaScope& scope, SigningRequest request) {
    FileDialogRequest dialog{FileDialogKind::SaveFile, {}};
    dialog.options.filters = {{"PDF", {"pdf"}}};
    dialog.options.suggested_name = request.suggested_name;
    dialog.answers_cancel = true;
    const bool was_open = scope.transfers.file_lists->file_dialog_open;
    auto shared = std::make_shared<SigningRequest>(std::move(request));
    start_file_dialog(
        scope.transfers, scope.notice, scope.shell, std::move(dialog),
        binding_for_active_document(scope.documents),
        [&sign, shared](const AreaScope& then, const std::vector<std::string>& paths) {
            SignScope signing = sign_scope(sign, then);
            finish_signed_copy_pick(signing, std::move(*shared), paths);
        });
    const bool started = !was_open && scope.transfers.file_lists->file_dialog_open;
    if (started) {
        drop_pending_signature(sign);
        scope.requests.dialog.reset();
    } else if (sign.pending) {
        sign.pending->error = "";
    }
}

void show_signing_progress(const SignState& sign, const AreaScope& scope) {
    const std::string message(tr(kSigningProgress));
    std::optional<ProgressNotice>& progress = scope.progress_notice;
    const bool ours = progress && progress->message == message;
    if (sign.signing && !progress)
        progress = ProgressNotice{message, 0.0f, false, true};
    else if (!sign.signing && ours)
        progress.reset();
}

}  // namespace

SignScope sign_scope(SignState& sign, const AreaScope& scope) {
    return SignScope{
        .sign = sign,
        .ids = scope.user_settings.digital_ids,
        .remembered_graphic = scope.user_settings.sign_graphic,
        .saved_signature = scope.user_settings.signature,
        .shell = scope.shell.get(),
        .documents = scope.documents,
        .requests = scope.requests,
        .notice = scope.notice,
        .file_watcher = scope.file_watcher,
        .preset_folder = scope.transfers.export_folder,
        .store_listing_enabled = sign.list_store_ids,
        .store = sign::platform_certificate_store(),
        .synchronous = scope.synchronous_work || !scope.shell,
        .repaint = repaint_from_worker(scope.shell),
        .commit_pending_text_edit =
            [edit = scope.edit_scope] { return commit_pending_text_edit(edit()); },
        .commit_pending_edits =
            [edit = scope.edit_scope](engine::DocumentId document) {
                return commit_pending_edits(edit(), document);
            },
        .show_signatures_panel =
            [&workspace = scope.workspace] { show_side_panel(workspace, kSignaturesPanel); },
        .hand_over_signature_check = scope.hand_over_signature_check,
    };
}

void start_signing(SignState& sign, const AreaScope& scope, std::uint64_t page,
                   SignaturePlacement placement, std::optional<std::string> field_name,
                   bool certify) {
    SignScope signing = sign_scope(sign, scope);
    start_digital_signing(signing, page, placement, std::move(field_name), certify, 2);
}

bool sign_dialog_body(SignState& sign, const AreaScope& scope) {
    SignScope signing = sign_scope(sign, scope);
    const bool close = digital_id_setup_dialog_ui(signing);
    if (std::exchange(sign.id_file_pick_requested, false)) start_id_file_picker(sign, scope);
    if (std::exchange(sign.image_pick_requested, false))
        start_signature_picture_picker(sign, scope);
    if (close) drop_pending_signature(sign);
    return close;
}

void poll_signing(SignState& sign, const AreaScope& scope) {
    const bool sign_dialog_open =
        scope.requests.dialog && scope.requests.dialog->kind == Dialog::Sign;
    if (sign.pending && !sign_dialog_open) drop_pending_signature(sign);
    SignScope signing = sign_scope(sign, scope);
    poll_sign_work(signing);
    if (auto request = std::exchange(sign.ready_to_save, std::nullopt))
        start_signed_copy_picker(sign, scope, std::move(*request));
    show_signing_progress(sign, scope);
    if (!sign.pending && scope.shell) release_signature_texture(sign.preview_texture, *scope.shell);
}

}  // namespace ts::ui
