/*
 * Turns what the property dialogs hold into lists of document edits, and prepares the state a
 * field dialog opens with. The list builders compare edited values with the ones read earlier and
 * apply nothing themselves, so the outcome steps can still check the document and batch the list;
 * an empty list means there is nothing to do. The opener chooses between the shared and the single
 * field dialog from the current selection, and posts its request only after the matching state
 * slot is filled, since those windows close at once on an empty slot.
 */
#include "ui/dialogs/property_outcomes.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/white_space.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/prepare/field_selection.hpp"
#include "ui/prepare/prepare_state.hpp"

namespace ts::ui {

namespace {

namespace edits = engine::edits;

// Opacities are compared with a margin so that rounding is no edit: 0.5 against 0.5000001 counts
// as equal, 0.5 against 0.51 as changed.
constexpr double kOpacityTolerance = 0.000001;

// A value now present that was absent or differs; one now absent is no
// change.
template <class T>
bool set_and_changed(const std::optional<T>& now, const std::optional<T>& before) {
    return now && (!before || *now != *before);
}

std::optional<std::vector<std::uint8_t>> changed_endings(const annot::CommentStyle& now,
                                                         const annot::CommentStyle& before) {
    // No value means no change, while a present but empty list that differs from the earlier one
    // still returns an empty vector, which the caller counts as a change.
    if (!now.line_endings || now.line_endings == before.line_endings) return std::nullopt;
    std::vector<std::uint8_t> codes;
    for (const annot::LineEnding ending : *now.line_endings)
        codes.push_back(static_cast<std::uint8_t>(ending));
    return codes;
}

}  // namespace

std::vector<engine::DocumentEdit> comment_property_edits(const CommentPropsState& state) {
    const annot::CommentStyle& now = state.edited;
    const annot::CommentStyle& before = state.original;
    const std::uint64_t page = state.page, index = state.index;
    std::vector<engine::DocumentEdit> list;
    // Unlocking goes first and locking last, so in list order the other edits fall while the
    // comment is unlocked.
    if (before.locked && !now.locked) list.push_back(edits::SetLocked{page, index, false});
    if (before.can_restyle) {
        edits::SetCommentProperties look;
        look.page = page;
        look.index = index;
        if (set_and_changed(now.colour, before.colour)) look.colour = now.colour;
        if (std::abs(now.opacity - before.opacity) > kOpacityTolerance) look.opacity = now.opacity;
        if (set_and_changed(now.width, before.width)) look.border_width = now.width;
        look.line_endings = changed_endings(now, before);
        if (look.colour || look.opacity || look.border_width || look.line_endings)
            list.push_back(std::move(look));
    }
    // Any difference counts here, whereas a colour or width that has become absent yields no edit.
    if (before.takes_fill && now.fill != before.fill)
        list.push_back(edits::SetFillColour{now.fill, page, index});
    if (now.font_size && (!before.font_size || *now.font_size != *before.font_size))
        list.push_back(edits::SetFontSize{page, index, *now.font_size});
    // An icon now equal to kNoNoteIcon is no change, even if the comment had one before.
    const bool icon_changed =
        now.note_icon != annot::kNoNoteIcon && now.note_icon != before.note_icon;
    if (now.author != before.author || now.subject != before.subject || icon_changed) {
        edits::SetNoteProperties note;
        note.page = page;
        note.index = index;
        if (now.author != before.author) note.author = now.author;
        if (now.subject != before.subject) note.subject = now.subject;
        if (icon_changed) note.icon = now.note_icon;
        list.push_back(std::move(note));
    }
    if (now.text != before.text) list.push_back(edits::EditComment{now.text, page, index});
    if (!before.locked && now.locked) list.push_back(edits::SetLocked{page, index, true});
    return list;
}

std::vector<engine::DocumentEdit> alt_text_edits(const AltTextState& state) {
    std::vector<engine::DocumentEdit> list;
    // The three lists run parallel by index, and the figures set the length: a missing decorative
    // flag reads as false, a missing text as empty.
    for (std::size_t i = 0; i < state.figures.size(); ++i) {
        const a11y::FigureTag& figure = state.figures[i];
        // A decorative mark wins over typed text, which is then ignored.
        if (i < state.decorative.size() && state.decorative[i]) {
            list.push_back(edits::MarkFigureDecorative{figure.number});
            continue;
        }
        const std::string typed = i < state.alt_texts.size() ? state.alt_texts[i] : std::string();
        // Trimming serves the comparison only: "Chart " against "Chart" gives no edit, but "Chart
        // 2 " is stored with its trailing space. An absent text equals a blank one.
        if (base::trim_white_space(typed) !=
            base::trim_white_space(figure.alt.value_or(std::string())))
            list.push_back(edits::SetAlternateText{typed, figure.number});
    }
    return list;
}

std::string renamed_field(std::string_view old_full_name, std::string_view new_partial_name) {
    const std::string_view partial = base::trim_white_space(new_partial_name);
    // Only the part after the last dot is replaced: "form.city" with " town " gives "form.town". A
    // name without a dot is replaced whole.
    const std::size_t dot = old_full_name.rfind('.');
    if (dot == std::string_view::npos) return std::string(partial);
    return std::string(old_full_name.substr(0, dot + 1)) + std::string(partial);
}

void open_field_properties(const Documents& documents, Dialogs& dialogs, Requests& requests,
                           NoticeState& notice, std::string_view field, std::uint32_t widget) {
    const DocumentTab* tab = active_document_tab(documents);
    if (!tab) return;
    const std::vector<std::string> names = selected_field_names(tool_record<PrepareState>(*tab));
    // The shared dialog needs several selected fields with the requested one among them; with A
    // and B selected, asking for C opens C alone.
    if (names.size() > 1 && std::ranges::find(names, field) != names.end()) {
        const engine::Session* session = session_of(documents, tab->document_id);
        if (!session) {
            set_notice(notice, "The document is no longer open.");
            return;
        }
        auto shared = build_shared_field_properties(*session, names);
        if (!shared) {
            set_notice(notice, shared.error());
            return;
        }
        // Filling one slot empties the other, so a single field dialog's state never remains
        // beside the shared one. A failed build returns before this and leaves both slots as they
        // were.
        dialogs.property_dialogs.field_props.reset();
        dialogs.property_dialogs.bulk_field_props = std::move(*shared);
        requests.dialog = DialogKind{Dialog::BulkFieldProps, 0};
        return;
    }
    // Cleared before the lookup, so the shared state is gone even when no field is found and no
    // dialog is requested.
    dialogs.property_dialogs.bulk_field_props.reset();
    const engine::Session* session = session_of(documents, tab->document_id);
    std::optional<FieldPropertiesState> state =
        session ? field_properties_of(*session, field, widget) : std::nullopt;
    if (!state) return;
    dialogs.property_dialogs.field_props = std::move(state);
    requests.dialog = DialogKind{Dialog::FieldProps, 0};
}

}  // namespace ts::ui
