/*
 * Fills the property grid with the document's protection. A session with encryption info gets the
 * method, how it was opened, the command buttons and one row per kind of permission; one without
 * gets two fixed rows and, if protecting is permitted, a single button. Nothing is changed here: a
 * click leaves a command id in `command` for the caller to run, and `command` stays as it was when
 * nothing is clicked.
 */
#include "ui/dialogs/security_tab.hpp"

#include <imgui.h>

#include <cstdint>

#include "engine/permission_queries.hpp"
#include "engine/session_queries.hpp"
#include "ui/dialogs/properties_dialog.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/widgets/buttons.hpp"

namespace ts::ui {

namespace {

// Masks for single bits of the permission value, to be combined with | when either of two rights
// is enough.
constexpr std::int32_t kPrint = 4, kModify = 8, kCopy = 0x10, kAnnotate = 0x20, kFill = 0x100,
                       kAccessibility = 0x200, kAssemble = 0x400, kHighPrint = 0x800;

std::string_view allowed_text(bool flag) { return tr(flag ? "Allowed" : "Not allowed"); }

// Buttons side by side in the value cell of a row of their own; a click
// stores the command id.
class ButtonRow {
  public:
    explicit ButtonRow(std::optional<std::string>& command) : command_(command) {
        // Starts the table row and steps over the label column, so the buttons land under the
        // values. A table must be open.
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TableNextColumn();
    }
    void add(const char* label, const char* id) {
        if (!first_) ImGui::SameLine();
        first_ = false;
        if (dialog_button(tr(label), false).clicked) command_ = id;
    }

  private:
    std::optional<std::string>& command_;
    bool first_ = true;
};

void protected_rows(const engine::Session& session, const engine::EncryptionInfo& info,
                    Color32 colour, std::optional<std::string>& command) {
    property_row(colour, "Security method", tr("Password security"));
    property_row(colour, "Encryption", info.label);
    property_row(colour, "Opened with",
                 tr(info.security_changed ? "- (protection is applied when you save)"
                    : info.owner_access   ? "Owner password (no restrictions apply)"
                                          : "User password"));
    const engine::PermissionState state = engine::permission_state(session);
    // The commands need an editable document; without one the rows are for reading only.
    if (session.document) {
        ButtonRow buttons(command);
        if (state.restricted()) buttons.add("Unlock…", "protect.unlock");
        buttons.add("Change settings…", "protect.password");
        buttons.add("Remove security", "protect.remove");
    }
    const bool full = info.full_access;
    const auto bits = static_cast<std::int32_t>(info.permissions);
    // True if at least one wanted bit is set, not all of them. With bits = 0x400, any(kModify |
    // kAssemble) allows assembly while any(kModify) still refuses changes.
    const auto any = [&](std::int32_t wanted) { return full || (bits & wanted) != 0; };
    std::string_view printing = tr("Not allowed");
    // High resolution needs both bits: 0x804 gives high, 4 gives low, and 0x800 alone gives "Not
    // allowed".
    if (full || ((bits & kPrint) != 0 && (bits & kHighPrint) != 0))
        printing = tr("High resolution");
    else if ((bits & kPrint) != 0)
        printing = tr("Low resolution");
    property_row(colour, "Printing", printing);
    property_row(colour, "Changing the document", allowed_text(any(kModify)));
    property_row(colour, "Document assembly", allowed_text(any(kModify | kAssemble)));
    property_row(colour, "Content copying", allowed_text(any(kCopy)));
    property_row(colour, "Content copying for accessibility", allowed_text(any(kAccessibility)));
    property_row(colour, "Commenting", allowed_text(any(kAnnotate)));
    property_row(colour, "Filling of form fields", allowed_text(any(kAnnotate | kFill)));
}

}  // namespace

void security_tab(const engine::Session& session, Color32 colour,
                  std::optional<std::string>& command) {
    if (const std::optional<engine::EncryptionInfo> info = engine::encryption_info(session)) {
        protected_rows(session, *info, colour, command);
        return;
    }
    property_row(colour, "Security method", tr("No security"));
    property_row(colour, "Restrictions", tr("None - everything is allowed"));
    if (!session.document) return;
    const engine::PermissionState state = engine::permission_state(session);
    // A handler that withholds even one of the user permissions hides the button, unless access is
    // full. The masked comparison asks for all the bits, not for some of them.
    const bool may_protect =
        !state.has_handler || state.full_access ||
        (state.bits & engine::kAllUserPermissions) == engine::kAllUserPermissions;
    if (!may_protect) return;
    ButtonRow(command).add("Protect using password…", "protect.password");
}

}  // namespace ts::ui
