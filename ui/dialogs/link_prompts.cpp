#include "ui/dialogs/link_prompts.hpp"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "base/utf8.hpp"
#include "engine/link_address.hpp"
#include "ui/dialogs/modal_close.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/links/document_address.hpp"
#include "ui/widgets/notice.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/prompt_window.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kMailto = "mailto:";
constexpr float kPathBoxHeight = 160.0f;
constexpr float kAddressBoxHeight = 120.0f;

// A box as tall as its text up to `limit` points, then scrolling at that
// height (every limit here is above the 64 points a scrolled box keeps).
void scrolled_text(const char* id, const std::string& text, float limit,
                   const ThemePalette& palette) {
    const float inner = ImGui::GetContentRegionAvail().x - 16.0f;
    const float height = wrapped_text_size(text, inner).y + 16.0f;
    ImGui::PushStyleColor(ImGuiCol_ChildBg, to_imgui(palette.subtle_bg));
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, 6.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8.0f, 8.0f));
    if (ImGui::BeginChild(id, ImVec2(0.0f, std::min(height, limit)), false,
                          ImGuiWindowFlags_AlwaysUseWindowPadding)) {
        card_text(text, {13.0f}, palette.text_primary);
    }
    ImGui::EndChild();
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor();
}

void link_choice_buttons(std::string_view confirm_label, PromptChoice& answer) {
    const std::string cancel(tr("Cancel"));
    const RowButton buttons[] = {{cancel, true}, {confirm_label, false}};
    if (const auto clicked = right_to_left_buttons(buttons)) {
        answer = *clicked == 0 ? PromptChoice::Decline : PromptChoice::Accept;
    }
}

}  // namespace

bool is_email_address(std::string_view address) {
    if (address.size() < kMailto.size()) return false;
    for (std::size_t i = 0; i < kMailto.size(); ++i) {
        char c = address[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kMailto[i]) return false;
    }
    return true;
}

std::string_view address_script_warning(std::string_view address) {
    const std::optional<engine::WebAddressInfo> info = engine::web_address_info(address);
    if (!info) return {};
    if (info->mixed_scripts)
        return "This web address mixes letters from different alphabets, a common way to "
               "imitate another site's name.";
    if (info->international)
        return "This web address uses letters from another alphabet, which can look like "
               "familiar ones.";
    return {};
}

void draw_link_prompt(std::string_view title, std::string_view confirm_label, bool email,
                      std::string_view address, LinkSource source, PromptChoice& answer) {
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    CardStyle style(palette);
    accent_card_title("external-link", title, 16.0f, palette);
    vertical_gap(6.0f);
    const std::string_view line =
        email ? tr("{who} in this document wants to open your email app with this address:")
              : tr("{who} in this document wants to open this address in your browser:");
    card_text(fill_placeholders(line, {{"who", std::string(tr(who_asks(source)))}}), {13.0f},
              palette.text_primary);
    vertical_gap(6.0f);
    if (const auto info = engine::web_address_info(address)) {
        card_text(info->host, semibold_font(14.0f), palette.text_primary);
        const std::string_view warning = address_script_warning(address);
        if (!warning.empty()) {
            const Color32 red{209, 59, 59, 255};
            card_text(tr(warning), {13.0f}, info->mixed_scripts ? red : palette.accent);
        }
    }
    scrolled_text("address", base::utf8_lossy(address), kAddressBoxHeight, palette);
    vertical_gap(8.0f);
    card_text(tr("Only continue if you trust this document. An address can carry information "
                 "from the document, such as what you typed into its form."),
              {13.0f}, palette.text_secondary);
    vertical_gap(14.0f);
    link_choice_buttons(confirm_label, answer);
}

void draw_linked_pdf_prompt(const LinkedPdfRequest& prompt, PromptChoice& answer) {
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    CardStyle style(palette);
    card_title({}, tr("Open this local PDF?"), 16.0f, palette);
    vertical_gap(6.0f);
    card_text(tr("This document is trying to open a local file:"), {13.0f}, palette.text_primary);
    scrolled_text("path", base::utf8_lossy(prompt.path), kPathBoxHeight, palette);
    vertical_gap(8.0f);
    card_text(tr("Only allow this if you trust the source document."), {13.0f},
              palette.text_secondary);
    vertical_gap(14.0f);
    link_choice_buttons(tr("Allow"), answer);
}

void answer_external_link_prompt(Requests& requests, NoticeState& notice, PromptChoice answer) {
    if (!std::exchange(requests.pending_external_link, std::nullopt)) return;
    if (answer == PromptChoice::Accept) set_notice_text(notice, std::string(kLinksDisabled));
}

void show_external_link_prompt(Requests& requests, NoticeState& notice, bool top_most) {
    if (!requests.pending_external_link) return;
    const ExternalLinkRequest prompt = *requests.pending_external_link;
    const bool email = is_email_address(prompt.address);
    const std::string title(email ? tr("Write this email?") : tr("Open this web page?"));
    const std::string confirm(email ? tr("Open email app") : tr("Open link"));
    PromptChoice answer = PromptChoice::Unanswered;
    PromptWindow window = prompt_window(ImGui::GetCurrentContext(), "link_prompt");
    if (window.begin(kLinkCardWidth))
        draw_link_prompt(title, confirm, email, prompt.address, prompt.who, answer);
    window.end();
    if (answer == PromptChoice::Unanswered && modal_close_requested("link_prompt", top_most))
        answer = PromptChoice::Decline;
    if (answer != PromptChoice::Unanswered) answer_external_link_prompt(requests, notice, answer);
}

PromptChoice show_linked_pdf_prompt(const Requests& requests, bool top_most) {
    if (!requests.pending_linked_pdf) return PromptChoice::Unanswered;
    const LinkedPdfRequest prompt = *requests.pending_linked_pdf;
    PromptChoice answer = PromptChoice::Unanswered;
    PromptWindow window = prompt_window(ImGui::GetCurrentContext(), "remote_link_prompt");
    if (window.begin(kLinkCardWidth)) draw_linked_pdf_prompt(prompt, answer);
    window.end();
    if (answer == PromptChoice::Unanswered && modal_close_requested("remote_link_prompt", top_most))
        answer = PromptChoice::Decline;
    return answer;
}

}  // namespace ts::ui
