/*
 * Turns a tab's file name into a question card and the click on it into a SaveAnswer.
 * show_save_prompt shortens the name and draws the card inside a prompt window; draw_save_prompt
 * writes to `answer` when a button is clicked. With no button clicked, a close request for the
 * modal counts as Cancel, and without that the result is nullopt. The answer starts as Unanswered
 * on each call, so nothing is carried from one frame to the next here.
 */
#include "ui/dialogs/save_prompt.hpp"

#include <imgui.h>

#include <vector>

#include "ui/dialogs/modal_close.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/theme/icons.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/prompt_window.hpp"

namespace ts::ui {

namespace {

constexpr std::size_t kWholeUpTo = 80;
// A shortened name is 59 + 1 + 20 = 80 characters, so it is never longer than one shown whole.
constexpr std::size_t kHead = 59;
constexpr std::size_t kTail = 20;

// Byte offsets where characters start: every byte that does not continue a
// UTF-8 sequence, so a name is never cut inside a character.
std::vector<std::size_t> character_starts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    return starts;
}

}  // namespace

std::string shortened_name(std::string_view name) {
    const std::vector<std::size_t> starts = character_starts(name);
    if (starts.size() <= kWholeUpTo) return std::string(name);
    // starts[59] is where the 60th character begins, so the cut keeps 59 whole characters. A name
    // of 81 loses characters 60 and 61. Both indexes are in range because more than 80 starts
    // exist here.
    std::string shown(name.substr(0, starts[kHead]));
    shown += "…";
    shown += name.substr(starts[starts.size() - kTail]);
    return shown;
}

void draw_save_prompt(std::string_view shown_name, std::string_view full_name, SaveAnswer& answer) {
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    CardStyle style(palette);
    const std::string title = fill_placeholders(tr("Save changes to “{name}” before closing?"),
                                                {{"name", std::string(shown_name)}});
    const Response heading = card_title("save", title, 16.0f, palette);
    // The tooltip is for a name that was cut; an uncut one is already readable in the heading.
    if (heading.hovered && shown_name != full_name) hover_tooltip(full_name);
    vertical_gap(6.0f);
    card_text(tr("Your changes will be lost if you don't save them."), {13.0f},
              palette.text_secondary);
    vertical_gap(14.0f);
    const std::string save(tr("Save")), cancel(tr("Cancel")), dont_save(tr("Don't save"));
    const RowButton buttons[] = {{save, true}, {cancel, false}, {dont_save, false, 24.0f}};
    if (const auto clicked = right_to_left_buttons(buttons)) {
        // Indexed by the button's place in `buttons`, so both arrays must keep the same order.
        constexpr SaveAnswer kAnswers[] = {SaveAnswer::Save, SaveAnswer::Cancel,
                                           SaveAnswer::DontSave};
        answer = kAnswers[*clicked];
    }
}

std::optional<SaveAnswer> show_save_prompt(const engine::Session* session, ShellContext& context,
                                           bool top_most) {
    if (session == nullptr) return SaveAnswer::DontSave;
    const std::string full_name = session->file_name;
    const std::string shown = shortened_name(full_name);
    SaveAnswer answer = SaveAnswer::Unanswered;
    PromptWindow window = prompt_window(context.imgui(), "save_prompt");
    if (window.begin(kSaveCardWidth)) draw_save_prompt(shown, full_name, answer);
    // Runs whether or not begin() returned true.
    window.end();
    // A button clicked in this frame wins over a close request.
    if (answer == SaveAnswer::Unanswered && modal_close_requested("save_prompt", top_most)) {
        answer = SaveAnswer::Cancel;
    }
    if (answer == SaveAnswer::Unanswered) return std::nullopt;
    return answer;
}

}  // namespace ts::ui
