#include "ui/dialogs/property_outcomes.hpp"

#include <cmath>
#include <utility>

#include "base/white_space.hpp"
#include "ui/app/app.hpp"
#include "ui/app/documents.hpp"
#include "ui/comments/default_style.hpp"
#include "ui/dialogs/properties_dialog.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

namespace edits = engine::edits;

constexpr double kOpacityTolerance = 0.000001;

// A value now present that was absent or differs; one now absent is no
// change.
template <class T>
bool set_and_changed(const std::optional<T>& now, const std::optional<T>& before) {
    return now && (!before || *now != *before);
}

std::optional<std::vector<std::uint8_t>> changed_endings(const annot::CommentStyle& now,
                                                         const annot::CommentStyle& before) {
    if (!now.line_endings || now.line_endings == before.line_endings) return std::nullopt;
    std::vector<std::uint8_t> codes;
    for (const annot::LineEnding ending : *now.line_endings)
        codes.push_back(static_cast<std::uint8_t>(ending));
    return codes;
}

// Applies one edit by itself, several as one batch under `label`.
bool apply_as_one_step(App& app, std::vector<engine::DocumentEdit> list, std::string label) {
    if (list.size() == 1) return apply_edit(app, std::move(list.front()));
    return apply_edit(app, edits::Batch{std::move(label), std::move(list)});
}

}  // namespace

std::vector<engine::DocumentEdit> comment_property_edits(const CommentPropsState& state) {
    const annot::CommentStyle& now = state.edited;
    const annot::CommentStyle& before = state.original;
    const std::uint64_t page = state.page, index = state.index;
    std::vector<engine::DocumentEdit> list;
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
    if (before.takes_fill && now.fill != before.fill)
        list.push_back(edits::SetFillColour{now.fill, page, index});
    if (now.font_size && (!before.font_size || *now.font_size != *before.font_size))
        list.push_back(edits::SetFontSize{page, index, *now.font_size});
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
    if (!before.locked && now.locked) list.push_back(edits::SetLocked{page, index, true});
    return list;
}

std::vector<engine::DocumentEdit> alt_text_edits(const AltTextState& state) {
    std::vector<engine::DocumentEdit> list;
    for (std::size_t i = 0; i < state.figures.size(); ++i) {
        const FigureTag& figure = state.figures[i];
        if (i < state.decorative.size() && state.decorative[i]) {
            list.push_back(edits::MarkFigureDecorative{figure.number});
            continue;
        }
        const std::string typed = i < state.alt_texts.size() ? state.alt_texts[i] : std::string();
        if (base::trim_white_space(typed) !=
            base::trim_white_space(figure.alt.value_or(std::string())))
            list.push_back(edits::SetAlternateText{typed, figure.number});
    }
    return list;
}

std::string renamed_field(std::string_view old_full_name, std::string_view new_partial_name) {
    const std::string_view partial = base::trim_white_space(new_partial_name);
    const std::size_t dot = old_full_name.rfind('.');
    if (dot == std::string_view::npos) return std::string(partial);
    return std::string(old_full_name.substr(0, dot + 1)) + std::string(partial);
}

void open_field_properties(App& app, std::string_view field, std::uint32_t widget) {
    app.dialogs.property_dialogs.field_props = FieldPropertiesState{std::string(field), widget, {}};
    app.requests.dialog = DialogKind{Dialog::FieldProps, 0};
}

void apply_shared_field_properties_outcome(App& app, DialogOutcome& outcome) {
    std::optional<SharedFieldPropertiesState>& state =
        app.dialogs.property_dialogs.bulk_field_props;
    if (!state) {
        outcome.close_requested = false;
        return;
    }
    const auto message = [&]() -> std::optional<std::string> {
        const DocumentTab* tab = active_document_tab(app.documents);
        if (!tab || tab->document_id != state->document)
            return "The document changed while you were editing field properties.";
        const engine::Session* session = session_of(app, state->document);
        if (!session) return "The document is no longer open.";
        auto list = apply_shared_field_properties(*state, *session);
        if (!list) return list.error();
        if (list->empty()) return std::nullopt;
        if (apply_edit(app, edits::Batch{"Change field properties", std::move(*list)}))
            return std::nullopt;
        return app.notice.notice.value_or("The field properties could not be changed.");
    }();
    outcome.close_requested = !message.has_value();
    if (message) state->error = *message;
}

void apply_field_properties_outcome(App& app) {
    const std::optional<FieldPropertiesState> state =
        std::exchange(app.dialogs.property_dialogs.field_props, std::nullopt);
    if (!state) return;
    std::optional<forms::FieldPropertyChanges> changes = field_properties_command(*state);
    if (!changes) return;
    const std::string new_name =
        changes->name ? renamed_field(state->full_name, *changes->name) : state->full_name;
    if (!apply_edit(app, edits::SetFieldProperties{state->full_name, std::move(*changes)})) return;
    if (DocumentTab* tab = active_document_tab(app.documents))
        tab->selected_field = std::pair(new_name, state->widget);
}

void apply_comment_properties_outcome(App& app) {
    const std::optional<CommentPropsState> state =
        std::exchange(app.dialogs.comment_props, std::nullopt);
    if (!state) return;
    // The comment is named by its place: after a reload that place may
    // hold another comment.
    if (!binding_passes(app, state->binding)) {
        set_status_message(app.notice, kDialogDocumentChanged, {});
        return;
    }
    std::vector<engine::DocumentEdit> list = comment_property_edits(*state);
    if (!list.empty() && !apply_as_one_step(app, std::move(list), "Change comment properties"))
        return;
    if (state->make_default && state->original.can_restyle)
        set_default_comment_style(app, state->page, state->index, state->edited);
}

void apply_document_properties_outcome(App& app) {
    std::vector<engine::DocumentEdit> list = pending_properties_edits(app);
    if (list.empty()) return;
    // A batch even for one change, so the step has the dialog's name.
    apply_edit(app, edits::Batch{"Change document properties", std::move(list)});
}

void apply_alt_text_outcome(App& app) {
    const AltTextState state = std::exchange(app.dialogs.property_dialogs.alt_text, AltTextState{});
    if (!state.active) return;
    const PickBinding binding{PickBinding::Tag::Bound, state.document, state.edit_counter};
    std::vector<engine::DocumentEdit> list = alt_text_edits(state);
    if (list.empty()) return;
    if (!binding_passes(app, binding)) {
        set_status_message(app.notice, kDialogDocumentChanged, {});
        return;
    }
    apply_edit(app, edits::Batch{"Set alternate text", std::move(list)});
}

}  // namespace ts::ui
