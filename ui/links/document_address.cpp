/*
 * Turns an address a document asks for into either a refusal notice or a request that waits for
 * the user; nothing is opened here. The engine's check decides which, and who_asks supplies the
 * start of the notice.
 */
#include "ui/links/document_address.hpp"

#include <string>

#include "engine/link_address.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// A mailto that asks for files or hides instructions is no address of the
// wrong kind, so it is not told which kinds open.
bool risky_email(const engine::LinkAddressError& error) {
    using Kind = engine::LinkAddressError::Kind;
    return error.kind() == Kind::AttachFile || error.kind() == Kind::EncodedText;
}

}  // namespace

// The returned words are also the key for tr, so changing them here means changing the
// translations too. Link leaves the switch and shares the final return.
std::string_view who_asks(LinkSource who) {
    switch (who) {
        case LinkSource::Button:
            return "A button";
        case LinkSource::Script:
            return "A script";
        case LinkSource::Link:
            break;
    }
    return "A link";
}

void check_document_address(Requests& requests, NoticeState& notice, std::string_view address,
                            LinkSource who) {
    auto checked = engine::check_web_link_address(address);
    // Refusals come before the test for a waiting prompt, so a bad address gets its notice even
    // while another link waits.
    if (!checked) {
        const std::string_view refusal =
            risky_email(checked.error())
                ? tr("{who} in this document tried to open an address Tessolan won't open: {e}.")
                : tr("{who} in this document tried to open an address Tessolan won't open: {e}. "
                     "Only web (http, https) and email (mailto) links open from documents.");
        set_notice_text(notice, fill_placeholders(refusal, {{"who", std::string(tr(who_asks(who)))},
                                                            {"e", checked.error().message()}}));
        return;
    }
    if (requests.pending_external_link || requests.pending_linked_pdf) return;
    requests.pending_external_link = ExternalLinkRequest{std::move(*checked), who};
}

}  // namespace ts::ui
