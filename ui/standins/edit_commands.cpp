/*
 * Checks an address that a document wants opened and leaves it as a prompt on the app, or explains
 * the refusal in a status message; nothing is opened here. The link dialog part answers with a
 * not-built body and turns the dialog state into an add or edit command.
 */
#include "ui/standins/edit_commands.hpp"

#include <string>

#include "ui/app/app.hpp"
#include "ui/app/notice.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/standins/not_built.hpp"

namespace ts::ui {

void check_document_address(App& app, std::string_view address, LinkSource source) {
    const auto has_scheme = [address](std::string_view scheme) {
        if (address.size() < scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i) {
            const char c = address[i];
            if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != scheme[i])
                return false;
        }
        return true;
    };
    if (!has_scheme("http://") && !has_scheme("https://") && !has_scheme("mailto:")) {
        // Indexed by the source's numeric value, so the order must follow LinkSource.
        constexpr std::string_view kWho[] = {"A link", "A button", "A script"};
        set_status_message(app,
                           "{who} in this document tried to open an address Tessolan won't "
                           "open: {e}. Only web (http, https) and email (mailto) links open "
                           "from documents.",
                           {{"who", tr(kWho[static_cast<std::size_t>(source)])},
                            {"e", tr("the address is not a web or email address")}});
        return;
    }
    // A pending prompt of either kind wins, and the later address is dropped without a message.
    if (app.external_link_prompt || app.linked_pdf_prompt) return;
    app.external_link_prompt = LinkPrompt{std::string(address), source};
}

LinkDialogAnswer link_properties_dialog(LinkPropertiesState&, std::uint64_t, const ThemePalette&) {
    return {false, not_built_body("Link properties")};
}

engine::DocumentEdit link_dialog_command(const LinkPropertiesState& state) {
    // Index 0 is an existing link; only an absent index means a new one.
    if (!state.index)
        return engine::edits::AddLink{state.target, state.appearance, state.page, state.rectangle};
    return engine::edits::EditLink{state.rectangle, state.target, state.appearance, state.page,
                                   *state.index};
}

}  // namespace ts::ui
