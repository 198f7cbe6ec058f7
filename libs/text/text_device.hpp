#pragma once
// The text device: the sink that a page's content runs against during text
// extraction. It records every shown glyph with its text and geometry, leaves
// out the content a caller excludes, and folds the glyphs of a replacement
// text (ActualText) span into one glyph that carries the replacement.
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_glyph.hpp"

namespace ts::text {

enum class GlyphKind { Outline, Type3 };
enum class DrawMode { Fill, Stroke, Invisible };

// What the page interpreter knows of one shown glyph. Glyph space has 1000
// units per em: the glyph box spans 0 to the advance along x and -200 to 800
// along y.
class ShownGlyph {
  public:
    virtual ~ShownGlyph() = default;
    virtual GlyphKind kind() const = 0;
    // The glyph's Unicode text (UTF-8); none when the interpreter knows
    // none. It stays valid while the glyph is captured.
    virtual std::optional<std::string_view> unicode() const = 0;
    virtual double advance() const = 0;
    virtual bool vertical() const = 0;
};

// The advance of a Type3 glyph: the font matrix's first element times the
// width for the code, times 1000; 600 for codes from 256 or a width that is
// not a positive number.
double type3_advance(std::uint32_t code, float matrix_a_times_width);

// The advance of an outline glyph whose font reports none (or 0 or less):
// the outline box's width when above 500, else 500.
double outline_advance_fallback(double outline_width);

// One glyph for a whole replacement span, or none when the span's glyphs do
// not lie along one line in one direction.
std::optional<TextGlyph> merge_replacement_glyphs(const std::vector<TextGlyph>& glyphs,
                                                  std::string replacement_text);

struct CapturedText {
    std::vector<TextGlyph> glyphs;
    std::vector<TextReplacement> replacements;
    bool mixed_span = false;  // a span held both excluded and captured glyphs
};

// Glyph storage for the captures of this thread. A page's glyph list grows
// to megabytes, and writing into fresh memory page by page costs more than
// capturing the glyphs; so once a capture is read, its emptied list is kept
// for the next capture on the same thread (up to 65,536 glyphs of capacity).
std::vector<TextGlyph> take_glyph_storage();
void keep_glyph_storage(std::vector<TextGlyph> glyphs);

// What the glyphs of one text span share: the glyph-to-page matrix but for
// its translation, and the writing direction that gives.
struct GlyphFrame {
    Matrix linear;  // e and f unset
    // For the glyph box's bottom (-200) and top (800): the linear part's
    // image of that height, and of the box's start at it (x 0), as a
    // glyph's corners sum them before their translation.
    std::array<Vec2, 2> rise;
    std::array<Vec2, 2> start;
    bool vertical = false;
    Vec2 direction;  // unit
    std::uint64_t orientation = 0;
    TextPoint direction32;
};

// The frame of glyphs shown with the first four entries of
// `glyph_transform` under `transform`.
GlyphFrame glyph_frame(const Matrix& transform, const Matrix& glyph_transform, bool vertical);

class TextDevice {
  public:
    explicit TextDevice(TextExclusions exclusions);

    // `glyph_transform` maps glyph space into text space and `transform` text
    // space into page space. `Glyph` is a ShownGlyph or any type with its
    // members (the interpreter's own, read without virtual calls).
    template <typename Glyph>
    void capture_glyph(const Glyph& glyph, const Matrix& transform, const Matrix& glyph_transform,
                       DrawMode mode) {
        capture_glyph(glyph_target(mode), glyph,
                      glyph_frame(transform, glyph_transform, glyph.vertical()), transform,
                      glyph_transform);
    }

    // Where the glyphs shown in `mode` go while the device's state stays as
    // it is, as it does for all the glyphs of one text span.
    struct GlyphTarget {
        std::vector<TextGlyph>* glyphs;  // none while such glyphs are excluded
        bool in_replacement;             // a replacement span is open
        bool debug;
    };
    GlyphTarget glyph_target(DrawMode mode) {
        const bool excluded =
            exclusion_depth_ || (exclusions_.exclude_image_text && mode == DrawMode::Invisible);
        const bool in_replacement = replacement_text_.has_value();
        std::vector<TextGlyph>* glyphs = in_replacement ? &span_glyphs_ : &captured_.glyphs;
        return {excluded ? nullptr : glyphs, in_replacement, debug_};
    }
    // The same with the target and the glyph's frame at hand, both worked
    // out once for a span: read again for every glyph, the device's state
    // cost some 3 % of the glyph's capture.
    template <typename Glyph>
    void capture_glyph(const GlyphTarget& target, const Glyph& glyph, const GlyphFrame& frame,
                       const Matrix& transform, const Matrix& glyph_transform);
    // Called for every marked-content operator of a tagged page, hence
    // inline; the rare work (an exclusion test, a span's end) is not.
    void begin_marked_content(std::string_view tag, std::optional<std::uint32_t> mcid) {
        if (depth_ < std::numeric_limits<std::uint64_t>::max()) ++depth_;
        if (!exclusion_depth_ && starts_exclusion(tag, mcid)) exclusion_depth_ = depth_;
    }
    // The raw bytes of the ActualText string of the operator just begun.
    void begin_replacement_text(std::string_view bytes);
    void end_marked_content() {
        if (replacement_text_ && depth_ == replacement_depth_) finish_replacement_span();
        if (exclusion_depth_ && depth_ == *exclusion_depth_) exclusion_depth_.reset();
        if (depth_ > 0) --depth_;
    }
    void finish_replacement_span();

    // Whether the marked-content start or end would change how the glyphs
    // after it are captured (an exclusion or a replacement span begins or
    // ends). Only then must the glyphs shown before it reach the device
    // first; an interpreter that buffers glyphs flushes them for these alone.
    bool begin_changes_capture(std::string_view tag, std::optional<std::uint32_t> mcid,
                               bool has_replacement) const {
        if (exclusion_depth_) return false;
        return starts_exclusion(tag, mcid) || (has_replacement && !replacement_text_);
    }
    bool end_changes_capture() const {
        return (replacement_text_ && depth_ == replacement_depth_) ||
               (exclusion_depth_ && depth_ == *exclusion_depth_);
    }
    // Whether a marked-content MCID can change the capture: only when some
    // MCIDs are excluded. Otherwise an interpreter may pass none.
    bool reads_mcids() const { return !exclusions_.excluded_mcids.empty(); }

    // Forgets everything captured so far, keeping the exclusions, for a page
    // that is run again.
    void restart() noexcept;

    // Closes any open span and hands over what was captured.
    CapturedText finish();

  private:
    bool starts_exclusion(std::string_view tag, std::optional<std::uint32_t> mcid) const {
        return excludes_marked_content_ && excluded(tag, mcid);
    }
    bool excluded(std::string_view tag, std::optional<std::uint32_t> mcid) const;
    // The TESSOLAN_TEXT_DEBUG lines of a glyph without Unicode (`m` maps
    // its glyph space) and of a captured one.
    void debug_no_unicode(bool type3, const Matrix& m) const;
    void debug_glyph(bool type3, std::string_view text, const Matrix& transform,
                     const Matrix& glyph_transform) const;

    TextExclusions exclusions_;
    // Whether any tag or MCID is excluded at all.
    bool excludes_marked_content_;
    // TESSOLAN_TEXT_DEBUG, read once: a look-up of the environment for
    // every glyph costs as much as the rest of its capture.
    bool debug_;
    std::optional<std::uint64_t> exclusion_depth_;
    std::uint64_t depth_ = 0;
    std::optional<std::string> replacement_text_;
    std::uint64_t replacement_depth_ = 0;
    std::vector<TextGlyph> span_glyphs_;
    bool span_saw_excluded_ = false;
    CapturedText captured_;
};

}  // namespace ts::text

#include "text/text_device_capture.hpp"
