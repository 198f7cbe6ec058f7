#pragma once
// The About dialog: the program's name, version, licence and credits
// ("About"), the contributors compiled in ("Contributors") and the models
// credited ("Models"). It changes nothing; a community link only leaves
// its command to run once the dialog has closed.
#include <imgui.h>

#include <span>

#include "ui/dialogs/credits.hpp"
#include "ui/dialogs/dialogs.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

// The tab shown, kept for the run under "about_tab": 0 About,
// 1 Contributors, 2 Models.
std::uint8_t about_tab(ImGuiContext* context);
void set_about_tab(ImGuiContext* context, std::uint8_t tab);

// The Contributors tab's settings, kept for the run.
CreditsViewState credits_view_state(ImGuiContext* context);
void set_credits_view_state(ImGuiContext* context, const CreditsViewState& state);

void about_body(ImGuiContext* context, DialogFrame& frame,
                std::span<const ContributorRecord> contributors,
                std::span<const ModelRecord> models);

// The dialog, with its Close; it keeps nothing in the dialogs' record.
std::span<const DialogEntry<Dialogs>> about_dialogs();

}  // namespace ts::ui
