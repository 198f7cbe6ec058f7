/*
 * Turns one line of text into runs ordered left to right and adds up their width. The line is
 * first cut into visual runs by bidirectional level, then each run into pieces by the face that
 * can draw them. Plain pieces are measured with the box's standard font, the others shaped with a
 * script face, and one failed piece fails the whole line. Measuring goes through the same shaping,
 * so layout and drawing agree on widths, and falls back to the standard font when shaping fails.
 * The error functions word those failures for the user.
 */
#include "edit/text_box_shaping.hpp"

#include <unicode/uchar.h>

#include <algorithm>

#include "base/mirrored_bracket.hpp"
#include "base/utf8.hpp"
#include "fonts/bidi_runs.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::edit {
namespace {

using fonts::ScriptFont;
using fonts::ScriptFontError;

bool in(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

// U+061C lies inside the range is_arabic_char accepts, so controls have to be filtered out before
// a character is classified, or this one would be sent to the Arabic face.
bool shaping_is_bidi_control(char32_t c) {
    return in(c, 0x202A, 0x202E) || in(c, 0x2066, 0x2069) || c == 0x200E || c == 0x200F ||
           c == 0x061C;
}

// Letters and numbers of other scripts must stay in the standard font inside right-to-left runs;
// only what this rejects, such as spaces and punctuation, may move to a script face.
bool is_alphanumeric(char32_t c) {
    const auto u = static_cast<UChar32>(c);
    if (u_hasBinaryProperty(u, UCHAR_ALPHABETIC)) return true;
    const auto type = u_charType(u);
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

enum class PieceClass { Plain, Arabic, Hebrew, Thai };

struct Piece {
    PieceClass kind = PieceClass::Plain;
    std::string text;
};

// The order of the tests decides. A space or punctuation mark after Hebrew is offered to the
// Hebrew face before the Arabic one, which keeps two Hebrew words and their space in one piece. In
// left-to-right runs such characters stay plain.
PieceClass shaping_class_of(char32_t c, bool right_to_left, PieceClass previous, bool has_previous) {
    if (is_thai_char(c)) return PieceClass::Thai;
    if (is_hebrew_char(c)) return PieceClass::Hebrew;
    if (right_to_left && has_previous && previous == PieceClass::Hebrew && !is_alphanumeric(c) &&
        fonts::hebrew_font_has_glyph(c)) {
        return PieceClass::Hebrew;
    }
    if (is_arabic_char(c)) return PieceClass::Arabic;
    // No earlier piece is needed here, so a space that opens a right-to-left run also lands in the
    // Arabic face if it has the glyph.
    if (right_to_left && !is_alphanumeric(c) && fonts::arabic_font_has_glyph(c)) {
        return PieceClass::Arabic;
    }
    return PieceClass::Plain;
}

// The pieces of one visual run, in logical order.
std::vector<Piece> run_pieces(std::string_view text, const fonts::BidiRun& run) {
    const bool right_to_left = run.level % 2 == 1;
    std::vector<Piece> pieces;
    std::size_t pos = run.begin;
    while (pos < run.end) {
        const char32_t c = base::next_code_point(text, pos);
        // Skipping the control before classifying keeps it from splitting a piece: "a", U+200E,
        // "b" gives the single piece "ab".
        if (shaping_is_bidi_control(c)) continue;
        const PieceClass kind =
            shaping_class_of(c, right_to_left, pieces.empty() ? PieceClass::Plain : pieces.back().kind,
                     !pieces.empty());
        if (pieces.empty() || pieces.back().kind != kind) pieces.push_back({kind, {}});
        base::append_utf8(pieces.back().text, c);
    }
    return pieces;
}

// Works on code points, since reversing bytes would break multi-byte characters. "(]" becomes
// "[)".
std::string mirrored_reverse(std::string_view text) {
    std::vector<char32_t> chars = base::code_points(text);
    std::string out;
    out.reserve(text.size());
    for (auto it = chars.rbegin(); it != chars.rend(); ++it) {
        base::append_utf8(out, base::mirrored_bracket(*it));
    }
    return out;
}

double clusters_width(const std::vector<fonts::ShapedCluster>& clusters, double size) {
    double em = 0;
    for (const fonts::ShapedCluster& cluster : clusters) em += cluster.advance;
    return em * size;
}

}  // namespace

bool is_thai_char(char32_t c) { return in(c, 0x0E00, 0x0E7F); }
bool is_hebrew_char(char32_t c) { return in(c, 0x0591, 0x05F4) || in(c, 0xFB1D, 0xFB4F); }
bool is_arabic_char(char32_t c) {
    return in(c, 0x0600, 0x06FF) || in(c, 0x0750, 0x077F) || in(c, 0x0870, 0x08FF) ||
           in(c, 0xFB50, 0xFDFF) || in(c, 0xFE70, 0xFEFC);
}

bool has_right_to_left_char(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        if (is_right_to_left_char(base::next_code_point(text, pos))) return true;
    }
    return false;
}

bool has_thai_char(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        if (is_thai_char(base::next_code_point(text, pos))) return true;
    }
    return false;
}

// Relies on StandardFont listing four faces per family as regular, bold, italic, bold italic.
// Family 1 with both styles gives 1 * 4 + 2 + 1 = 7; values above 2 are held at 2, so the result
// never passes 11.
fonts::StandardFont text_box_font(const AddedText& box) {
    const auto family = std::min<unsigned>(static_cast<unsigned>(box.family), 2);
    return static_cast<fonts::StandardFont>(family * 4 + (box.italic ? 2 : 0) + (box.bold ? 1 : 0));
}

std::string text_box_font_resource(const AddedText& box) {
    std::string name = "TSF";
    for (const char c : standard_font_name(box.family, box.bold, box.italic)) {
        if (c != '-') name += c;
    }
    return name;
}

long standard_width_units(const AddedText& box, std::string_view text) {
    const auto widths = fonts::standard_font_widths(text_box_font(box));
    long units = 0;
    // The cast keeps codes from 0x80 up, such as the euro sign, from becoming negative indexes
    // where char is signed.
    for (const char byte : fonts::encode_win_ansi(text))
        units += widths[static_cast<std::uint8_t>(byte)];
    return units;
}

double standard_text_width(const AddedText& box, std::string_view text) {
    return static_cast<double>(standard_width_units(box, text)) * box.size / 1000;
}

EditResult<TextBoxShaping> shape_text_box_text(const AddedText& box, std::string_view text,
                                               bool right_to_left) {
    TextBoxShaping out;
    if (text.empty()) return out;
    for (const fonts::BidiRun& run : fonts::visual_runs(text, right_to_left ? 1 : 0)) {
        const bool run_rtl = run.level % 2 == 1;
        std::vector<Piece> pieces = run_pieces(text, run);
        // run_pieces returns logical order, so the pieces of a right-to-left run are turned round
        // here; the text inside each is put in visual order separately, by mirrored_reverse or by
        // the shaper.
        if (run_rtl) std::ranges::reverse(pieces);
        for (Piece& piece : pieces) {
            if (piece.kind == PieceClass::Plain) {
                std::string shown = run_rtl ? mirrored_reverse(piece.text) : std::move(piece.text);
                out.width += standard_text_width(box, shown);
                out.runs.emplace_back(PlainRun{std::move(shown)});
                continue;
            }
            const ScriptFont script = piece.kind == PieceClass::Arabic   ? ScriptFont::Arabic
                                      : piece.kind == PieceClass::Hebrew ? ScriptFont::Hebrew
                                                                         : ScriptFont::Thai;
            // Thai is shaped left to right whatever the run's level. The piece's text must stay
            // intact until after the check, because the error message quotes it.
            auto clusters = fonts::shape_with_script_font(
                piece.text, script != ScriptFont::Thai && run_rtl, script);
            if (!clusters)
                return std::unexpected(script_font_error(script, clusters.error(), piece.text));
            out.width += clusters_width(*clusters, box.size);
            out.runs.emplace_back(ShapedRun{std::move(*clusters)});
        }
    }
    return out;
}

// The fallback gives layout a width even for text that can't be drawn; characters outside WinAnsi
// then count as "?".
double text_box_text_width(const AddedText& box, std::string_view text, bool right_to_left) {
    auto shaped = shape_text_box_text(box, text, right_to_left);
    return shaped ? shaped->width : standard_text_width(box, text);
}

EditError thai_font_error(ScriptFontError kind, std::string_view piece) {
    switch (kind) {
        case ScriptFontError::NoFont:
            return EditError::message(
                "Thai text needs a Thai font in this build; rebuild with DUNMARL_FONTS_DIR "
                "pointing to dunmarl-fonts with a Thai face");
        case ScriptFontError::MissingGlyph:
            return EditError::message("the Thai font can't show \"" + std::string(piece) + "\"");
        case ScriptFontError::TooComplex:
            break;
    }
    return EditError::message("the Thai glyphs are too complex; use a shorter text box");
}

// Thai has its own wording; a script that is neither Thai nor Arabic is named as Hebrew.
EditError script_font_error(ScriptFont script, ScriptFontError kind, std::string_view piece) {
    if (script == ScriptFont::Thai) return thai_font_error(kind, piece);
    const bool arabic = script == ScriptFont::Arabic;
    const std::string name = arabic ? "Arabic" : "Hebrew";
    switch (kind) {
        case ScriptFontError::NoFont:
            return EditError::message(
                name + " text needs Tessolan's " + name +
                " font, which this build doesn't include (to build it in, set DUNMARL_FONTS_DIR "
                "to a dunmarl-fonts checkout that has " +
                (arabic ? "an Arab" : "a Hebr") + " face)");
        case ScriptFontError::MissingGlyph:
            return EditError::message("the " + name + " font can't show \"" + std::string(piece) +
                                      "\"");
        case ScriptFontError::TooComplex:
            break;
    }
    return EditError::message("the " + name + " font's glyphs for \"" + std::string(piece) +
                              "\" are too complex");
}

}  // namespace ts::edit
