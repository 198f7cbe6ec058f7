/*
 * Rewrites the text of one paragraph region, or restyles it, and stores the result in the page.
 * One ShapedEdit is passed through all stages: the text is cut by source paragraph and style
 * range, each character gets a font that can show it, the characters are broken into lines, and
 * the line segments are measured and shaped before the new operations are written. The stages must
 * run in that order, since each reads what earlier ones stored. Measuring keeps pointers into the
 * ShapedEdit, so that object has to stay in place and its paragraph list must not grow once
 * measuring is set up.
 */
#include "edit/shaped_rewrite.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "edit/fallback_fonts.hpp"
#include "edit/region_helpers.hpp"
#include "edit/shaped_state.hpp"
#include "edit/source_font.hpp"
#include "edit/text_attribution.hpp"
#include "fonts/fallback_faces.hpp"
#include "fonts/font_asset.hpp"
#include "fonts/font_loader.hpp"
#include "fonts/shaping.hpp"
#include "fonts/type0_embed.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::edit {
namespace {

// The page's fonts loaded up front; the rest are loaded when a paragraph
// names them.
constexpr std::size_t kPreloadedFonts = 256;
// Counts different pairs of font name and character, not occurrences: each new pair builds a font
// set of its own in the document.
constexpr std::size_t kMaxFallbackGlyphs = 240;

// An edit whose format equals this and whose text is unchanged has nothing to do.
const TextFormat kEmptyFormat{};

// A byte of the form 10xxxxxx continues a character, so no cut may fall before it. In a text
// holding only the two bytes C3 A9, offsets 0 and 2 are boundaries and 1 is not. An offset past
// the end is refused.
bool char_boundary(std::string_view text, std::size_t offset) {
    return offset == 0 || offset == text.size() ||
           (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80);
}

std::string one_char(char32_t c) {
    std::string s;
    base::append_utf8(s, c);
    return s;
}

// Gives null when the name is absent or its entry yields no font dictionary; callers decide
// whether that is an error. The fonts are loaded in the form meant for writing, because new text
// will be encoded with them.
SharedFont load_font_entry(const cos::Document& document, const cos::Dictionary& fonts,
                           std::string_view name) {
    const cos::Object* value = cos::dict_get(fonts, name);
    if (!value) return nullptr;
    const auto dict = font_entry_dict(document, *value);
    if (!dict) return nullptr;
    return std::make_shared<const fonts::PdfFont>(
        fonts::load_pdf_font_for_writing(document, *dict));
}

// Stage 3: the text cut at attribution and style-range boundaries, with a
// styled copy of the paragraph for every cut that a range or the format
// restyles.
struct Cut {
    // A half-open byte range of edit.text. paragraph indexes edit.paragraphs and may name a styled
    // copy appended there instead of a paragraph of the page.
    std::size_t start = 0, end = 0, paragraph = 0;
};

// Each attributed run is split where a style range begins or ends, so a piece lies wholly inside
// or outside a range and testing its first byte is enough. A run from 0 to 10 with a range from 3
// to 6 gives 0 to 3, 3 to 6 and 6 to 10. An empty run gives no piece.
std::vector<Cut> cut_and_style(ShapedEdit& edit, std::span<const TextStyleRange* const> sorted) {
    const TextFormat& format = *edit.format;
    std::vector<Cut> cuts;
    for (const AttributedRange& run : attribute_edited_text(*edit.region, edit.text)) {
        std::vector<std::size_t> points{run.start, run.end};
        for (const TextStyleRange* r : sorted) {
            for (std::size_t at : {r->range.start, r->range.end}) {
                if (at >= run.start && at < run.end) points.push_back(at);
            }
        }
        std::ranges::sort(points);
        // Ranges that touch, or that begin with the run, add the same point twice; without this
        // step they would produce empty pieces.
        points.erase(std::unique(points.begin(), points.end()), points.end());
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const std::size_t s = points[i], e = points[i + 1];
            const auto found = std::ranges::find_if(sorted, [&](const TextStyleRange* r) {
                return r->range.start <= s && s < r->range.end;
            });
            const TextStyleRange* range = found == sorted.end() ? nullptr : *found;
            // Size, colour and spacing set for the whole edit need no copy, since they are applied
            // when the segment is written. Only a changed font or a range does.
            if (!range && !format.standard_font && !format.bold) {
                cuts.push_back({s, e, run.paragraph});
                continue;
            }
            // Copies go to the end of the list, so the region's indices stay valid. Each piece
            // gets its own copy, which lets one index stand for one range in the maps filled
            // below.
            Paragraph copy = edit.paragraph(run.paragraph);
            std::optional<std::string> standard;
            // The range's standard font wins over the format's, and the format's bold is looked at
            // only when neither names a font. In that case the family nearest to the paragraph's
            // font is used and the italic setting is kept.
            const auto choice =
                range && range->standard_font ? range->standard_font : format.standard_font;
            if (choice) {
                standard =
                    std::string(standard_font_name(choice->family, choice->bold, choice->italic));
                copy.bold = choice->bold;
                copy.italic = choice->italic;
            } else if (format.bold) {
                standard = std::string(standard_font_name(standard_family_of(copy.font_name),
                                                          *format.bold, copy.italic));
                copy.bold = *format.bold;
            }
            if (standard) {
                // "Helvetica-Bold" becomes "TSRangeHelveticaBold". collect_fonts looks for this
                // prefix to know which copies need a standard font added to the page.
                std::string name = "TSRange";
                std::ranges::copy_if(*standard, std::back_inserter(name),
                                     [](char c) { return c != '-'; });
                copy.font_resource = std::move(name);
                copy.font_name = *standard;
            }
            if (range) {
                // This comes after the standard font, so a font resource named by the range has
                // the last word.
                if (range->font_family) copy.font_resource = *range->font_family;
                if (range->font_size) copy.font_size = *range->font_size;
                if (range->color) {
                    const Colour& c = *range->color;
                    copy.fill = c;
                    copy.style.fill_colour_ops =
                        std::make_shared<const std::vector<content::Operation>>(
                            std::vector<content::Operation>{content::new_operation(
                                "rg", {cos::Object::real(c[0]), cos::Object::real(c[1]),
                                       cos::Object::real(c[2])})});
                }
                if (range->char_spacing) {
                    // Stored before scaling by the text matrix, with a floor that avoids dividing
                    // by zero.
                    copy.style.char_spacing =
                        *range->char_spacing / std::max(copy.vertical_scale, 1e-6);
                }
                if (range->horizontal_scale) {
                    // A percentage becomes a factor between 0.1 and 10: 150 gives 1.5.
                    copy.style.horizontal_scale =
                        std::clamp(*range->horizontal_scale / 100, 0.1, 10.0);
                }
            }
            const std::size_t index = edit.paragraphs.size();
            edit.paragraphs.push_back(std::move(copy));
            if (range) {
                edit.range_of_paragraph.emplace(index, *range);
                // Kept apart from the range so that an explicit false can be told from no setting
                // at all.
                if (range->underline) edit.underline_of_paragraph.emplace(index, *range->underline);
            }
            cuts.push_back({s, e, index});
        }
    }
    return cuts;
}

// Stage 4: the page's fonts, with the standard fonts of this edit's styled
// copies (and only those: a page font of such a name keeps its own look).
void collect_fonts(ShapedEdit& edit, std::size_t page_paragraphs) {
    const cos::Document& document = *edit.document;
    cos::Dictionary& fonts = edit.content.fonts;
    // Indices from page_paragraphs on are the copies made by this edit. Their fonts are entered
    // before the loop below, which then loads them along with the page's own.
    for (std::size_t i = page_paragraphs; i < edit.paragraphs.size(); ++i) {
        const Paragraph& p = edit.paragraphs[i];
        if (p.font_resource.starts_with("TSRange")) {
            cos::dict_set(fonts, p.font_resource, standard_font_dict(p.font_name));
        }
    }
    std::size_t count = 0;
    for (const cos::DictEntry& entry : fonts.entries) {
        // Entries that turn out not to be fonts also count towards the limit, so the work is
        // bounded by the table's size.
        if (count++ >= kPreloadedFonts) break;
        const cos::SharedObject value = cos::resolve_object(document, entry.value);
        if (!value->as_dict() && !value->as_stream()) continue;
        if (auto dict = font_entry_dict(document, entry.value)) {
            edit.fonts[base::utf8_lossy(entry.key)] = std::make_shared<const fonts::PdfFont>(
                fonts::load_pdf_font_for_writing(document, *dict));
        }
    }
    // Catches fonts of the edited paragraphs that the limit left out. One that cannot be loaded is
    // simply absent, and the choice of fonts then moves on to other candidates.
    for (std::size_t i : edit.region->paragraphs) {
        if (i >= edit.paragraphs.size()) continue;
        const std::string& name = edit.paragraphs[i].font_resource;
        if (edit.fonts.contains(name)) continue;
        if (SharedFont font = load_font_entry(document, fonts, name)) edit.fonts[name] = font;
    }
}

bool shows(const SharedFont& font, char32_t c) {
    return font && font_can_show_words(*font, one_char(c));
}

// Stage 7: the first font that can show each character.
class FontChooser {
  public:
    explicit FontChooser(ShapedEdit& edit) : edit_(edit) {}

    // Candidates are tried from the closest to the most foreign: the paragraph's own font, loaded
    // fonts of its family, a built-in font of its name, the font's complete embedded program, and
    // last a standard or fallback font. Only the last group is reported in the note. A font may be
    // added to the document and to edit.fonts on the way.
    EditResult<std::string> choose(std::size_t index, char32_t c) {
        const Paragraph& p = edit_.paragraph(index);
        std::optional<std::string> selected;
        if (auto it = edit_.range_of_paragraph.find(index);
            it != edit_.range_of_paragraph.end() && it->second.font_family) {
            selected = it->second.font_family;
        } else {
            selected = edit_.format->font_family;
        }
        // A font the caller picked is binding: a character it lacks fails the edit and is not set
        // in some other font.
        if (selected) {
            const auto font = edit_.fonts.find(*selected);
            if (font == edit_.fonts.end() || !shows(font->second, c)) {
                return edit_failure(
                    fmt::format("the selected font resource {} cannot show U+{:04X}", *selected,
                                static_cast<std::uint32_t>(c)));
            }
            return *selected;
        }
        if (auto own = edit_.fonts.find(p.font_resource);
            own != edit_.fonts.end() && shows(own->second, c)) {
            return p.font_resource;
        }
        for (const std::string& name : same_family(p.font_name)) {
            if (shows(edit_.fonts.at(name), c)) return name;
        }
        auto builtin = builtin_font(p, c);
        if (!builtin) return std::unexpected(builtin.error());
        if (*builtin) return **builtin;
        auto source = source_program(p, c);
        if (!source) return std::unexpected(source.error());
        if (*source) return **source;
        // Characters in WinAnsi can be shown by a standard font. The argument standard(p) runs
        // before noted does, and noted depends on that, since it files the character under the
        // name standard has just set.
        if (!has_non_win_ansi_char(one_char(c))) return noted(c, standard(p));
        auto glyph = fallback_glyph(p, c);
        if (glyph) return glyph;
        // Without a fallback glyph font, a built-in face that draws it.
        auto face = fallback_face(c);
        if (!face) return std::unexpected(face.error());
        if (*face) return **face;
        // No face covers the character either, so the error from fallback_glyph is the one
        // reported.
        return glyph;
    }

    // What the edit says of the characters it set in other fonts.
    std::optional<std::string> note() const {
        // Entries come in order of font name and are joined with "; ". With no substitution the
        // result is empty, which leaves room for the note about word gaps that the writing stage
        // may add.
        std::string note;
        for (const auto& [font, chars] : substituted_) {
            if (!note.empty()) note += "; ";
            note += substituted_chars_note(chars, font);
        }
        if (note.empty()) return std::nullopt;
        return note;
    }

  private:
    // The loaded fonts of the family, in name order: grouped once for every
    // state of the font table, not once per character.
    const std::vector<std::string>& same_family(const std::string& font_name) {
        // The table only gains fonts while characters are being chosen, so its size is enough to
        // tell that the groups are out of date. Replacing a font under an existing name would go
        // unnoticed. The starting value SIZE_MAX forces the first grouping.
        if (grouped_size_ != edit_.fonts.size()) {
            by_family_.clear();
            for (const auto& [name, font] : edit_.fonts) {
                if (font) by_family_[fonts::normalize_font_name(font->base_font)].push_back(name);
            }
            grouped_size_ = edit_.fonts.size();
        }
        // Static, because the function returns a reference that must stay valid after it ends.
        static const std::vector<std::string> kNone;
        const auto found = by_family_.find(fonts::normalize_font_name(font_name));
        return found == by_family_.end() ? kNone : found->second;
    }

    // The first built-in font named like the paragraph's that covers the
    // character, embedded once per family and style.
    EditResult<std::optional<std::string>> builtin_font(const Paragraph& p, char32_t c) {
        for (const fonts::FontAsset* asset : fonts::bundled_fonts_named(p.font_name)) {
            // Coverage is tested before the cache, since a face embedded for one character may
            // lack the next.
            if (!fonts::font_covers_text(asset->data, one_char(c))) continue;
            const std::string key = asset->family + " " + asset->style;
            if (auto it = embedded_.find(key); it != embedded_.end()) return it->second;
            auto name = fonts::embed_font_program(*edit_.document, edit_.content.fonts, asset->data,
                                                  asset->family);
            if (!name) return edit_failure(name.error());
            SharedFont font = load_font_entry(*edit_.document, edit_.content.fonts, *name);
            if (!font) return std::unexpected(full_source_font_load_error());
            // Registering the font here is what lets measuring and writing find it by its resource
            // name.
            edit_.fonts[*name] = font;
            embedded_.emplace(key, *name);
            return std::optional(*name);
        }
        return std::nullopt;
    }

    // The complete program the page embeds for the paragraph's font, embedded
    // again whole so that any character it covers can be written.
    EditResult<std::optional<std::string>> source_program(const Paragraph& p, char32_t c) {
        // A failed lookup is cached too, as an empty value, so the search runs once for each font
        // resource however many characters ask for it.
        auto cached = programs_.find(p.font_resource);
        if (cached == programs_.end()) {
            auto program = embedded_font_program_for_editing(*edit_.document, edit_.content.fonts,
                                                             p.font_resource);
            cached = programs_.emplace(p.font_resource, std::move(program)).first;
        }
        if (!cached->second || !fonts::font_covers_text(*cached->second, one_char(c))) {
            return std::nullopt;
        }
        // The "source " prefix separates these keys from those of built-in and fallback faces,
        // which share the same map.
        const std::string key = "source " + p.font_resource;
        if (auto it = embedded_.find(key); it != embedded_.end()) return it->second;
        const auto names = fonts::read_font_family_name(*cached->second);
        // A program without a readable name is embedded under the paragraph's font name.
        const std::string family = names ? names->family : p.font_name;
        auto name = fonts::embed_font_program(*edit_.document, edit_.content.fonts, *cached->second,
                                              family);
        if (!name) return edit_failure(name.error());
        SharedFont font = load_font_entry(*edit_.document, edit_.content.fonts, *name);
        if (!font) return std::unexpected(source_font_load_error());
        edit_.fonts[*name] = font;
        embedded_.emplace(key, *name);
        return std::optional(*name);
    }

    // The key drops everything up to the last plus sign, so "ABCDEF+Name" and "Name" share their
    // glyphs. A pair seen before returns at once and is neither counted against the limit nor
    // noted again.
    EditResult<std::string> fallback_glyph(const Paragraph& p, char32_t c) {
        const std::size_t plus = p.font_name.rfind('+');
        std::pair<std::string, char32_t> key{
            plus == std::string::npos ? p.font_name : p.font_name.substr(plus + 1), c};
        if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
        if (glyphs_.size() >= kMaxFallbackGlyphs) {
            return edit_failure("the replacement has too many fallback glyphs");
        }
        // The set is built for this single character, so its first font is the one that holds it.
        // No font in the set means the character cannot be drawn this way, and choose then tries
        // the built-in faces.
        auto set = build_fallback_font_set(*edit_.document, edit_.content.fonts, one_char(c));
        if (!set) return std::unexpected(set.error());
        if (set->font_names.empty()) return std::unexpected(japanese_fallback_missing_error());
        const std::string& name = set->font_names.front();
        SharedFont font = load_font_entry(*edit_.document, edit_.content.fonts, name);
        if (!font) return std::unexpected(fallback_font_load_error());
        edit_.fonts[name] = font;
        glyphs_.emplace(std::move(key), name);
        substituted_[set->family].push_back(c);
        return name;
    }

    // The first built-in fallback face that maps the character, embedded
    // once for the edit.
    EditResult<std::optional<std::string>> fallback_face(char32_t c) {
        for (const fonts::FontProgram program : fonts::fallback_face_programs()) {
            if (!fonts::font_covers_text(program, one_char(c))) continue;
            const auto names = fonts::read_font_family_name(program);
            // Without a name there is no key to cache the face under, so the next face is tried.
            if (!names) continue;
            const std::string key = "fallback " + names->postscript;
            auto embedded = embedded_.find(key);
            if (embedded == embedded_.end()) {
                auto name = fonts::embed_font_program(*edit_.document, edit_.content.fonts,
                                                      program, names->postscript);
                if (!name) return edit_failure(name.error());
                SharedFont font = load_font_entry(*edit_.document, edit_.content.fonts, *name);
                if (!font) return std::unexpected(fallback_font_load_error());
                edit_.fonts[*name] = font;
                embedded = embedded_.emplace(key, *name).first;
            }
            // Recorded for each occurrence, also when the face was embedded earlier.
            substituted_[names->family].push_back(c);
            return std::optional(embedded->second);
        }
        return std::nullopt;
    }

    // Valid only straight after standard, which sets the name used here as the key.
    std::string noted(char32_t c, std::string resource) {
        substituted_[standard_name_].push_back(c);
        return resource;
    }

    std::string standard(const Paragraph& p) {
        const std::string_view name =
            standard_font_name(standard_family_of(p.font_name), p.bold, p.italic);
        const std::string resource = standard_font_resource(name);
        cos::Object dict = standard_font_dict(name);
        // The font must be loaded before its dictionary is moved into the page's fonts below. It
        // is loaded once, while the page entry is written again at each call.
        if (!edit_.fonts.contains(resource)) {
            edit_.fonts[resource] = std::make_shared<const fonts::PdfFont>(
                fonts::load_pdf_font(*edit_.document, *dict.as_dict()));
        }
        cos::dict_set(edit_.content.fonts, resource, std::move(dict));
        standard_name_ = std::string(name);
        return resource;
    }

    // Borrowed: the chooser adds fonts to this edit and to its document, so it must not outlive
    // them.
    ShapedEdit& edit_;
    // Resource names grouped by normalized base font name, rebuilt when the font table has grown.
    std::map<std::string, std::vector<std::string>> by_family_;
    std::size_t grouped_size_ = SIZE_MAX;
    // Keyed by font resource; an empty value means that no usable program was found.
    std::map<std::string, std::optional<std::vector<std::uint8_t>>> programs_;
    // From a prefixed or family and style key to the resource name the program was embedded under,
    // so that no program is embedded twice under one key.
    std::map<std::string, std::string> embedded_;
    std::map<std::pair<std::string, char32_t>, std::string> glyphs_;
    // The characters set in another font than the paragraph's, by that font.
    std::map<std::string, std::u32string> substituted_;
    std::string standard_name_;  // of the last standard font chosen
};

EditResult<void> choose_fonts(ShapedEdit& edit, std::span<const Cut> cuts) {
    // One chooser serves the whole edit, so its caches and the note cover all cuts.
    FontChooser chooser(edit);
    for (const Cut& cut : cuts) {
        const std::string_view bytes =
            std::string_view(edit.text).substr(cut.start, cut.end - cut.start);
        // A cut that is empty or not valid UTF-8 adds no characters.
        if (bytes.empty() || !base::is_valid_utf8(bytes)) continue;
        const Paragraph& p = edit.paragraph(cut.paragraph);
        for (char32_t c : base::code_points(bytes)) {
            // A line feed is never drawn and needs no font that can show it. It stays in the list
            // because break_lines ends a line there.
            if (c == U'\n') {
                edit.chars.push_back({cut.paragraph, c, p.font_resource});
                continue;
            }
            auto name = chooser.choose(cut.paragraph, c);
            if (!name) return std::unexpected(name.error());
            edit.chars.push_back({cut.paragraph, c, std::move(*name)});
        }
    }
    edit.fallback_name = chooser.note();
    return {};
}

std::string text_of(std::span<const StyledChar> chars) {
    std::string s;
    for (const StyledChar& c : chars) base::append_utf8(s, c.c);
    return s;
}

// Stage 9: contextual lines checked, lines measured, segments shaped and
// their fonts embedded.
EditResult<void> shape_segments(ShapedEdit& edit, MeasureState& measure) {
    // This check runs over all lines before any shaped font is embedded. Joined scripts take their
    // letter forms from their neighbours, which cannot work across two fonts, so such a line is
    // refused. Kept lines are exempt because they are not written again.
    for (std::size_t k = 0; k < edit.lines.size(); ++k) {
        const auto& line = edit.lines[k];
        if (edit.kept[k] || line.empty()) continue;
        if (fonts::needs_shaping(text_of(line)) && mixed_styled_chars(line, line.front())) {
            return edit_failure(
                "contextual/bidi text across font or style boundaries needs a uniform full-face "
                "row; mixed contextual runs are not yet supported");
        }
    }
    auto widths = line_widths(measure.context, edit.lines);
    if (!widths) return std::unexpected(widths.error());
    edit.line_widths = std::move(*widths);
    for (std::size_t k = 0; k < edit.lines.size(); ++k) {
        if (edit.kept[k]) continue;
        const std::span<const StyledChar> line = edit.lines[k];
        for (std::size_t start = 0; start < line.size();) {
            std::size_t end = start + 1;
            while (end < line.size() && same_segment(line[start], line[end])) ++end;
            const auto segment = line.subspan(start, end - start);
            // Stored under the line index and the segment's first character, the pair with which
            // the writing stage asks for it. Every segment gets a width, whether or not it is
            // shaped.
            edit.segment_widths[{k, start}] = measure_char_widths(segment, measure.widths);
            auto shaped = shape_with_source_face(*edit.document, edit.content.fonts,
                                                 segment.front().font_resource, text_of(segment),
                                                 measure.faces);
            if (!shaped) return std::unexpected(shaped.error());
            // No result means the segment needs no shaping here and is later written as ordinary
            // text in its font.
            if (*shaped) edit.shaped.emplace(SegmentKey{k, start}, std::move(**shaped));
            start = end;
        }
    }
    for (const auto& [key, shaped] : edit.shaped) {
        std::vector<fonts::ShapedGlyph> glyphs;
        glyphs.reserve(shaped.glyphs.size());
        // The order of this list decides the codes: the writing stage numbers the same glyphs from
        // 1 upward, so neither side may sort or merge them alone.
        for (const fonts::PositionedGlyph& g : shaped.glyphs) glyphs.push_back({g.text, g.glyph});
        auto name = fonts::embed_shaped_font(*edit.document, edit.content.fonts, *shaped.program,
                                             shaped.base_name, glyphs);
        if (!name) return edit_failure(name.error());
        edit.shaped_fonts.emplace(key, *name);
    }
    return {};
}

}  // namespace

// Collects pointers into the edit instead of copies, so factors stored in edit.fit later on are
// seen when measuring. The edit needs its content and fonts by now, and adding a paragraph
// afterwards could leave the list dangling.
MeasureState::MeasureState(const ShapedEdit& edit)
    : spaces(*edit.document, edit.content.fonts),
      widths{edit.paragraphs,
             &edit.paragraph(edit.region->paragraphs.front()),
             &edit.fonts,
             edit.format,
             &edit.range_of_paragraph,
             &edit.fit,
             &spaces},
      context{edit.document, &edit.content.fonts,    &widths,
              nullptr,       edit.format->font_size, &faces} {}

std::pair<double, double> styled_tf_size(
    const std::unordered_map<std::size_t, TextStyleRange>& range_of_paragraph,
    const TextFormat& format, const Paragraph& paragraph, std::size_t index) {
    double size = paragraph.font_size;
    if (auto it = range_of_paragraph.find(index);
        it != range_of_paragraph.end() && it->second.font_size) {
        size = *it->second.font_size;
    } else if (format.font_size) {
        size = *format.font_size;
    }
    const double scale = std::max(paragraph.vertical_scale, 1e-6);
    return {std::max(size, 0.1) / scale, scale};
}

// The length of one horizontal text unit after the text matrix and the transform. Factors of 2 and
// 3 give 6, and turning the text leaves the length unchanged, which the plain a entries would not.
// A collapsed or non-finite matrix falls back to the vertical scale.
double advance_scale(const Paragraph& p) {
    const double length = std::hypot(p.text_matrix.a * p.ctm.a + p.text_matrix.b * p.ctm.c,
                                     p.text_matrix.a * p.ctm.b + p.text_matrix.b * p.ctm.d);
    return std::isfinite(length) && length > 1e-9 ? length : p.vertical_scale;
}

// The smallest box around the listed paragraphs. Indices out of range are skipped, and if none is
// left the result is empty, so that callers can put in the block's box.
std::optional<cos::Rect> paragraphs_box(std::span<const Paragraph> paragraphs,
                                        std::span<const std::size_t> indices) {
    std::optional<cos::Rect> box;
    for (std::size_t i : indices) {
        if (i >= paragraphs.size()) continue;
        const cos::Rect& b = paragraphs[i].bounds;
        if (!box) {
            box = b;
        } else {
            box = cos::Rect{std::min(box->x0, b.x0), std::min(box->y0, b.y0),
                            std::max(box->x1, b.x1), std::max(box->y1, b.y1)};
        }
    }
    return box;
}

// This is the rule for cutting lines into segments. Shaping and writing both use it, and a change
// applied to one of them alone would make their keys disagree. Styled copies have their own
// indices, so a style change also ends a segment.
bool same_segment(const StyledChar& a, const StyledChar& b) {
    return a.paragraph == b.paragraph && a.font_resource == b.font_resource;
}

bool mixed_styled_chars(std::span<const StyledChar> chars, const StyledChar& reference) {
    return std::ranges::any_of(chars,
                               [&](const StyledChar& c) { return !same_segment(c, reference); });
}

EditError fallback_font_load_error() {
    return EditError::message("the fallback font could not be loaded");
}
EditError full_source_font_load_error() {
    return EditError::message("the full source font could not be loaded");
}
EditError source_font_load_error() {
    return EditError::message("the source font could not be loaded");
}
EditError paragraph_font_missing_error() {
    return EditError::message("the paragraph font is missing");
}
EditError shaped_font_missing_error() { return EditError::message("shaped font is missing"); }
// Returned when the linear part of the transform at the block has no inverse, so that page
// distances cannot be expressed in it.
EditError cannot_edit_here_error() {
    return EditError::message("the paragraph is drawn in a space it cannot be edited in");
}
EditError shaped_glyph_limit_error() { return EditError::message("shaped glyph limit"); }

// An empty result is a success: either nothing had to change, or no character needed a note. A
// string is the note for the user, and failures come back as errors.
EditResult<std::optional<std::string>> shape_replacement_text(
    cos::Document& document, std::size_t page, const TextRegion& region,
    std::span<const Paragraph> paragraphs, const std::optional<std::string>& replacement,
    const TextFormat& format) {
    // Later stages take the region's first paragraph without checking, as the reference for font
    // size, pitch and measuring.
    if (region.paragraphs.empty() || region.paragraphs.front() >= paragraphs.size()) {
        return edit_failure("the paragraph has no source runs");
    }
    ShapedEdit edit;
    edit.document = &document;
    edit.page = page;
    edit.region = &region;
    edit.format = &format;
    // A replacement equal to the joined text counts as no change of text, and the region's own
    // text, with its line feeds, is used instead.
    edit.text = replacement && *replacement != region.joined_text ? *replacement : region.text;
    if (edit.text.size() > 4'000'000) return edit_failure("the replacement text is too large");
    // Returns before the page is read, so an edit without effect leaves the document untouched.
    if (edit.text == region.text && text_format_eq(format, kEmptyFormat)) return std::nullopt;
    if (auto checked = check_text_format(format, edit.text); !checked) {
        return std::unexpected(checked.error());
    }
    std::vector<const TextStyleRange*> sorted;
    for (const TextStyleRange& r : format.style_ranges) sorted.push_back(&r);
    // Sorted as pointers, so the format is not changed and its ranges must live as long as this
    // list.
    std::ranges::stable_sort(sorted, {}, [](const TextStyleRange* r) { return r->range.start; });
    for (const TextStyleRange* r : sorted) {
        // A boundary inside a character would split it, and choose_fonts would then drop both
        // pieces as invalid UTF-8.
        if (!char_boundary(edit.text, r->range.start) || !char_boundary(edit.text, r->range.end)) {
            return edit_failure(
                "text style ranges must be disjoint UTF-8 boundaries with finite formatting (at "
                "most 1024 ranges)");
        }
    }
    // The whole page's list is copied because the region refers to paragraphs by index and
    // cut_and_style appends to it.
    edit.paragraphs.assign(paragraphs.begin(), paragraphs.end());
    const std::vector<Cut> cuts = cut_and_style(edit, sorted);
    auto content = read_text_edit_page(document, page);
    if (!content) return std::unexpected(content.error());
    edit.content = std::move(*content);
    // The caller's count is the index of the first styled copy, which tells the copies from the
    // page's paragraphs.
    collect_fonts(edit, paragraphs.size());
    if (auto chosen = choose_fonts(edit, cuts); !chosen) return std::unexpected(chosen.error());
    // Created only now, after the last step that adds paragraphs, since it points into the edit.
    MeasureState measure(edit);
    if (auto laid = lay_out_lines(edit, measure); !laid) return std::unexpected(laid.error());
    if (auto shaped = shape_segments(edit, measure); !shaped)
        return std::unexpected(shaped.error());
    if (auto written = write_shaped_block(edit, measure); !written) {
        return std::unexpected(written.error());
    }
    return edit.fallback_name;
}

}  // namespace ts::edit
