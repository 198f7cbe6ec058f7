/*
 * Turns the state of an update check into lines of text, draws them as a card with a button row,
 * and carries out what closing the card means. update_card_content only builds data, so the
 * wording can be checked without a window; show_update_card calls it on each draw. The download
 * address travels through the caller's optional: the drawing fills it, the button row empties it
 * and puts it back on a Download click. finish_update_card runs after that, on the same optional
 * and close flag.
 */
#include "ui/updates/update_card.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/updates/updates_state.hpp"
#include "ui/widgets/links_disabled.hpp"
#include "ui/widgets/notice.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/spinner.hpp"

namespace ts::ui {

namespace {

constexpr float kIconSize = 22.0f;
// Where the release list lives is a setting of the checker that answers;
// this edition has none, so the line names the page in words.
constexpr std::string_view kReleaseListPage = "the project's release page";

void text_line(std::string_view text, Color32 color,
               FontId font = {13.0f, FontFamily::Proportional}) {
    card_text(text, font, color);
}

// The Dummy reserves the icon's place in the layout, and the icon is drawn into it, centred on the
// row's height. With a title 30 points high the icon starts (30 - 22) / 2 = 4 points down; with a
// title lower than the icon the row is 22 high and the offset is 0.
void title_row(Color32 accent, Color32 text) {
    const FontId font = semibold_font(16.0f);
    const std::string title(tr("Check for updates"));
    const float height = std::max(kIconSize, text_size(font, title).y);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy({kIconSize, height});
    const float top = at.y + (height - kIconSize) / 2;
    icon_image(ImRect({at.x, top}, {at.x + kIconSize, top + kIconSize}), "cloud", kIconSize,
               accent);
    ImGui::SameLine();
    text_line(title, text, font);
}

// The pattern is translated before its placeholders are filled, so the lookup sees one constant
// text and not a different one for each version.
std::string filled(std::string_view english, std::initializer_list<PlaceholderValue> values) {
    return fill_placeholders(tr(english), values);
}

// Takes off every leading "v" of either case, so "vV2.4.0" is shown as "2.4.0". A suffix such as
// "-beta" stays in the shown text, though the comparison leaves it out.
std::string without_leading_v(std::string_view version) {
    while (!version.empty() && (version.front() == 'v' || version.front() == 'V')) {
        version.remove_prefix(1);
    }
    return std::string(version);
}

// Strong differs from Plain only in its font weight, Muted only in its color.
void draw_line(const UpdateCardLine& line, Color32 muted, Color32 text) {
    switch (line.style) {
        case UpdateCardLine::Style::Plain:
            text_line(line.text, text);
            break;
        case UpdateCardLine::Style::Strong:
            text_line(line.text, text, semibold_font(13.0f));
            break;
        case UpdateCardLine::Style::Muted:
            text_line(line.text, muted);
            break;
    }
}

}  // namespace

UpdateCardContent update_card_content(const UpdateState& state, std::string_view own) {
    using Style = UpdateCardLine::Style;
    UpdateCardContent content;
    if (std::holds_alternative<UpdateState::Idle>(state.value)) {
        content.lines.push_back({std::string(tr("No check has run yet.")), Style::Plain});
        return content;
    }
    if (std::holds_alternative<UpdateState::Checking>(state.value)) {
        content.spinner = true;
        content.lines.push_back(
            {std::string(tr("Checking for a newer version\xE2\x80\xA6")), Style::Plain});
        return content;
    }
    // Idle and Checking have returned above, so Finished is the alternative left; std::get throws
    // on any other.
    const UpdateAnswer& answer = std::get<UpdateState::Finished>(state.value).answer;
    if (!answer) {
        content.lines.push_back(
            {filled("Couldn't check for updates: {e}", {{"e", answer.error()}}), Style::Plain});
        content.lines.push_back({filled("You have version {c}. All releases are listed at {page}.",
                                        {{"c", own}, {"page", kReleaseListPage}}),
                                 Style::Muted});
    } else if (release_is_newer(answer->version, own)) {
        const std::string version = without_leading_v(answer->version);
        content.lines.push_back(
            {filled("Tessolan {v} is available.", {{"v", version}}), Style::Strong});
        content.lines.push_back(
            {filled("You have version {c}. Download the new version from its release page.",
                    {{"c", own}}),
             Style::Muted});
        // Only this branch sets an address, which leads to Download and Later in place of Close.
        content.download = answer->page_address;
    } else {
        // Reached for an equal or older release, and also when either version cannot be read,
        // since release_is_newer is false for all of these.
        content.lines.push_back(
            {filled("Tessolan {c} is up to date.", {{"c", own}}), Style::Plain});
    }
    return content;
}

void show_update_card(Color32 muted, Color32 accent, const UpdateState& state,
                      std::string_view own_version, std::optional<std::string>& download,
                      bool& close, std::string_view window_id) {
    const Color32 text = theme_palette(ImGui::GetCurrentContext()).text_primary;
    // The group makes the whole card one item, so that its rectangle can be read after EndGroup.
    ImGui::BeginGroup();
    // The wrap position is counted in window coordinates, so the cursor's own x is added to the
    // card's width.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kUpdateCardWidth);
    // An empty item of full width keeps the group at least kUpdateCardWidth wide when its lines
    // are short.
    ImGui::Dummy({kUpdateCardWidth, 0});
    title_row(accent, text);
    vertical_gap(8);
    UpdateCardContent content = update_card_content(state, own_version);
    for (std::size_t i = 0; i < content.lines.size(); ++i) {
        if (i == 0 && content.spinner) {
            spinner();
            ImGui::SameLine();
        }
        draw_line(content.lines[i], muted, text);
    }
    if (content.download) download = std::move(content.download);
    vertical_gap(10);
    text_line(tr("Asks GitHub for the latest release. Nothing is downloaded or installed "
                 "automatically."),
              muted, FontId{11.5f, FontFamily::Proportional});
    vertical_gap(12);
    // The address is taken out before the buttons are drawn, so `download` is empty after this
    // call unless Download was clicked in this very frame.
    std::optional<std::string> address = std::exchange(download, std::nullopt);
    const std::string close_label(tr("Close"));
    const std::string download_label(tr("Download"));
    const std::string later_label(tr("Later"));
    if (!address) {
        const RowButton buttons[] = {{close_label, true}};
        if (right_to_left_buttons(buttons)) close = true;
    } else {
        const RowButton buttons[] = {{download_label, true}, {later_label, false}};
        if (const auto clicked = right_to_left_buttons(buttons)) {
            close = true;
            // Index 0 is Download in the array above. Later, index 1, also closes the card but
            // leaves `download` empty.
            if (*clicked == 0) download = std::move(address);
        }
    }
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
    // These calls describe the last item, here the group, so they come before anything else is
    // submitted.
    const ImRect card(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    // The recorded rectangle includes a margin of 20 points at the sides and 16 above and below: a
    // group 420 wide is kept as 460.
    memory_insert(ImGui::GetCurrentContext(), memory_id("card", memory_id(window_id)),
                  ImRect(card.Min.x - 20, card.Min.y - 16, card.Max.x + 20, card.Max.y + 16));
}

void finish_update_card(Updates& updates, NoticeState& notice, std::optional<std::string>& download,
                        bool close) {
    // While the card stays open nothing is touched, not even an address that is already set.
    if (!close) return;
    updates.show = false;
    if (download) {
        download.reset();
        set_notice_text(notice, std::string(kLinksDisabled));
    }
}

}  // namespace ts::ui
