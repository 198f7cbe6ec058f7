#include "ui/sign_ui/sign_dialog.hpp"

#include <imgui.h>

#include <array>
#include <utility>

#include "base/log.hpp"
#include "base/utf8.hpp"
#include "engine/edit_history.hpp"
#include "engine/save_session.hpp"
#include "sign/digital_id_file.hpp"
#include "sign/store_identities.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/dialogs/secret_text.hpp"
#include "ui/file_watch/file_stamp.hpp"
#include "ui/file_watch/file_watcher.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/local_file/local_file.hpp"
#include "ui/local_file/save_bytes.hpp"
#include "ui/requests/requests.hpp"
#include "ui/sign_ui/appearance_block.hpp"
#include "ui/sign_ui/appearance_choice.hpp"
#include "ui/sign_ui/sign_dialog_widgets.hpp"
#include "ui/sign_ui/digital_id_list.hpp"
#include "ui/sign_ui/id_setup_dialog.hpp"
#include "ui/sign_ui/signature_picture_pick.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/notice.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

namespace {

constexpr std::array<std::string_view, 3> kPermissions{
    "No changes allowed", "Form fill-in and digital signatures",
    "Annotations, form fill-in, and digital signatures"};

void permission_combo(std::uint8_t& permission) {
    const std::size_t shown = std::clamp<std::uint8_t>(permission, 1, 3) - 1u;
    ImGui::SetNextItemWidth(300.0f);
    std::string storage;
    const std::string preview(text_for_imgui(tr(kPermissions[shown]), storage));
    if (!ImGui::BeginCombo("##certify-p", preview.c_str())) return;
    for (std::size_t i = 0; i < kPermissions.size(); ++i) {
        std::string item_storage;
        const std::string label = std::string(text_for_imgui(tr(kPermissions[i]), item_storage)) +
                                  "##p" + std::to_string(i);
        if (ImGui::Selectable(label.c_str(), i == shown))
            permission = static_cast<std::uint8_t>(i + 1);
    }
    ImGui::EndCombo();
}

// Returns true when Enter left the password field.
bool sign_form_grid(SignScope& scope, PendingSignature& pending, const DigitalIdEntry& id,
                    const ThemePalette& palette) {
    bool entered = false;
    FormGrid grid("sign-as", 12.0f, 8.0f);
    if (!grid.open()) return false;
    if (pending.certify) {
        grid.row("Permitted actions after certifying");
        permission_combo(pending.permission);
    }
    grid.row("Reason");
    plain_field("##sign-reason", pending.reason, 260.0f, "Optional");
    grid.row("Location");
    plain_field("##sign-location", pending.location, 260.0f, "Optional");
    if (id.path.starts_with("windows:") || id.path.starts_with("keychain:")) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TableNextColumn();
        card_text(tr(id.path.starts_with("windows:")
                         ? "The key is in the Windows certificate store, which may ask to allow "
                           "Tessolan to use it."
                         : "The key is in the macOS Keychain, which may ask to allow Tessolan "
                           "to use it."),
                  FontId{}, palette.text_muted);
    } else {
        grid.row("Digital ID password");
        if (page_newly_shown(scope.sign, kSignPage)) ImGui::SetKeyboardFocusHere();
        entered = secret_field(scope.sign, "##sign-password", pending.password, 200.0f);
    }
    return entered;
}

std::string placeholder_filled(std::string_view text_template, std::string_view value) {
    std::string text(text_template);
    if (const auto at = text.find("{}"); at != std::string::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace

std::string signed_copy_name(std::string_view file_name) {
    while (file_name.ends_with(".pdf")) file_name.remove_suffix(4);
    while (file_name.ends_with(".PDF")) file_name.remove_suffix(4);
    return std::string(file_name) + "_signed.pdf";
}

SigningKeyAnswer read_signing_key(const std::string& id, std::string& password,
                                  const sign::CertificateStore& store) {
    if (id.starts_with("keychain:")) {
        wipe_text(password);
        return std::unexpected(id + ": Keychain identities are only available on macOS");
    }
    if (id.starts_with("windows:")) {
        wipe_text(password);
        auto opened = sign::open_store_identity(id, store);
        if (!opened) return std::unexpected(opened.error().message());
        return std::move(*opened);
    }
    auto bytes = read_local_file(id);
    if (!bytes) {
        wipe_text(password);
        return std::unexpected(id + ": " + bytes.error());
    }
    auto identity = sign::read_digital_id_file(*bytes, password);
    wipe_text(password);
    if (!identity) return std::unexpected(id_file_error_text(identity.error()));
    return std::move(*identity);
}

void run_sign_action(SignScope& scope) {
    if (!scope.sign.pending || scope.sign.key_work) return;
    PendingSignature& pending = *scope.sign.pending;
    if (scope.commit_pending_text_edit && !scope.commit_pending_text_edit()) {
        pending.error = "";
        return;
    }
    const DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab) {
        pending.error = "no document";
        return;
    }
    if (!pending.selected_id || *pending.selected_id >= scope.ids.size() ||
        scope.ids[*pending.selected_id].unusable) {
        pending.error = "Choose a digital ID.";
        return;
    }
    const std::string id = scope.ids[*pending.selected_id].path;
    const engine::Session* session = session_of(scope.documents, tab->document_id);
    KeyWork work;
    work.generation = scope.requests.dialog_changes;
    if (auto graphic = graphic_for_signing(pending, scope.saved_signature)) {
        work.options = sign_options_for(pending, std::move(*graphic));
        work.options->labels = interface_signature_labels().labels;
    } else {
        work.options = std::unexpected(graphic.error());
    }
    work.graphic = pending.graphic;
    work.document = tab->document_id;
    work.suggested_name = signed_copy_name(session ? session->file_name : std::string());
    auto task = BackgroundTask<SigningKeyAnswer>::start(
        [id, password = pending.password, store = &scope.store]() mutable {
            return read_signing_key(id, password, *store);
        },
        scope.repaint, scope.synchronous);
    if (!task) {
        pending.error = task.error();
        return;
    }
    work.task = std::move(*task);
    scope.sign.key_work = std::move(work);
    pending.error.reset();
}

bool sign_dialog_ui(SignScope& scope) {
    if (!scope.sign.pending) return true;
    PendingSignature& pending = *scope.sign.pending;
    if (!pending.selected_id || *pending.selected_id >= scope.ids.size()) {
        pending.dialog_page = kIdListPage;
        return false;
    }
    const DigitalIdEntry id = scope.ids[*pending.selected_id];
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    dialog_heading(
        fill_placeholders(tr("{verb} as \"{name}\""),
                          {{"verb", tr(pending.certify ? "Certify" : "Sign")}, {"name", id.name}}));
    if (signature_is_visible(pending)) {
        signature_appearance_block(scope, pending, id.name);
        vertical_gap(6.0f);
    } else {
        card_text(tr("The signature will be invisible."), FontId{}, palette.text_primary);
        vertical_gap(6.0f);
    }
    const bool entered = sign_form_grid(scope, pending, id, palette);
    vertical_gap(6.0f);
    dialog_error_line(pending.error);
    const bool working = scope.sign.key_work.has_value();
    if (working) card_text(tr("Working…"), FontId{}, palette.text_muted);
    if (footer_button(tr("Back"), false, !working).clicked && !working) {
        pending.dialog_page = kIdListPage;
        pending.error.reset();
        return false;
    }
    ImGui::SameLine();
    const std::string go(tr("Sign")), cancel(tr("Cancel"));
    const RowButton buttons[] = {{go, true, 0.0f, !working}, {cancel, false}};
    const auto clicked = right_to_left_buttons(buttons);
    if (clicked == 1u) return true;
    if ((clicked == 0u || entered) && !working) {
        run_sign_action(scope);
        poll_sign_work(scope);
    }
    return false;
}

std::optional<std::string> sign_and_save(SignScope& scope, SigningRequest request,
                                         std::string path) {
    if (scope.commit_pending_edits && !scope.commit_pending_edits(request.document))
        return std::string();
    if (scope.sign.signing) return std::string(tr("Another signed copy is still being saved."));
    auto copy = engine::prepare_signing(scope.documents.engine, request.document,
                                        signer_options(request.options));
    if (!copy) return copy.error().message();
    auto task = BackgroundTask<std::expected<cos::SharedBytes, std::string>>::start(
        [copy = std::move(*copy), identity = std::move(request.identity), path,
         could_not_save = std::string(
             tr("Could not save: {}"))]() -> std::expected<cos::SharedBytes, std::string> {
            auto bytes = engine::sign_prepared(copy, identity);
            if (!bytes) return std::unexpected(bytes.error().message());
            if (auto saved = save_bytes_atomically(path, **bytes); !saved)
                return std::unexpected(placeholder_filled(could_not_save, saved.error().text));
            return std::move(*bytes);
        },
        scope.repaint, scope.synchronous);
    if (!task) return task.error();
    scope.sign.signing =
        SigningWork{request.document, std::move(path), request.graphic, std::move(*task)};
    return std::nullopt;
}

void finish_signed_copy_pick(SignScope& scope, SigningRequest request,
                             const std::vector<std::string>& paths) {
    if (paths.empty()) {
        // The signature is made only into the chosen file: without one the
        // document stays as it was, which the user must not take for signed.
        set_notice_text(scope.notice, std::string(tr("Nothing was signed: no file was chosen "
                                                     "for the signed copy.")));
        base::logf(base::LogLevel::info, "tessolan::sign",
                   "signing of {} cancelled at the save dialog: nothing was signed",
                   request.suggested_name);
        return;
    }
    if (auto failed = sign_and_save(scope, std::move(request), paths.front());
        failed && !failed->empty())
        set_notice_text(scope.notice, std::move(*failed));
    poll_sign_work(scope);
}

void finish_signing(SignScope& scope, const SigningWork& work,
                    const std::expected<cos::SharedBytes, std::string>& answer) {
    if (!answer) {
        set_notice_text(scope.notice, answer.error());
        return;
    }
    base::logf(base::LogLevel::info, "tessolan::sign", "signed copy saved to {}",
               base::utf8_lossy(work.path));
    const engine::SignatureRecheck recheck = scope.hand_over_signature_check
                                                 ? engine::SignatureRecheck::Later
                                                 : engine::SignatureRecheck::InCall;
    const auto reloaded = engine::reload_after_signing(scope.documents.engine, work.document,
                                                       *answer, work.path, recheck);
    if (scope.hand_over_signature_check) scope.hand_over_signature_check(work.document);
    if (!reloaded) {
        // The tab keeps its own file, and the watcher with it.
        set_notice_text(scope.notice, reloaded.error().message());
        return;
    }
    watch_document_file(scope.file_watcher, work.document, read_path_stamp(work.path));
    scope.remembered_graphic = work.graphic;
    if (const auto tab = tab_of_document(scope.documents, work.document)) {
        DocumentTab& shown = scope.documents.tabs[*tab];
        if (const engine::Session* session = session_of(scope.documents, work.document))
            refresh_tab_after_edit(shown, session_pages(*session));
        invalidate_page_images(shown);
    }
    if (scope.show_signatures_panel) scope.show_signatures_panel();
    set_notice_text(scope.notice, fill_placeholders(tr("Signed and saved to {path}"),
                                                    {{"path", base::utf8_lossy(work.path)}}));
}

void poll_sign_work(SignScope& scope) {
    SignState& sign = scope.sign;
    if (sign.id_work) {
        if (auto answer = sign.id_work->task.take()) {
            const std::uint64_t generation = sign.id_work->generation;
            sign.id_work.reset();
            const bool same_dialog = sign.pending && generation == scope.requests.dialog_changes;
            if (*answer) {
                // A saved ID stays in the list even when its dialog is gone.
                const std::size_t index =
                    remember_digital_id(scope, (*answer)->path, (*answer)->certificate);
                if (same_dialog) {
                    PendingSignature& pending = *sign.pending;
                    pending.selected_id = index;
                    pending.dialog_page = kIdListPage;
                    pending.error.reset();
                    reset_setup_form(pending.setup_form);
                }
            } else if (same_dialog) {
                sign.pending->error = answer->error();
            }
        }
    }
    if (sign.key_work) {
        if (auto answer = sign.key_work->task.take()) {
            KeyWork work = std::move(*sign.key_work);
            sign.key_work.reset();
            if (sign.pending && work.generation == scope.requests.dialog_changes) {
                if (!*answer) {
                    sign.pending->error = answer->error();
                } else if (!work.options) {
                    sign.pending->error = work.options.error();
                } else {
                    sign.ready_to_save = SigningRequest{
                        std::move(*work.options), std::move(work.graphic), std::move(**answer),
                        work.document, std::move(work.suggested_name)};
                }
            }
        }
    }
    poll_signature_picture(scope);
    if (sign.signing) {
        if (auto answer = sign.signing->task.take()) {
            const SigningWork work = std::move(*sign.signing);
            sign.signing.reset();
            finish_signing(scope, work, *answer);
        }
    }
}

}  // namespace ts::ui
