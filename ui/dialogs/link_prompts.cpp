#include "ui/dialogs/link_prompts.hpp"

#include <imgui.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <set>
#include <string>

#include "ui/app/app.hpp"
#include "ui/app/documents.hpp"
#include "ui/app/linked_pdf.hpp"
#include "ui/app/notice.hpp"
#include "ui/dialogs/modal_close.hpp"
#include "ui/dialogs/prompt_card.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/widgets/prompt_window.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kMailto = "mailto:";
constexpr float kPathBoxHeight = 160.0f;

std::string_view who_asks(LinkSource source) {
    switch (source) {
        case LinkSource::Button:
            return "A button";
        case LinkSource::Script:
            return "A script";
        case LinkSource::Link:
            break;
    }
    return "A link";
}

// The host part of a web address, or the whole text when it has none.
std::string_view host_of(std::string_view address) {
    const std::size_t scheme = address.find("://");
    if (scheme == std::string_view::npos) return address;
    std::string_view rest = address.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos)
        rest = rest.substr(at + 1);
    return rest.substr(0, rest.find(':'));
}

// Valid UTF-8 bytes, the replacement character for the rest.
std::string shown_path(std::string_view path) {
    std::string out;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(path.data());
    const std::int32_t length = static_cast<std::int32_t>(path.size());
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) {
            out += "\xEF\xBF\xBD";
        } else {
            out.append(
                path.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
        }
    }
    return out;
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
    const std::string_view host = host_of(address);
    std::set<UScriptCode> scripts;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(host.data());
    const std::int32_t length = static_cast<std::int32_t>(host.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0 || !u_isalpha(c)) continue;
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(c, &status);
        if (U_SUCCESS(status) && script != USCRIPT_COMMON && script != USCRIPT_INHERITED)
            scripts.insert(script);
    }
    if (scripts.size() > 1)
        return "This web address mixes letters from different alphabets, a common way to "
               "imitate another site's name.";
    if (scripts.contains(USCRIPT_CYRILLIC) || scripts.contains(USCRIPT_GREEK))
        return "This web address uses letters from another alphabet, which can look like "
               "familiar ones.";
    return {};
}

void draw_link_prompt(std::string_view title, std::string_view confirm_label, bool email,
                      std::string_view address, LinkSource source, PromptChoice& answer) {
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    CardStyle style(palette);
    card_title("external-link", title, 16.0f, palette);
    vertical_gap(6.0f);
    const std::string_view line =
        email ? "{who} in this document wants to open your email app with this address:"
              : "{who} in this document wants to open this address in your browser:";
    card_text(fill_placeholders(tr(line), {{"who", std::string(tr(who_asks(source)))}}), {13.0f},
              palette.text_primary);
    vertical_gap(6.0f);
    card_text(shown_path(address), {13.0f, FontFamily::Monospace}, palette.text_primary);
    if (const std::string_view warning = address_script_warning(address); !warning.empty()) {
        vertical_gap(6.0f);
        card_text(tr(warning), {13.0f}, Color32{209, 59, 59, 255});
    }
    vertical_gap(8.0f);
    card_text(tr("Only continue if you trust this document. An address can carry information "
                 "from the document, such as what you typed into its form."),
              {13.0f}, palette.text_secondary);
    vertical_gap(14.0f);
    link_choice_buttons(confirm_label, answer);
}

void draw_linked_pdf_prompt(const LinkedPdfPrompt& prompt, PromptChoice& answer) {
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    CardStyle style(palette);
    card_title({}, tr("Open this local PDF?"), 16.0f, palette);
    vertical_gap(6.0f);
    card_text(tr("This document is trying to open a local file:"), {13.0f}, palette.text_primary);
    // The box grows with the path up to its limit, then scrolls.
    const std::string path = shown_path(prompt.path);
    const float inner = ImGui::GetContentRegionAvail().x - 16.0f;
    const float height = ImGui::CalcTextSize(path.c_str(), nullptr, false, inner).y + 16.0f;
    ImGui::PushStyleColor(ImGuiCol_ChildBg, to_imgui(palette.subtle_bg));
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, 6.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8.0f, 8.0f));
    if (ImGui::BeginChild("path", ImVec2(0.0f, std::clamp(height, 64.0f, kPathBoxHeight)), false,
                          ImGuiWindowFlags_AlwaysUseWindowPadding)) {
        card_text(path, {13.0f}, palette.text_primary);
    }
    ImGui::EndChild();
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor();
    vertical_gap(8.0f);
    card_text(tr("Only allow this if you trust the source document."), {13.0f},
              palette.text_secondary);
    vertical_gap(14.0f);
    link_choice_buttons(tr("Allow"), answer);
}

void answer_external_link_prompt(App& app, PromptChoice answer) {
    if (!std::exchange(app.external_link_prompt, std::nullopt)) return;
    if (answer == PromptChoice::Accept) set_notice_text(app, std::string(kLinksDisabled));
}

void answer_linked_pdf_prompt(App& app, PromptChoice answer) {
    std::optional<LinkedPdfPrompt> prompt = std::exchange(app.linked_pdf_prompt, std::nullopt);
    if (!prompt || answer != PromptChoice::Accept) return;
    if (session_of(app, prompt->source) == nullptr) return;
    follow_linked_pdf(app, prompt->path, std::move(prompt->destination));
}

void show_external_link_prompt(App& app, bool top_most) {
    if (!app.external_link_prompt) return;
    const LinkPrompt prompt = *app.external_link_prompt;
    const bool email = is_email_address(prompt.address);
    const std::string title(tr(email ? "Write this email?" : "Open this web page?"));
    const std::string confirm(tr(email ? "Open email app" : "Open link"));
    PromptChoice answer = PromptChoice::Unanswered;
    PromptWindow window = prompt_window(ImGui::GetCurrentContext(), "link_prompt");
    if (window.begin(kLinkCardWidth))
        draw_link_prompt(title, confirm, email, prompt.address, prompt.source, answer);
    window.end();
    if (answer == PromptChoice::Unanswered && modal_close_requested("link_prompt", top_most))
        answer = PromptChoice::Decline;
    if (answer != PromptChoice::Unanswered) answer_external_link_prompt(app, answer);
}

void show_linked_pdf_prompt(App& app, bool top_most) {
    if (!app.linked_pdf_prompt) return;
    const LinkedPdfPrompt prompt = *app.linked_pdf_prompt;
    PromptChoice answer = PromptChoice::Unanswered;
    PromptWindow window = prompt_window(ImGui::GetCurrentContext(), "remote_link_prompt");
    if (window.begin(kLinkCardWidth)) draw_linked_pdf_prompt(prompt, answer);
    window.end();
    if (answer == PromptChoice::Unanswered && modal_close_requested("remote_link_prompt", top_most))
        answer = PromptChoice::Decline;
    if (answer != PromptChoice::Unanswered) answer_linked_pdf_prompt(app, answer);
}

}  // namespace ts::ui
