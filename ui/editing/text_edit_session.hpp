#pragma once
// One paragraph of page text open in the in-place editor: the text as
// typed, its selection and style switches, the formatting the tools pane
// edits with the baseline it compares against, and the page's text regions
// with their content operations as the editor read them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/operation.hpp"
#include "edit/text_format.hpp"
#include "edit/text_regions.hpp"

namespace ts::ui {

struct TextEditSession {
    std::uint64_t page = 0;
    std::uint64_t paragraph = 0;  // the region's index among the page's text regions
    std::string text;
    std::string baseline_text;
    // Byte offsets into `text`, start < end; none when nothing is selected.
    std::optional<std::pair<std::size_t, std::size_t>> selection;
    bool focus_request = false;
    // Where the caret goes once the field has the keyboard, in bytes of
    // `text`: the place of the click that opened the paragraph.
    std::optional<std::size_t> caret_request;
    // With a caret request: the word around it is selected instead.
    bool select_word = false;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // The family class of the paragraph's font as the editor shows it:
    // Times for a serif, Courier for a monospace, Helvetica otherwise.
    edit::StandardFamily family = edit::StandardFamily::Helvetica;
    edit::TextFormat format;
    edit::TextFormat baseline_format;
    std::optional<std::string> font_resource;  // none: keep the paragraph's source fonts
    double line_spacing = 0;                   // 0: not set
    double char_spacing = 0;                   // points
    double horizontal_scale = 100;             // percent
    std::array<float, 4> box{};                // the paragraph's box on the page
    bool multi_line = false;
    bool saved = false;
    // The region being edited (its font, size, colour) and every text region
    // of the page with the content operations they were read from.
    edit::TextRegion region;
    std::vector<edit::TextRegion> regions;
    std::vector<content::Operation> operations;
};

// A deep copy: texts, formats, regions and operations duplicated; stream
// data inside operands shared.
TextEditSession clone_text_edit_session(const TextEditSession& session);

// The standard font the paragraph is shown and set in: the one chosen in
// the Format text panel or the field's menu, else the paragraph's own
// family with the session's bold and italic.
edit::StandardFontChoice shown_standard_font(const TextEditSession& session);

// Bold, italic or the family chosen: the edit sets the paragraph in that
// standard font, and the menu's switches show it.
void choose_standard_font(TextEditSession& session, edit::StandardFontChoice choice);

// The session's format with its underline, line spacing, character
// spacing, horizontal scale and font choice written in.
edit::TextFormat current_text_format(const TextEditSession& session);

// Whether the text or the format differs from the baseline: a change not
// yet applied.
bool paragraph_changed(const TextEditSession& session);

// The current text and format become the baseline, and the session counts
// as saved.
void reset_text_edit_baseline(TextEditSession& session);

}  // namespace ts::ui
