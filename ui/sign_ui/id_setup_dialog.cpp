/*
 * Draws the first two pages of the signing dialog, the ID list and the ID configuration, and hands
 * any other page over to sign_dialog_ui. The state lives in the PendingSignature, whose
 * dialog_page decides what the next frame draws. Buttons that would close the dialog, start work
 * or change the ID list only leave a note in PageRequests, which is acted on after the page is
 * drawn. Reading or creating an ID runs as a background task kept in id_work; while it is set, the
 * configure page lets no second one start.
 */
#include "ui/sign_ui/id_setup_dialog.hpp"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.hpp"
#include "sign/digital_id_file.hpp"
#include "ui/dialogs/secret_text.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/local_file/local_file.hpp"
#include "ui/requests/requests.hpp"
#include "ui/settings/saved_records.hpp"
#include "ui/sign_ui/sign_dialog_widgets.hpp"
#include "ui/sign_ui/digital_id_list.hpp"
#include "ui/sign_ui/new_digital_id.hpp"
#include "ui/sign_ui/sign_dialog.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/color.hpp"
#include "ui/toolkit/keyboard_focus.hpp"
#include "ui/toolkit/named_keys.hpp"
#include "ui/toolkit/steady_height.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/fitted_buttons.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/text_fit.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

constexpr float kRowHeight = 52.0f;
constexpr float kListMaxHeight = 220.0f;
constexpr std::string_view kWorking = "Working…";

// What the buttons of one frame asked for.
struct PageRequests {
    bool close = false;
    bool save_or_continue = false;
    // The index in the ID list, set only when the user confirmed the question, not when Remove was
    // first pressed.
    std::optional<std::size_t> confirmed_removal;
};

// Builds the smaller line under an ID's name. An unusable Windows store ID gives "Windows store  ·
// " and the reason; a usable file ID with an e-mail address gives the address, then issuer and
// expiry. The issuer and expiry are left out for an unusable ID, because the reason takes their
// place.
std::string id_second_line(const DigitalIdEntry& id) {
    // The parts apart, each a whole text for the translators, "  ·  "
    // between them.
    std::vector<std::string> parts;
    if (id.path.starts_with("windows:"))
        parts.emplace_back(tr("Windows store"));
    else if (id.path.starts_with("keychain:"))
        parts.emplace_back(tr("Keychain"));
    if (id.unusable) {
        parts.push_back(*id.unusable);
    } else {
        if (!id.email.empty()) parts.push_back(id.email);
        parts.push_back(fill_placeholders(tr("Issued by: {issuer}, Expires: {expires}"),
                                          {{"issuer", id.issuer}, {"expires", id.expires}}));
    }
    return fmt::format("{}", fmt::join(parts, "  \u00b7  "));
}

// Draws one row per ID and lets a usable one be selected. An invisible button takes the input and
// the space of the row, and everything visible is painted over it through the draw list.
void digital_id_rows(PendingSignature& pending, const std::vector<DigitalIdEntry>& ids,
                     const ThemePalette& palette) {
    ImDrawList* list = ImGui::GetWindowDrawList();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const DigitalIdEntry& id = ids[i];
        const bool usable = !id.unusable;
        // All rows use the same button label, so the index has to make their ImGui IDs differ.
        ImGui::PushID(static_cast<int>(i));
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const float width = ImGui::GetContentRegionAvail().x;
        ImGui::InvisibleButton("digital-id", ImVec2(width, kRowHeight));
        const bool hovered = ImGui::IsItemHovered();
        // Either a mouse press on the row or an activation by keyboard. The mouse button must be
        // up for the second case, so that it stands for the keyboard alone.
        const bool clicked = ImGui::IsItemClicked(ImGuiMouseButton_Left) ||
                             (ImGui::IsItemFocused() && ImGui::IsItemActivated() &&
                              !ImGui::IsMouseDown(ImGuiMouseButton_Left));
        const bool double_clicked = hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
        const ImVec2 end(at.x + width, at.y + kRowHeight);
        // An empty selected_id equals no index, so without a selection no row gets the accent
        // background.
        if (pending.selected_id == i)
            list->AddRectFilled(at, end, to_imgui(palette.accent_bg), 6.0f);
        else if (usable && hovered)
            list->AddRectFilled(at, end, to_imgui(palette.hover_bg), 6.0f);
        const Color32 strong = usable ? palette.text_primary : palette.text_muted;
        icon_image(ImRect(ImVec2(at.x + 10, at.y + 15), ImVec2(at.x + 30, at.y + 35)),
                   "badge-check", 18.0f, usable ? palette.icon : palette.text_muted);
        const FontId name_font = semibold_font(13.0f);
        const FontId line_font{11.5f};
        const std::string second = id_second_line(id);
        // The text starts 40 to the right of the row's edge, and taking off 50 leaves a margin of
        // 10 on the other side.
        const std::string name_shown = elide_to_width(id.name, name_font, width - 50.0f);
        const std::string second_shown = elide_to_width(second, line_font, width - 50.0f);
        draw_text(list, name_font, ImVec2(at.x + 40, at.y + 9), to_imgui(strong), name_shown);
        draw_text(list, line_font, ImVec2(at.x + 40, at.y + 28), to_imgui(palette.text_muted),
                  second_shown);
        // The tooltip is there for text that was cut, so it appears only when one of the two lines
        // was shortened.
        if (hovered && (name_shown != id.name || second_shown != second))
            hover_tooltip(id.name + "\n" + second);
        // Clicks on an unusable row do nothing, so this code never selects an ID that can't sign.
        if (usable && (clicked || double_clicked)) {
            pending.selected_id = i;
            // An open removal question names the ID picked before; choosing a row withdraws it.
            pending.remove_request.pending = false;
            if (double_clicked) pending.dialog_page = kSignPage;
        }
        ImGui::PopID();
    }
}

// Draws the list page: the rows, the removal question when one is open, and the footer buttons. A
// page change made here shows in the next frame, since this frame's page is already being drawn.
void list_page(SignScope& scope, PendingSignature& pending, PageRequests& asked,
               const ThemePalette& palette) {
    dialog_heading("Sign with a Digital ID");
    card_text(tr("Choose the digital ID that you want to use for signing:"), FontId{},
              palette.text_primary);
    vertical_gap(6.0f);
    const std::vector<DigitalIdEntry> ids = scope.ids;  // this frame's copy
    // Three IDs need 156, which fits. Five would need 260, so the area is held at 220 and scrolls.
    const float rows_height = ids.empty() ? 64.0f : kRowHeight * static_cast<float>(ids.size());
    if (ImGui::BeginChild("digital-ids",
                          ImVec2(0, std::clamp(rows_height, 64.0f, kListMaxHeight)))) {
        if (ids.empty())
            card_text(tr("No digital IDs yet."), FontId{}, palette.text_muted);
        else
            digital_id_rows(pending, ids, palette);
    }
    // ImGui wants EndChild after every BeginChild, even one that returned false, so it stands
    // outside the if.
    ImGui::EndChild();
    vertical_gap(10.0f);
    // The index is checked against this frame's list, because it is used below to look up the name
    // and the list may have become shorter since the question was asked.
    const bool removing =
        pending.remove_request.pending && pending.remove_request.index < ids.size();
    if (removing) {
        card_text(fill_placeholders(
                      tr("Remove \"{name}\" from this list? The file itself is not deleted."),
                      {{"name", ids[pending.remove_request.index].name}}),
                  FontId{}, palette.text_primary);
        const std::string remove(tr("Remove")), cancel(tr("Cancel"));
        const RowButton buttons[] = {{remove, true}, {cancel, false}};
        // A scope of its own: the footer below has a "Cancel" too.
        ImGui::PushID("id-list-confirm");
        if (const auto clicked = right_to_left_buttons(buttons)) {
            // The answer is the position in the buttons array: 0 is Remove, and anything else here
            // is Cancel.
            if (*clicked == 0)
                asked.confirmed_removal = pending.remove_request.index;
            else
                pending.remove_request.pending = false;
        }
        ImGui::PopID();
        vertical_gap(10.0f);
    }
    if (footer_button(tr("Configure New Digital ID"), false, true).clicked) {
        pending.dialog_page = kConfigurePage;
        // An error belongs to the page it arose on, so it is cleared at the page change.
        pending.error.reset();
    }
    // While the question is open its own Remove button is showing, so the footer leaves this one
    // out.
    if (!removing) {
        ImGui::SameLine();
        // Entries of a system store are only listed here and can't be taken off the list, so the
        // button is enabled for file entries alone.
        const bool can_remove = pending.selected_id && *pending.selected_id < ids.size() &&
                                !is_system_store_id(ids[*pending.selected_id]);
        if (footer_button(tr("Remove"), false, can_remove).clicked && can_remove)
            pending.remove_request = {true, *pending.selected_id};
    }
    ImGui::SameLine();
    // The answer isn't used: this page has no text field that would need the focus.
    page_newly_shown(scope.sign, kIdListPage);
    const std::string go(tr("Continue")), cancel(tr("Cancel"));
    const RowButton buttons[] = {{go, true, 0.0f, pending.selected_id.has_value()},
                                 {cancel, false}};
    // Enter takes the selected ID, as the primary button does, unless the
    // keyboard moved to another control.
    const bool entered =
        !removing && ImGui::GetActiveID() == 0 && !keyboard_focus_shown() && enter_pressed();
    std::optional<std::size_t> clicked = right_to_left_buttons(buttons);
    // A click on a button wins over Enter in the same frame, so Cancel is not turned into
    // Continue.
    if (entered && !clicked) clicked = 0;
    if (clicked) {
        // Enter reaches this point without passing the button's enabled state, so the selection
        // has to be checked again.
        if (*clicked == 0 && pending.selected_id) {
            pending.dialog_page = kSignPage;
            pending.error.reset();
        } else if (*clicked == 1) {
            asked.close = true;
        }
    }
}

void key_algorithm_combo(DigitalIdSetupForm& form) {
    // A stored number past the end of the table shows the last choice. new_key limits it in the
    // same way, so the key that is made matches the label shown.
    const std::size_t shown =
        std::min<std::uint64_t>(form.key_algorithm, key_algorithm_choices.size() - 1);
    ImGui::SetNextItemWidth(260.0f);
    // Returns early while the list is closed, because EndCombo may only be called after a combo
    // that opened.
    if (!fitted_combo("##key-alg", key_algorithm_label(key_algorithm_choices[shown]))) return;
    for (std::size_t i = 0; i < key_algorithm_choices.size(); ++i) {
        const bool selected = i == shown;
        if (ImGui::Selectable(imgui_label(key_algorithm_label(key_algorithm_choices[i])).c_str(),
                              selected))
            form.key_algorithm = i;
        if (selected) ImGui::SetItemDefaultFocus();
    }
    ImGui::EndCombo();
}

// True when Enter left the confirmation field.
bool new_id_form_grid(SignState& sign, DigitalIdSetupForm& form, bool focus) {
    FormGrid grid("new-id", 12.0f, 8.0f);
    if (!grid.open()) return false;
    grid.row("Name");
    // ImGui gives the focus to the next widget, so this has to come right before the name field.
    if (focus) ImGui::SetKeyboardFocusHere();
    plain_field("##new-id-name", form.name, 260.0f);
    grid.row("Organizational Unit");
    plain_field("##new-id-unit", form.organizational_unit, 260.0f);
    grid.row("Organization Name");
    plain_field("##new-id-organization", form.organization, 260.0f);
    grid.row("Email Address");
    plain_field("##new-id-email", form.email, 260.0f);
    grid.row("Country/Region");
    plain_field("##new-id-country", form.country, 60.0f, "US", 2);
    grid.row("Key Algorithm");
    key_algorithm_combo(form);
    grid.row("Password");
    secret_field(sign, "##new-id-password", form.password, 200.0f);
    grid.row("Confirm Password");
    return secret_field(sign, "##new-id-confirm", form.confirm_password, 200.0f);
}

// Here true means that Browse was pressed, not that Enter left a field as in new_id_form_grid.
bool id_file_grid(SignState& sign, DigitalIdSetupForm& form, bool focus) {
    FormGrid grid("id-file", 12.0f, 8.0f);
    if (!grid.open()) return false;
    grid.row("File (.p12, .pfx)");
    if (focus) ImGui::SetKeyboardFocusHere();
    plain_field("##id-file-path", form.file_path, 220.0f);
    ImGui::SameLine();
    const bool browse = footer_button(tr("Browse…"), false, true).clicked;
    grid.row("Password");
    secret_field(sign, "##id-file-password", form.file_password, 200.0f);
    return browse;
}

// Draws the configure page. Both forms work on the same setup_form, so switching between them with
// the radio buttons loses nothing that was typed.
void configure_page(SignScope& scope, PendingSignature& pending, PageRequests& asked,
                    const ThemePalette& palette) {
    DigitalIdSetupForm& form = pending.setup_form;
    dialog_heading("Configure a Digital ID for Signing");
    if (themed_radio_button(tr("Use a Digital ID from a file"), !form.create_new).clicked)
        form.create_new = false;
    if (themed_radio_button(
            tr("Create a new Digital ID (self-signed, saved to a password-protected file)"),
            form.create_new)
            .clicked)
        form.create_new = true;
    vertical_gap(8.0f);
    const bool focus = page_newly_shown(scope.sign, kConfigurePage);
    bool entered = false;
    // The two forms differ in height; the Save button stays put.
    steady_height("id-form", [&] {
        if (form.create_new) {
            entered = new_id_form_grid(scope.sign, form, focus);
            card_text(tr("Valid for 5 years, for digital signatures. Self-signed IDs are usually "
                         "not trusted by others."),
                      FontId{}, palette.text_muted);
        } else if (id_file_grid(scope.sign, form, focus)) {
            // Only a request: the picker is opened elsewhere, and its answer comes back through
            // finish_id_file_pick.
            scope.sign.id_file_pick_requested = true;
        }
    });
    vertical_gap(6.0f);
    dialog_error_line(pending.error);
    // While a worker runs, Back, Save and Enter are all blocked, so its answer finds the page
    // still open and no second task replaces it. Cancel stays available.
    const bool working = scope.sign.id_work.has_value();
    if (working) card_text(tr(kWorking), FontId{}, palette.text_muted);
    // With an empty list there is no list page worth going back to, so Back is left out.
    if (!scope.ids.empty()) {
        if (footer_button(tr("Back"), false, !working).clicked && !working) {
            pending.dialog_page = kIdListPage;
            pending.error.reset();
        }
        ImGui::SameLine();
    }
    const std::string go(tr(form.create_new ? "Save" : "Continue")), cancel(tr("Cancel"));
    const RowButton buttons[] = {{go, true, 0.0f, !working}, {cancel, false}};
    if (const auto clicked = right_to_left_buttons(buttons)) {
        if (*clicked == 0 && !working)
            asked.save_or_continue = true;
        else if (*clicked == 1)
            asked.close = true;
    }
    // Enter in the confirmation field bypasses the button, so the check for running work is needed
    // here too.
    if (entered && !working) asked.save_or_continue = true;
}

// Starts the worker for the chosen form. The text returned covers only what fails before or at the
// start, such as passwords that don't match; the outcome of the work itself arrives through
// poll_sign_work.
void save_or_continue(SignScope& scope, PendingSignature& pending) {
    const std::optional<std::string> failed =
        pending.setup_form.create_new ? create_new_digital_id(scope, pending.setup_form)
                                      : import_digital_id_file(scope, pending.setup_form);
    if (failed) pending.error = *failed;
    // A worker that already answered (run in the frame) shows at once.
    poll_sign_work(scope);
}

}  // namespace

std::string sign_error_text(const sign::SignError& error) { return error.message(); }

std::string id_file_error_text(const sign::SignError& error) {
    if (error.kind() == sign::SignError::Kind::WrongPassword) return "The password is incorrect.";
    return sign_error_text(error);
}

AddedIdAnswer read_id_file_certificate(const std::string& path, std::string& password) {
    auto bytes = read_local_file(path);
    if (!bytes) {
        // The password is taken by reference and must be wiped on each way out, so the early
        // return needs its own call.
        wipe_text(password);
        return std::unexpected(path + ": " + bytes.error());
    }
    auto identity = sign::read_digital_id_file(*bytes, password);
    // Wiped before the result is looked at, which covers success and failure with one call.
    wipe_text(password);
    if (!identity) return std::unexpected(id_file_error_text(identity.error()));
    // Only the certificate is handed on. The private key that was decoded with it goes away with
    // identity when the function returns.
    return AddedId{path, std::move(identity->certificate)};
}

std::optional<std::string> import_digital_id_file(SignScope& scope,
                                                  const DigitalIdSetupForm& form) {
    // The worker gets its own copies of path and password, since the form may change while it
    // runs. The lambda has to be mutable because read_id_file_certificate wipes the password it is
    // given.
    auto task = BackgroundTask<AddedIdAnswer>::start(
        [path = form.file_path, password = form.file_password]() mutable {
            return read_id_file_certificate(path, password);
        },
        scope.repaint, scope.synchronous);
    if (!task) return task.error();
    // The dialog_changes count is kept with the task, to tell which showing of the dialog it was
    // started from.
    scope.sign.id_work = IdWork{scope.requests.dialog_changes, std::move(*task)};
    return std::nullopt;
}

void finish_id_file_pick(SignScope& scope, std::uint64_t generation,
                         const std::vector<std::string>& paths) {
    // If the picker was opened at count 7 and the dialog has changed since, the count is now 8 and
    // the path is dropped. Otherwise it could end up in the form of a different signing.
    if (paths.empty() || !scope.sign.pending || generation != scope.requests.dialog_changes) return;
    // A path may hold bytes that aren't valid UTF-8, and the text field needs text that is. Only
    // the first path is used.
    scope.sign.pending->setup_form.file_path = base::utf8_lossy(paths.front());
}

bool digital_id_setup_dialog_ui(SignScope& scope) {
    // With no signing under way there is nothing to draw, and true asks the caller to close the
    // dialog.
    if (!scope.sign.pending) return true;
    PendingSignature& pending = *scope.sign.pending;
    if (pending.dialog_page != kIdListPage && pending.dialog_page != kConfigurePage)
        return sign_dialog_ui(scope);
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    PageRequests asked;
    if (pending.dialog_page == kIdListPage)
        list_page(scope, pending, asked, palette);
    else
        configure_page(scope, pending, asked, palette);
    // Both requests are carried out after the page is drawn, so the ID list and the form don't
    // change halfway through a frame.
    if (asked.save_or_continue) save_or_continue(scope, pending);
    if (asked.confirmed_removal) remove_digital_id(scope, *asked.confirmed_removal);
    return asked.close;
}

}  // namespace ts::ui
