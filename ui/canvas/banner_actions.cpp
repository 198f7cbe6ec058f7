/*
 * Decides which buttons an information banner offers, lays them out from the right edge and turns
 * clicks into writes through the pointers in the inputs. The list is worked out afresh on each
 * call from those inputs, so the highlight state read through its pointer is what carries a toggle
 * from one frame to the next.
 */
#include "ui/canvas/banner_actions.hpp"

#include <imgui.h>

#include <string>

#include "engine/permission_queries.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/widgets/buttons.hpp"

namespace ts::ui {

namespace {

constexpr float kBannerRow = 28.0f;
constexpr float kDismissSize = 22.0f;
constexpr float kButtonHeight = 28.0f;
constexpr float kBannerSpacing = 8.0f;

// Places buttons from the right-hand edge leftwards, each centred in the row.
class BannerRow {
  public:
    // Reads the cursor before any button is drawn, because each placement and each drawn item
    // moves it. The top and right edge stay tied to the line where the row began.
    BannerRow()
        : top_(ImGui::GetCursorScreenPos().y),
          right_(ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x) {}
    void place(float width, float height) {
        // Steps left by the width to find the button's left edge, then by the gap. With a right
        // edge of 800, a 22-wide Dismiss starts at 778 and the next button ends at 770. Its 22
        // height puts it 3 below the row's top.
        right_ -= width;
        ImGui::SetCursorScreenPos(ImVec2(right_, top_ + (kBannerRow - height) / 2.0f));
        right_ -= kBannerSpacing;
    }

  private:
    float top_;
    float right_;
};

void act_on_banner_button(BannerInputs& inputs, BannerAction action) {
    // A request whose pointer is null is dropped, so a caller may leave out those it does not
    // handle.
    const auto raise = [](bool* flag) {
        if (flag) *flag = true;
    };
    switch (action) {
        case BannerAction::Dismiss:
            raise(inputs.dismissed);
            break;
        case BannerAction::Highlight:
            if (!inputs.highlight_on) break;
            *inputs.highlight_on = !*inputs.highlight_on;
            // Runs after the flip, so the request holds the new state: off becomes 1, on becomes
            // 0.
            if (inputs.highlight_request) *inputs.highlight_request = *inputs.highlight_on ? 1 : 0;
            break;
        case BannerAction::Console:
            raise(inputs.console_request);
            break;
        case BannerAction::Security:
            raise(inputs.security_request);
            break;
        case BannerAction::Unlock:
            raise(inputs.unlock_request);
            break;
        case BannerAction::Details:
            raise(inputs.details_request);
            break;
    }
}

}  // namespace

std::vector<BannerButton> banner_buttons(const BannerInputs& inputs) {
    std::vector<BannerButton> buttons = {{BannerAction::Dismiss, {}, false}};
    if (inputs.offers_highlight) {
        // A missing state pointer counts as off.
        const bool on = inputs.highlight_on && *inputs.highlight_on;
        buttons.push_back(
            {BannerAction::Highlight, on ? "Hide field highlights" : "Highlight fields", on});
    }
    if (inputs.scripts_not_run) buttons.push_back({BannerAction::Console, "JavaScript Console"});
    // Security takes precedence over repair, so a document that is both secured and repaired gets
    // no Details button. Unlock also needs a session to ask about permissions.
    if (inputs.secured) {
        buttons.push_back({BannerAction::Security, "Security settings"});
        if (inputs.session && engine::has_permission_restrictions(*inputs.session))
            buttons.push_back({BannerAction::Unlock, "Unlock\u2026", true});
    } else if (inputs.repaired == 1 && inputs.details_shown == 0) {
        buttons.push_back({BannerAction::Details, "Details"});
    }
    return buttons;
}

void show_banner_actions(BannerInputs& inputs) {
    BannerRow row;
    // The list is built once before the loop, so a click on the highlight toggle changes its label
    // on the next call, not halfway through this row.
    for (const BannerButton& button : banner_buttons(inputs)) {
        bool clicked = false;
        if (button.action == BannerAction::Dismiss) {
            row.place(kDismissSize, kDismissSize);
            clicked = icon_button("x", kDismissSize, false, tr("Dismiss")).clicked;
        } else {
            const std::string text(tr(button.label));
            // The width is measured on the translated text, since a right-aligned button needs its
            // width before it can be positioned.
            row.place(dialog_button_width(text), kButtonHeight);
            clicked = dialog_button(text, button.primary).clicked;
        }
        if (clicked) act_on_banner_button(inputs, button.action);
    }
}

}  // namespace ts::ui
