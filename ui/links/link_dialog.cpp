/*
 * Carries a link dialog from its opening to one document edit, with LinkDialogState as the state
 * its steps share. open_link_dialog fills that state from the active tab and requests the dialog;
 * link_dialog then draws it frame by frame and edits it in place. On OK, confirmed_link_edit
 * builds the edit and stores it in the state, and apply_confirmed_link applies it before the
 * dialog closes. The document id and edit count taken at opening let a change of an existing link
 * be refused once its index may mean another link.
 */
#include "ui/links/link_dialog.hpp"

#include <imgui.h>

#include <algorithm>
#include <utility>

#include "base/white_space.hpp"
#include "engine/web_links.hpp"
#include "ui/editing/dialog_footer_cells.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/links/link_rows.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/shared_labels.hpp"
#include "ui/widgets/notice.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

// The existing link's look, and its action as the dialog's choice.
void fill_from_link(LinkDialogState& state, const annot::LinkInfo& link) {
    state.link_index = link.index;
    state.area = {link.rect[0], link.rect[1], link.rect[2], link.rect[3]};
    state.appearance = link.appearance;
    if (const auto* page = std::get_if<annot::LinkAction::GoToPage>(&link.action.value)) {
        state.open_web_page = false;
        // The action counts pages from 0 and the dialog from 1: index 2 is shown as 3, and
        // link_dialog_command subtracts the 1 again.
        state.target_page = page->index + 1;
    } else if (const auto* web =
                   std::get_if<annot::LinkAction::OpenWebAddress>(&link.action.value)) {
        state.web_address = web->address;
    } else {
        // Both flags are needed. link_dialog_command tests open_web_page first, so if it stayed
        // true, OK would replace the kept action with a web address.
        state.open_web_page = false;
        state.keep_action = true;
    }
}

// Page and index must both match. The pointer leads into the session's list, so the caller copies
// what it needs before anything changes the document.
const annot::LinkInfo* find_link(engine::Session& session, std::uint64_t page,
                                 std::uint64_t index) {
    const std::vector<annot::LinkInfo>& links = engine::session_links(session);
    const auto found = std::ranges::find_if(links, [&](const annot::LinkInfo& link) {
        return link.page == page && link.index == index;
    });
    return found == links.end() ? nullptr : &*found;
}

void action_section(LinkDialogState& state, std::uint64_t page_count, const ThemePalette& palette) {
    if (state.keep_action) {
        card_text(tr("The existing action will be preserved."), {}, palette.text_primary);
        return;
    }
    // A click is stored before the rows below are drawn, so they follow the new choice in the same
    // frame. Both rows are drawn either way; their first argument tells whether their choice is
    // the selected one.
    if (themed_radio_button(tr("Open a web page"), state.open_web_page).clicked)
        state.open_web_page = true;
    web_address_row(state.open_web_page, state.web_address);
    if (themed_radio_button(tr("Go to a page view"), !state.open_web_page).clicked)
        state.open_web_page = false;
    page_destination_row(!state.open_web_page, state.target_page, page_count);
}

}  // namespace

void open_link_dialog(Documents& documents, std::optional<LinkDialogState>& link_props,
                      Requests& requests, NoticeState& notice, std::uint64_t page,
                      std::optional<engine::Rect> area, bool edit, std::uint64_t annotation_index) {
    const DocumentTab* tab = active_document_tab(documents);
    engine::Session* session =
        tab ? engine::find_session(documents.engine, tab->document_id) : nullptr;
    if (!session) return;
    LinkDialogState state;
    state.page = page;
    state.document = session->id;
    state.edit_count = session->edit_count;
    if (edit) {
        // A change looks its link up again and takes the area from it, so the area argument
        // matters for new links alone. Returning here leaves link_props and the dialog request as
        // they were.
        const annot::LinkInfo* link = find_link(*session, page, annotation_index);
        if (!link) {
            set_status_message(notice, kLinkGone, {});
            return;
        }
        fill_from_link(state, *link);
    } else {
        state.area = area.value_or(engine::Rect{});
    }
    link_props = std::move(state);
    requests.dialog = DialogKind{Dialog::LinkProps, 0};
}

bool link_ok_allowed(const LinkDialogState& state) {
    if (state.keep_action || !state.open_web_page) return true;
    const std::string_view address = base::trim_white_space(state.web_address);
    // The length is taken after trimming: " abc " has 3 bytes left and fails, "a.bc" passes with
    // 4. The bare prefix is long enough, so it needs its own test.
    return address.size() >= 4 && address != "https://";
}

LinkDialogAnswer link_properties_dialog(LinkDialogState& state, std::uint64_t page_count,
                                        const ThemePalette& palette) {
    card_text(tr(state.link_index ? "Link Properties" : "Create Link"), semibold_font(18.0f),
              palette.text_primary);
    vertical_gap(8.0f);
    section_heading("Link Appearance");
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6.0f, 5.0f));
    if (ImGui::BeginTable("link-appearance", 2, ImGuiTableFlags_SizingFixedFit)) {
        link_appearance_rows(state.appearance);
        ImGui::EndTable();
    }
    // The pop stands outside the if because the push happened whether or not the table opened;
    // EndTable, in contrast, may follow only a BeginTable that returned true.
    ImGui::PopStyleVar();
    vertical_gap(8.0f);
    section_heading("Link Action");
    action_section(state, page_count, palette);
    // Evaluated after the action section, so the hint and the OK button reflect what was typed or
    // chosen in this very frame.
    const bool ok_allowed = link_ok_allowed(state);
    if (!ok_allowed) card_text(tr("Type the web address."), {}, palette.text_muted);
    vertical_gap(12.0f);
    LinkDialogAnswer answer;
    if (const auto clicked = ok_cancel_footer(ok_allowed)) {
        answer.ok = *clicked == 0;
        answer.cancel = *clicked == 1;
    }
    return answer;
}

engine::DocumentEdit link_dialog_command(const LinkDialogState& state) {
    // Left empty, the target tells EditLink to keep the link's present action.
    std::optional<engine::LinkTarget> target;
    if (state.open_web_page) {
        target = engine::LinkTarget{
            engine::LinkTarget::WebAddress{std::string(base::trim_white_space(state.web_address))}};
    } else if (!state.keep_action) {
        // The number is unsigned, so 0 is raised to 1 before the subtraction; it gives index 0
        // instead of wrapping round. A typed 3 gives index 2.
        target = engine::LinkTarget{
            engine::LinkTarget::Page{std::max<std::uint64_t>(state.target_page, 1) - 1}};
    }
    if (!state.link_index) {
        return engine::edits::AddLink{target.value_or(engine::LinkTarget{}), state.appearance,
                                      state.page, state.area};
    }
    // The empty first value is the rectangle: the dialog does not move an existing link.
    return engine::edits::EditLink{std::nullopt, std::move(target), state.appearance, state.page,
                                   *state.link_index};
}

std::optional<engine::DocumentEdit> confirmed_link_edit(Documents& documents, NoticeState& notice,
                                                        const LinkDialogState& state) {
    // A change names its link by index, and any edit or a switch to another document can make that
    // index mean something else. A new link has no index to go stale.
    if (state.link_index) {
        const DocumentTab* tab = active_document_tab(documents);
        const engine::Session* session =
            tab ? engine::find_session(documents.engine, tab->document_id) : nullptr;
        if (!session || session->id != state.document || session->edit_count != state.edit_count) {
            set_status_message(notice, kLinkGone, {});
            return std::nullopt;
        }
    }
    return link_dialog_command(state);
}

namespace {

void link_dialog(std::optional<LinkDialogState>& state, const AreaScope& scope,
                 DialogFrame& frame, ShellContext& context) {
    if (!state) {
        frame.close_requested = true;
        return;
    }
    const LinkDialogAnswer answer = link_properties_dialog(
        *state, active_page_count(scope.documents), theme_palette(context.imgui()));
    // A refused change leaves confirmed_edit empty. The dialog closes all the same, and the notice
    // says why nothing changed.
    if (answer.ok) state->confirmed_edit = confirmed_link_edit(scope.documents, scope.notice, *state);
    frame.close_requested = answer.ok || answer.cancel;
}

void apply_confirmed_link(std::optional<LinkDialogState>& state, const AreaScope& scope,
                          DialogFrame&) {
    // After Cancel or a refused change there is no stored edit, and nothing is applied.
    if (!state || !state->confirmed_edit) return;
    apply_edit(scope.edit_scope(), std::move(*state->confirmed_edit));
    state.reset();
}

constexpr DialogEntry<std::optional<LinkDialogState>> kLinkDialogs[] = {
    {.kind = Dialog::LinkProps, .draw = link_dialog, .before_close = apply_confirmed_link},
};

}  // namespace

std::span<const DialogEntry<std::optional<LinkDialogState>>> link_dialogs() { return kLinkDialogs; }

}  // namespace ts::ui
