/*
 * Draws the last Preferences sections and writes edits straight into the engine, comment tools or
 * user settings passed in. The date rows run in a fixed order, so a preset or pattern the engine
 * accepts already shows in the rows drawn after it in the same frame. The caller owns the draft,
 * which carries typed text from frame to frame while the engine holds the last format that parsed.
 * The JavaScript box changes no setting and keeps just its own height.
 */
#include "ui/preferences/identity_section.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>

#include "engine/date_formats.hpp"
#include "ui/i18n/languages.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/preferences/preference_rows.hpp"
#include "ui/widgets/formatting.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

constexpr float kAuthorWidth = 220.0f;
constexpr float kAuthorMinHeight = 30.0f;
constexpr float kPatternWidth = 160.0f;
constexpr float kDateComboWidth = 240.0f;
constexpr float kBoxPadding = 10.0f;
constexpr float kBoxRadius = 6.0f;

// Patterns are compared as exact text, so a typed pattern counts as a preset when it is spelled as
// it is here.
constexpr std::array<std::string_view, 12> kDatePresets{
    "m/d/yyyy",    "mm/dd/yyyy",  "d/m/yyyy",     "dd/mm/yyyy",
    "dd.mm.yyyy",  "yyyy-mm-dd",  "yyyy.mm.dd.",  "d mmm yyyy",
    "d mmmm yyyy", "mmm d, yyyy", "mmmm d, yyyy", "dddd, mmmm d, yyyy"};

std::string_view current_format(const engine::Engine& engine) {
    return engine.date_format ? std::string_view(*engine.date_format) : engine::kDefaultDateFormat;
}

// The closed combo shows today's date in the current format, or "Custom" when that format is not
// in the list. The open list shows each preset as today's date too, so the user picks by example
// rather than by pattern.
void preset_row(engine::Engine& engine, std::optional<std::string>& draft) {
    ControlRow row = row_label(tr("Fill & Sign dates"));
    const std::string_view current = current_format(engine);
    const bool preset = std::ranges::find(kDatePresets, current) != kDatePresets.end();
    const std::string shown =
        preset ? date_format_preview(engine, current) : std::string(tr("Custom"));
    if (!begin_combo(row, "##date-format", shown, kDateComboWidth)) return;
    for (const std::string_view pattern : kDatePresets) {
        // The pattern, not the label, tells the entries apart: on 12 November both "m/d/yyyy" and
        // "mm/dd/yyyy" read 11/12 and the year, and equal labels would share one ImGui ID. Passing
        // begin and end avoids relying on a closing null.
        ImGui::PushID(pattern.data(), pattern.data() + pattern.size());
        // The preset is stored only after a click, and the popup closes only if the engine took
        // it; on an error the list stays open.
        if (combo_entry(date_format_preview(engine, pattern), pattern == current) &&
            pick_date_preset(engine, draft, pattern)) {
            ImGui::CloseCurrentPopup();
        }
        ImGui::PopID();
    }
    ImGui::EndCombo();
}

// One frame of the pattern field: fetch the text to show, let the user edit it, hand the result to
// pattern_field_step, then preview it.
void pattern_row(engine::Engine& engine, std::optional<std::string>& draft,
                 const ThemePalette& palette) {
    ControlRow row = row_label(tr("Pattern"));
    std::string text = pattern_field_text(engine, draft);
    row.place(kPatternWidth);
    const bool edited =
        limited_text_field("##date-pattern", text, kMaxDatePatternCharacters, kPatternWidth);
    // IsItemActive speaks of the last item drawn, so nothing may be drawn between the field and
    // this call.
    pattern_field_step(engine, draft, text, edited, ImGui::IsItemActive());
    // Formats the text in the field, not the engine's stored format. While the user is partway
    // through a pattern, its error shows here although the engine still holds the previous format.
    const auto today =
        engine::format_current_date(engine, std::string_view(text), dialog_date_language(engine));
    if (today) {
        colored_text(row, fill_placeholders(tr("Today: {date}"), {{"date", *today}}),
                     palette.text_secondary);
    } else {
        colored_text(row, today.error(), kDialogErrorColor);
    }
}

// Judges the stored format, not the draft, since the stored one is what dates are written with. It
// can therefore refer to an earlier pattern while the field holds one that does not parse.
void western_warning(const engine::Engine& engine) {
    const std::string chars = unwritable_date_characters(engine);
    if (chars.empty()) return;
    card_text(fill_placeholders(tr("{chars} can't be written into the PDF yet: Fill & Sign text is "
                                   "Western European only. Pick a numeric format such as "
                                   "dd.mm.yyyy."),
                                {{"chars", chars}}),
              FontId{13.0f}, kDialogErrorColor);
}

void date_language_row(engine::Engine& engine) {
    ControlRow row = row_label(tr("Language"));
    const std::string same = fill_placeholders(tr("Same as interface ({language})"),
                                               {{"language", current_language().native_name}});
    // Null both when no language is set and when the stored one matches none; in either case the
    // row shows the "Same as interface" text.
    const engine::DateLanguage* chosen =
        engine.date_language ? engine::match_date_language(*engine.date_language) : nullptr;
    if (begin_combo(row, "##date-language", chosen ? chosen->native_name : std::string_view(same),
                    kDateComboWidth)) {
        date_language_choices(engine, same);
        ImGui::EndCombo();
    }
}

}  // namespace

std::string_view dialog_date_language(const engine::Engine& engine) {
    return engine.date_language ? std::string_view(*engine.date_language) : current_language().code;
}

std::string unwritable_date_characters(const engine::Engine& engine) {
    // No format is passed, so the engine's own is used. A date that can't be formatted gives an
    // empty string and thus no warning; the pattern row reports errors of its own.
    const auto stored =
        engine::format_current_date(engine, std::nullopt, dialog_date_language(engine));
    return stored ? engine::check_western_text(*stored) : std::string();
}

bool pick_date_preset(engine::Engine& engine, std::optional<std::string>& draft,
                      std::string_view pattern) {
    // The engine goes first: if it refuses the pattern, the function returns before the draft is
    // touched, and the user's typed text survives.
    if (!engine::set_date_format(engine, pattern)) return false;
    draft.reset();
    return true;
}

// Keeps typing undisturbed. Suppose the format is "d/m/yyyy" and the user types something that
// does not parse: the engine stays at "d/m/yyyy", but the draft keeps the typed text on screen,
// even after focus is lost. Once the text parses and focus leaves, the draft goes and the field
// shows the engine's format again.
void pattern_field_step(engine::Engine& engine, std::optional<std::string>& draft,
                        const std::string& text, bool edited, bool focused) {
    if (edited) {
        (void)engine::set_date_format(engine, text);
        draft = text;
    }
    // Runs after the edit above, so a final edit in the frame that loses focus is stored first and
    // can end its own draft at once. While the field has focus the draft stays, even if it parses.
    if (!focused && draft && engine::parse_date_format(*draft)) draft.reset();
}

std::string pattern_field_text(const engine::Engine& engine,
                               const std::optional<std::string>& draft) {
    return draft ? *draft : std::string(current_format(engine));
}

void identity_section(CommentToolState& comment_tools, const ThemePalette& palette) {
    section_heading(tr("Identity"), palette);
    ControlRow row = row_label_for_field(tr("Name on new comments"), kAuthorMinHeight);
    row.place(kAuthorWidth, kAuthorMinHeight);
    // The field edits the author name in place, so a change counts from the keystroke on, without
    // a confirm step.
    limited_text_field("##author", comment_tools.author, kMaxAuthorFieldCharacters, kAuthorWidth,
                       kAuthorMinHeight);
    add_themed_checkbox(tr("Hide hover previews for highlights without comment text"),
                        comment_tools.hide_empty_highlight_hover);
}

void fill_sign_section(UserSettings& user_settings, const ThemePalette& palette) {
    section_heading(tr("Fill & Sign"), palette);
    add_themed_checkbox(tr("Flatten Fill & Sign when saving"), user_settings.flatten_fill_sign);
    hint(tr("Text, marks and signatures become part of the page. Other comments stay editable."),
         palette);
}

void date_format_section(engine::Engine& engine, std::optional<std::string>& draft,
                         const ThemePalette& palette) {
    section_heading(tr("Date format"), palette);
    preset_row(engine, draft);
    pattern_row(engine, draft, palette);
    western_warning(engine);
    date_language_row(engine);
    hint(fill_placeholders(
             tr("yyyy or yy year · m or mm month · mmm or mmmm month name · d or dd day · ddd or "
                "dddd weekday. H, h, M, s and t are time letters and can't be used on their own: "
                "put {escape} before a letter to show it as is."),
             {{"escape", "\\"}}),
         palette);
}

void javascript_section(const ThemePalette& palette) {
    section_heading("JavaScript", palette);
    // The box is as tall as its contents were last frame.
    ImGuiStorage& storage = *ImGui::GetStateStorage();
    const ImGuiID height_id = ImGui::GetID("javascript-box-height");
    // On the very first frame nothing is stored and the box is 1 high; it takes its real height a
    // frame later.
    const float height = storage.GetFloat(height_id, 1.0f);
    ImGui::PushStyleColor(ImGuiCol_ChildBg, to_imgui(palette.hover_bg));
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, kBoxRadius);
    ImGui::PushStyleVar(ImGuiStyleVar_ChildBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kBoxPadding, kBoxPadding));
    // Scrolling is off because the contents can be taller than the box for a frame, after a first
    // showing or a change of width or language, and a scrollbar would flash up and narrow the
    // text.
    if (ImGui::BeginChild("javascript-box", ImVec2(0.0f, height), false,
                          ImGuiWindowFlags_AlwaysUseWindowPadding | ImGuiWindowFlags_NoScrollbar |
                              ImGuiWindowFlags_NoScrollWithMouse)) {
        // Bound to a value that is always off: scripts cannot be enabled.
        bool enabled = false;
        scope_enabled_if(false, tr("Enable document JavaScript"), enabled);
        card_text(
            "PDF scripts stay disabled in Tessolan Local. Custom scripted calculations and "
            "buttons will not run; ordinary form fields remain editable.",
            FontId{13.0f}, palette.text_primary);
        hint(tr("Scripts run in a sandbox without file or network access. A script that asks to "
                "open a web page needs your permission first. With JavaScript off, the standard "
                "format, validate and calculate functions still work."),
             palette);
        // The cursor already includes the top padding and stands one item spacing below the last
        // text. That spacing comes off and the bottom padding goes on: a cursor at 130 with a
        // spacing of 4 gives 136.
        storage.SetFloat(height_id,
                         ImGui::GetCursorPosY() - ImGui::GetStyle().ItemSpacing.y + kBoxPadding);
    }
    // EndChild is due even when BeginChild returned false; in that case the stored height stays as
    // it was. The pops match the three style variables and the one colour pushed above.
    ImGui::EndChild();
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor();
}

}  // namespace ts::ui
