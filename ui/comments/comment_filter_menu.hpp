#pragma once
// The comments panel's two header buttons with their popups, the "Filter
// comments" popup body and its entries.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "annot/comment_list.hpp"
#include "ui/comments/comment_filters.hpp"
#include "ui/comments/comments_panel_state.hpp"

namespace ts::ui {

// A checkbox ticked while `value` is not hidden: unticking hides it,
// ticking removes every copy from the list.
void filter_checkbox_row(std::vector<std::string>& hidden, std::string_view value,
                         std::string_view label);

// The colour's name ("Yellow") when it matches a swatch, else "#" and its
// key, else "No colour"; translated.
std::string colour_filter_label(const ColourChoice& entry);
// The entry with that label and, for a colour, a 12-point square of it.
void colour_filter_row(const ColourChoice& entry, std::vector<std::string>& hidden_colours);

// Type, Author, Status, Colour and Checkmark sections, and "Show all" while
// something is hidden.
void comment_filter_menu(const CommentChoices& choices, CommentsPanelState& state);

// "More options" and "Filter comments"; the command chosen in this frame.
std::optional<std::string> comments_panel_menu(std::span<const annot::CommentRecord> records,
                                               CommentsPanelState& state, bool comments_hidden);

}  // namespace ts::ui
