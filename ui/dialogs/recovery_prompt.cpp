/*
 * Draws the recovery dialog and carries out its answer. Each frame lists recovery.candidates with
 * ages worked out from the system clock, and a click on a button stores the answer in
 * recovery.choice and asks for the close. The step before closing takes that answer out and hands
 * it to apply_recovery_choice, which recovers or discards the listed documents. Without a click
 * the choice is empty and that step does neither.
 */
#include "ui/dialogs/recovery_prompt.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include "ui/files/document_opening.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/recovery/recovery_app.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

std::string snapshot_age_text(std::uint64_t now, std::uint64_t saved_at) {
    // The subtraction is unsigned: with now 100 and saved_at 200 it would wrap to a huge age, so a
    // time ahead of the clock counts as 0.
    const std::uint64_t age = now > saved_at ? now - saved_at : 0;
    const auto with = [](std::string_view text, std::uint64_t n) {
        return fill_placeholders(tr(text), {{"n", fmt::to_string(n)}});
    };
    if (age < 60) return std::string(tr("just now"));
    // Division rounds down, so 3599 seconds read 59 minutes and 7199 seconds read 1 hour.
    if (age < 3600) return with("{n} min ago", age / 60);
    return with("{n} h ago", age / 3600);
}

std::string recovery_row_age(std::uint64_t now, const RecoveryMeta& meta) {
    std::string text = snapshot_age_text(now, meta.saved_at);
    if (!meta.encrypted) return text;
    return fill_placeholders(tr("{age} · password-protected"), {{"age", text}});
}

void recovery_heading(const ThemePalette& palette) {
    accent_card_title("clock-3", tr("Recover unsaved documents?"), 18.0f, palette);
}

void recovery_rows(const RecoveryState& recovery, std::uint64_t now, const ThemePalette& palette) {
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(9.0f, 3.0f));
    if (ImGui::BeginTable("recoverable", 2, ImGuiTableFlags_SizingFixedFit)) {
        for (const RecoveryMeta& meta : recovery.candidates) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            card_label(meta.name, FontId{13.0f, FontFamily::Medium}, palette.text_primary);
            ImGui::TableNextColumn();
            card_label(recovery_row_age(now, meta), FontId{}, palette.text_secondary);
        }
        // ImGui wants EndTable only after a BeginTable that returned true, while the style has to
        // be popped either way.
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

std::string_view recovery_prompt_text(const RecoveryState& recovery) {
    if (recovery.stopped_by_signal)
        return tr(
            "Tessolan was closed by the system (it was stopped, or you logged out) before "
            "these documents were saved. Their changes were kept:");
    return tr(
        "Tessolan didn't shut down normally. These documents had changes that were "
        "autosaved:");
}

void recovery_prompt_body(const RecoveryState& recovery, const ThemePalette& palette) {
    recovery_heading(palette);
    vertical_gap(6.0f);
    card_text(recovery_prompt_text(recovery), FontId{}, palette.text_primary);
    vertical_gap(8.0f);
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // A clock before 1970 gives a negative count, which the cast would turn into an enormous time
    // and so into enormous ages.
    recovery_rows(recovery, now < 0 ? 0 : static_cast<std::uint64_t>(now), palette);
    vertical_gap(16.0f);
}

namespace {

void recovery_dialog(RecoveryState& recovery, const AreaScope&, DialogFrame& frame,
                     ShellContext& context) {
    recovery_prompt_body(recovery, theme_palette(context.imgui()));
    const std::string recover(tr("Recover")), discard(tr("Discard"));
    const RowButton buttons[] = {{recover, true}, {discard, false}};
    if (const auto clicked = right_to_left_buttons(buttons)) {
        // The index follows the order of the array above, not the place on the screen, so
        // reordering the buttons means changing this test.
        recovery.choice = *clicked == 0 ? RecoveryChoice::Recover : RecoveryChoice::Discard;
        frame.close_requested = true;
    }
}

void recovery_outcome(RecoveryState& recovery, const AreaScope& scope, DialogFrame&) {
    // Taking the choice out empties it, so one click can't be carried out twice.
    if (const auto choice = std::exchange(recovery.choice, std::nullopt))
        apply_recovery_choice(recovery, scope, *choice);
}

constexpr DialogEntry<RecoveryState> kRecoveryDialogs[] = {
    {.kind = Dialog::Recovery, .draw = recovery_dialog, .before_close = recovery_outcome},
};

}  // namespace

std::span<const DialogEntry<RecoveryState>> recovery_dialogs() { return kRecoveryDialogs; }

void apply_recovery_choice(RecoveryState& recovery, const AreaScope& scope, RecoveryChoice choice) {
    std::vector<std::string> keys;
    // The keys are copied, so the list holds even if the candidates change while the choice is
    // carried out.
    for (const RecoveryMeta& meta : recovery.candidates) keys.push_back(meta.key);
    if (choice == RecoveryChoice::Recover) {
        recover_chosen_documents(scope, keys);
    } else {
        discard_all_recovery_snapshots(recovery, keys);
    }
}

}  // namespace ts::ui
