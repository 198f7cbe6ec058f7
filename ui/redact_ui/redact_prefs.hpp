#pragma once
// The look and overlay text of new redaction marks: the record every way of
// marking reads, its stored form under the settings key "redact_prefs", and
// the one routine that turns it into the edit adding a mark.
#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "annot/new_comment.hpp"
#include "engine/document_edit.hpp"
#include "redact/reason_codes.hpp"
#include "ui/settings/json_tree.hpp"
#include "ui/settings/records.hpp"

namespace ts::ui {

enum class OverlayFont : std::uint8_t { Helvetica = 0, TimesRoman = 1, Courier = 2 };
enum class OverlayAlign : std::uint8_t { Left = 0, Center = 1, Right = 2 };

// A reason-code preset: "foia" or "privacy-act".
using RedactionCodeSet = redact::ReasonCodeSet;

struct RedactPrefs {
    std::optional<Rgb01> fill = Rgb01{0, 0, 0};  // none: "No colour"
    bool use_overlay = false;
    std::string overlay;
    bool use_code = false;
    std::size_t code_set = 0;        // index into the built-in presets
    std::vector<std::string> codes;  // in the order they were ticked
    OverlayFont font = OverlayFont::Helvetica;
    double size = 0;  // points; 0 sizes the text to fit the mark
    Rgb01 color{1, 0, 0};
    OverlayAlign align = OverlayAlign::Center;
    bool repeat = false;
    Rgb01 outline{0.89, 0.13, 0.13};
    Rgb01 hover_fill{0.89, 0.13, 0.13};  // shown over a hovered mark, never stored in it
    double opacity = 1.0;
    bool make_default = true;  // the dialog's tick; never stored
    friend bool operator==(const RedactPrefs&, const RedactPrefs&) = default;
};

inline constexpr std::size_t kOverlayMaxChars = 1000;

// The preset of the record (FOIA for an index out of range).
const RedactionCodeSet& redaction_code_set(const RedactPrefs& prefs);

// The stored form: an object of fourteen members, keys in byte order.
nlohmann::json write_redact_prefs(const RedactPrefs& prefs);
// None for a value that is not an object; otherwise the defaults with every
// member that qualifies taken over, field by field.
std::optional<RedactPrefs> read_redact_prefs(const JsonValue& value);

// The overlay text a new mark carries: empty without "Use overlay text",
// the chosen codes in preset order with reason codes, else the custom text.
std::string mark_overlay_text(const RedactPrefs& prefs);

// The edit that adds one redaction mark over the quadrilaterals (PDF page
// space, each upper-left, upper-right, lower-left, lower-right).
engine::DocumentEdit redaction_overlay_text(const RedactPrefs& prefs, std::uint64_t page,
                                            std::vector<annot::Quad> quads,
                                            std::string_view author);

// The fill a hovered mark shows: `hover_fill` at the mark's opacity.
std::array<double, 4> redact_hover_colour(const RedactPrefs& prefs);

}  // namespace ts::ui
