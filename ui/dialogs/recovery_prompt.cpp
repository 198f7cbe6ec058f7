#include "ui/dialogs/recovery_prompt.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>

#include "ui/app/app.hpp"
#include "ui/dialogs/prompt_card.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/recovery/recovery_app.hpp"

namespace ts::ui {

std::string snapshot_age_text(std::uint64_t now, std::uint64_t saved_at) {
    const std::uint64_t age = now > saved_at ? now - saved_at : 0;
    const auto with = [](std::string_view text, std::uint64_t n) {
        return fill_placeholders(tr(text), {{"n", fmt::to_string(n)}});
    };
    if (age < 60) return std::string(tr("just now"));
    if (age < 3600) return with("{n} min ago", age / 60);
    if (age < 86400) return with("{n} h ago", age / 3600);
    return with("{n} d ago", age / 86400);
}

void recovery_prompt_body(const App& app, const ThemePalette& palette) {
    card_text(tr("Recover unsaved documents?"), semibold_font(18.0f), palette.text_primary);
    vertical_gap(8.0f);
    card_text(tr("Tessolan didn't shut down normally. These documents had changes that were "
                 "autosaved:"),
              FontId{}, palette.text_primary);
    vertical_gap(8.0f);
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    const float height = std::min(200.0f, 8.0f + 22.0f * app.recovery_candidates.size());
    if (ImGui::BeginChild("recoverable", ImVec2(0.0f, height), true)) {
        for (const RecoveryMeta& meta : app.recovery_candidates) {
            card_label(meta.name, FontId{}, palette.text_primary);
            ImGui::SameLine();
            card_label(
                snapshot_age_text(now < 0 ? 0 : static_cast<std::uint64_t>(now), meta.saved_at),
                FontId{}, palette.text_muted);
            if (meta.encrypted) {
                ImGui::SameLine();
                card_label(tr("password-protected"), FontId{}, palette.text_muted);
            }
        }
    }
    ImGui::EndChild();
    vertical_gap(16.0f);
}

void apply_recovery_choice(App& app, RecoveryChoice choice) {
    std::vector<std::string> keys;
    for (const RecoveryMeta& meta : app.recovery_candidates) keys.push_back(meta.key);
    if (choice == RecoveryChoice::Recover) {
        recover_chosen_documents(app, keys);
    } else {
        discard_all_recovery_snapshots(app, keys);
    }
}

}  // namespace ts::ui
