#include "ui/dialogs/marks_commands.hpp"

#include <algorithm>
#include <string>

#include "ui/comments/header_footer_state.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/requests/requests.hpp"

namespace ts::ui {

namespace {

template <std::uint8_t Kind, bool Update>
bool marks_dialog(MarksDialogState& marks, const AreaScope& scope, const TargetPages&) {
    marks.update = Update;
    scope.requests.dialog = DialogKind{Dialog::Marks, Kind};
    return true;
}

template <std::uint8_t Kind>
bool remove_marks(MarksDialogState&, const AreaScope& scope, const TargetPages&) {
    apply_edit(scope.edit_scope(), engine::edits::RemoveDecoration{Kind});
    return true;
}

bool bates(MarksDialogState& marks, const AreaScope& scope, const TargetPages&) {
    marks.update = false;
    HeaderFooterState& state = marks.header_footer;
    const bool has_bates = std::ranges::any_of(state.texts, [](const std::string& text) {
        return text.find("<<Bates") != std::string::npos;
    });
    if (!has_bates) state.texts[kRightFooterBox] = "<<Bates Number#6#1##>>";
    state.target_box = kRightFooterBox;
    scope.requests.dialog = DialogKind{Dialog::Marks, 0};
    return true;
}

constexpr AreaCommand<MarksDialogState> kMarksCommands[] = {
    {"edit.header_footer", marks_dialog<0, false>},
    {"edit.header_footer.update", marks_dialog<0, true>},
    {"edit.watermark", marks_dialog<1, false>},
    {"edit.watermark.update", marks_dialog<1, true>},
    {"edit.background", marks_dialog<2, false>},
    {"edit.background.update", marks_dialog<2, true>},
    {"edit.header_footer.remove", remove_marks<0>},
    {"edit.watermark.remove", remove_marks<1>},
    {"edit.background.remove", remove_marks<2>},
    {"edit.bates", bates},
};

}  // namespace

std::span<const AreaCommand<MarksDialogState>> marks_commands() { return kMarksCommands; }

}  // namespace ts::ui
