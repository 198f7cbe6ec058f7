/*
 * Keeps a TextEditSession's separate switches and numbers in step with the TextFormat that an edit
 * applies. The format is filled from them only when asked for, and the baseline is a cloned copy,
 * so later changes to the session don't reach it.
 */
#include "ui/editing/text_edit_session.hpp"

namespace ts::ui {

TextEditSession clone_text_edit_session(const TextEditSession& session) {
    TextEditSession copy = session;
    copy.format = edit::clone_text_format(session.format);
    copy.baseline_format = edit::clone_text_format(session.baseline_format);
    return copy;
}

edit::StandardFontChoice shown_standard_font(const TextEditSession& session) {
    return session.format.standard_font.value_or(
        edit::StandardFontChoice{session.bold, session.family, session.italic});
}

void choose_standard_font(TextEditSession& session, edit::StandardFontChoice choice) {
    session.bold = choice.bold;
    session.italic = choice.italic;
    // The chosen family is stored only here; `session.family` stays the paragraph's own class, the
    // fallback when no standard font is chosen.
    session.format.standard_font = choice;
}

edit::TextFormat current_text_format(const TextEditSession& session) {
    edit::TextFormat format = edit::clone_text_format(session.format);
    format.underline = session.underline;
    // Values equal to their defaults are not written, so what `session.format` already holds
    // stays: a scale of 100 adds no override, 90 does.
    if (session.line_spacing != 0) format.line_spacing = session.line_spacing;
    if (session.char_spacing != 0) format.char_spacing = session.char_spacing;
    if (session.horizontal_scale != 100) format.horizontal_scale = session.horizontal_scale;
    if (session.font_resource) format.font_family = *session.font_resource;
    return format;
}

bool paragraph_changed(const TextEditSession& session) {
    return session.text != session.baseline_text ||
           !edit::text_format_eq(session.format, session.baseline_format);
}

void reset_text_edit_baseline(TextEditSession& session) {
    session.baseline_text = session.text;
    session.baseline_format = edit::clone_text_format(session.format);
    session.saved = true;
}

}  // namespace ts::ui
