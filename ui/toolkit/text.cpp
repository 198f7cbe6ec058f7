/*
 * Turns UTF-8 text into something ImGui can draw and keeps the font atlas supplied with the glyphs
 * it needs. text_for_imgui sorts text by script, rewrites what needs shaping or reversing, and
 * registers the resulting code points. New code points only mark the context's FontState dirty;
 * rebuild_fonts_if_needed later bakes the atlas afresh, and until then they have no glyph.
 * font_for then picks a bake for a family and size, which drawing, measuring and ScopedFont share.
 * A rebuild destroys the atlas's fonts, so an ImFont pointer must not be kept across it.
 */
#include "ui/toolkit/text.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <imgui_freetype.h>
#include <imgui_internal.h>
#include <unicode/uscript.h>
#include <unicode/ushape.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/utf16.hpp"
#include "base/utf8.hpp"
#include "ui/bidi/bidi.hpp"
#include "ui/toolkit/cluster_shaping.hpp"
#include "ui/toolkit/glyph_set.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/page_faces.hpp"
#include "ui/toolkit/style.hpp"

namespace ts::ui {

namespace {

// Sizes baked exactly, per family: the standard text styles and the sizes
// the widgets ask for.
struct Bakes {
    FontFamily family;
    // In points and ascending: font_for takes the first size that is large enough.
    std::vector<float> sizes;
};
const Bakes kBakes[] = {
    {FontFamily::Proportional, {11.0f, 12.0f, 13.0f, 17.0f}},
    {FontFamily::Medium, {12.0f, 12.5f, 13.0f}},
    {FontFamily::SemiBold, {13.0f, 17.0f}},
    {FontFamily::Monospace, {13.0f}},
};

// With is_transparent the cache can be searched by string_view, without building a std::string for
// each lookup.
struct PreparedTextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

// Texts prepared with shaped clusters, as many as several screens show;
// past that the cache starts again.
constexpr std::size_t kPreparedTexts = 4096;

// One per context. The setters change the inputs and set `dirty`; the fonts in `baked` stay as
// they were until the next rebuild.
struct FontState {
    FontDefinitions definitions;
    GlyphSet glyphs;
    // Shared: the context's memory keeps copyable values.
    std::shared_ptr<ClusterShaper> clusters = std::make_shared<ClusterShaper>();
    // From the text as written to its drawing form. The forms hold cluster code points, so they
    // count only while the cluster table's generation equals prepared_generation.
    std::unordered_map<std::string, std::string, PreparedTextHash, std::equal_to<>> prepared;
    std::uint64_t prepared_generation = 0;
    std::vector<ImWchar> ranges;  // kept: the atlas reads them while building
    bool dirty = false;
    // Differs from the default gamma of 1, so the first check finds a bake due even when nothing
    // is dirty.
    float baked_gamma = -1.0f;
    float pixels_per_point = 1.0f;
    // The fonts belong to the atlas and go with its Clear; each is listed with its size in points,
    // not pixels.
    std::map<FontFamily, std::vector<std::pair<float, ImFont*>>> baked;
    std::map<FontFamily, float> line_per_em;  // of each family's first face, as read
};

FontState& font_state(ImGuiContext* context) {
    static const ImGuiID id = memory_id("tessolan-fonts");
    return memory_get_or_insert<FontState>(context, id, MemoryLife::Context);
}

// Rewrites the baked pixels in place, so it may run only once per build; a second run would apply
// the curve twice. With gamma 0.5 a coverage of 64 becomes 128, while 0 and 255 stay as they are.
void apply_alpha_gamma(ImFontAtlas& atlas, float gamma) {
    if (gamma == 1.0f) return;
    std::uint8_t table[256];
    for (int i = 0; i < 256; ++i) {
        table[i] = static_cast<std::uint8_t>(std::lround(std::pow(i / 255.0, gamma) * 255.0));
    }
    const std::size_t pixels = static_cast<std::size_t>(atlas.TexWidth) * atlas.TexHeight;
    if (atlas.TexPixelsAlpha8 != nullptr) {
        for (std::size_t i = 0; i < pixels; ++i) {
            atlas.TexPixelsAlpha8[i] = table[atlas.TexPixelsAlpha8[i]];
        }
    }
    if (atlas.TexPixelsRGBA32 != nullptr) {
        for (std::size_t i = 0; i < pixels; ++i) {
            ImU32& p = atlas.TexPixelsRGBA32[i];
            // Only the alpha byte goes through the table, so coloured glyphs keep their colour.
            p = (p & ~IM_COL32_A_MASK) | (ImU32(table[p >> IM_COL32_A_SHIFT]) << IM_COL32_A_SHIFT);
        }
    }
}

// Builds one ImGui font from a family's list of faces. The first face found creates the font and
// later ones merge into it, filling in only glyphs still absent, so the order of names is the
// order of preference. Unknown names are skipped; the result is null when none is known.
ImFont* add_family(ImFontAtlas& atlas, const FontDefinitions& defs,
                   const std::vector<std::string>& names, float pixels, const ImWchar* ranges) {
    ImFont* font = nullptr;
    for (const std::string& name : names) {
        const auto it = defs.fonts.find(name);
        if (it == defs.fonts.end()) continue;
        ImFontConfig config;
        config.MergeMode = font != nullptr;
        config.SizePixels = pixels;
        // Otherwise the atlas would free the font bytes on Clear, though the definitions still
        // refer to them for the next rebuild.
        config.FontDataOwnedByAtlas = false;
        config.GlyphRanges = ranges;
        config.FontNo = it->second.face_index;
        config.GlyphOffset.y = it->second.offset_factor * pixels;
        std::snprintf(config.Name, sizeof(config.Name), "%s %gpx", name.c_str(), pixels);
        // A definition without bytes stands for ImGui's built-in font.
        ImFont* added = it->second.bytes == nullptr
                            ? atlas.AddFontDefault(&config)
                            : atlas.AddFontFromMemoryTTF(
                                  const_cast<std::uint8_t*>(it->second.bytes),
                                  static_cast<int>(it->second.size), pixels, &config, ranges);
        if (font == nullptr) font = added;
    }
    return font;
}

bool is_joiner(char32_t c) { return c == 0x200C || c == 0x200D; }
// Joiners count as part of the run so that they reach the Arabic shaping, where they decide how
// neighbouring letters connect.
bool is_drawing_run_char(char32_t c) { return is_rtl_char(c) || is_joiner(c); }

// How text reaches ImGui: plain ASCII as it is (every such glyph is always
// baked), other text as written once its code points are registered, and
// text with right-to-left letters, letters of the shaped scripts or
// combining marks (each at least two bytes long) in its drawing form.
enum class Drawing : std::uint8_t { Ascii, AsWritten, Prepared };

// Stops at the first character that needs preparing, since no later one can change the answer.
Drawing drawing_of(std::string_view text) {
    Drawing drawing = Drawing::Ascii;
    for (std::size_t pos = 0; pos < text.size();) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        drawing = Drawing::AsWritten;
        const char32_t c = base::next_code_point(text, pos);
        if (is_rtl_char(c) || is_shaped_script_char(c) || is_combining_mark(c))
            return Drawing::Prepared;
    }
    return drawing;
}

// Leaves `pos` alone and reports the following position in `end`, so callers can look ahead
// without consuming.
char32_t code_point_at(std::string_view text, std::size_t pos, std::size_t& end) {
    end = pos;
    return base::next_code_point(text, end);
}

// The end of the run of one shaped script that starts at `pos`: its letters,
// marks and joiners, and the signs its script shares with others (the
// dandas), until a letter of another script or anything else.
std::size_t shaped_run_end(std::string_view text, std::size_t pos) {
    std::size_t end = 0;
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(code_point_at(text, pos, end), &status);
    while (end < text.size()) {
        std::size_t next = 0;
        const char32_t c = code_point_at(text, end, next);
        if (is_combining_mark(c) || is_joiner(c)) {
            end = next;
            continue;
        }
        if (!is_shaped_script_char(c)) break;
        const UScriptCode other = uscript_getScript(c, &status);
        if (other != script && other != USCRIPT_COMMON && other != USCRIPT_INHERITED) break;
        end = next;
    }
    return end;
}

// The end of the combining marks from `pos` on (`pos` when none).
std::size_t marks_end(std::string_view text, std::size_t pos) {
    while (pos < text.size()) {
        std::size_t next = 0;
        if (!is_combining_mark(code_point_at(text, pos, next))) break;
        pos = next;
    }
    return pos;
}

// One right-to-left run: Arabic letters shaped to presentation forms, then
// the run reversed into drawing order.
void append_run_for_drawing(std::string& out, std::string_view run) {
    const base::Utf16Text utf16 = base::to_utf16_with_offsets(run);
    std::vector<UChar> shaped(utf16.units.size() * 2 + 1);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_shapeArabic(
        utf16.units.data(), static_cast<int32_t>(utf16.units.size()), shaped.data(),
        static_cast<int32_t>(shaped.size()),
        U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_LOGICAL | U_SHAPE_LENGTH_GROW_SHRINK,
        &status);
    std::u32string code_points;
    if (U_SUCCESS(status)) {
        for (int32_t i = 0; i < length; ++i) {
            char32_t c = shaped[i];
            // Joins a surrogate pair before the reversal, which would otherwise swap its halves.
            // D83A DD00 gives 0x10000 + 0xE800 + 0x100 = 0x1E900.
            if ((c & 0xFC00) == 0xD800 && i + 1 < length) {
                c = 0x10000 + ((c - 0xD800) << 10) + (shaped[++i] - 0xDC00);
            }
            code_points.push_back(c);
        }
    } else {
        // If shaping fails the letters are still drawn in the right order, only without their
        // joined forms.
        for (std::size_t pos = 0; pos < run.size();) {
            code_points.push_back(base::next_code_point(run, pos));
        }
    }
    for (auto it = code_points.rbegin(); it != code_points.rend(); ++it) {
        // Joiners have done their work in shaping and draw nothing.
        if (*it != 0x200C && *it != 0x200D) base::append_utf8(out, *it);
    }
}

}  // namespace

// Clears what was derived from the old faces: line ratios, clusters and prepared texts. The
// registered glyphs stay, so the next rebuild bakes the same characters from the new faces.
void set_font_definitions(ImGuiContext* context, FontDefinitions definitions) {
    FontState& state = font_state(context);
    state.definitions = std::move(definitions);
    state.line_per_em.clear();
    state.clusters->reset();
    state.prepared.clear();
    state.dirty = true;
}

void set_font_pixels_per_point(ImGuiContext* context, float pixels_per_point) {
    // NaN, infinity, zero and negative densities fall back to 1, as the value later multiplies and
    // divides font sizes.
    if (!std::isfinite(pixels_per_point) || pixels_per_point <= 0.0f) pixels_per_point = 1.0f;
    FontState& state = font_state(context);
    if (state.pixels_per_point == pixels_per_point) return;
    state.pixels_per_point = pixels_per_point;
    state.clusters->forget_drawings();
    state.dirty = true;
}

void add_glyphs(ImGuiContext* context, std::string_view text) {
    FontState& state = font_state(context);
    // Text whose characters are already registered causes no rebuild, so this can be called for
    // each drawn string.
    if (state.glyphs.add_text(text)) state.dirty = true;
}

// Returns true only when the atlas was baked anew, after which earlier ImFont pointers and the old
// atlas pixels are out of date. ImGui locks the atlas during a frame, so call it between frames.
bool rebuild_fonts_if_needed(ImGuiContext* context) {
    FontState& state = font_state(context);
    const float gamma = toolkit_style(context).font_alpha_gamma;
    if (!state.dirty && state.baked_gamma == gamma && !state.clusters->table().has_new() &&
        !page_faces_waiting(context))
        return false;
    // `dirty` stays set here, so the bake happens once families are defined.
    if (state.definitions.families.empty()) return false;

    ImFontAtlas& atlas = *context->IO.Fonts;
    atlas.Clear();
    atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    // Replaced only after Clear has dropped the font configs, which pointed into the old vector.
    state.ranges = state.glyphs.ranges();
    state.baked.clear();
    std::vector<ShapedBake> shaped_bakes;
    for (const Bakes& bakes : kBakes) {
        const auto family = state.definitions.families.find(bakes.family);
        if (family == state.definitions.families.end()) continue;
        for (const float size : bakes.sizes) {
            // At 2 pixels per point, size 13 is baked at 26 pixels; the scale of 0.5 set after the
            // build brings it back to 13 points.
            const float pixels = size * state.pixels_per_point;
            if (ImFont* font = add_family(atlas, state.definitions, family->second, pixels,
                                          state.ranges.data())) {
                state.baked[bakes.family].emplace_back(size, font);
                shaped_bakes.push_back({font, bakes.family, pixels});
            }
        }
    }
    // Clusters and page faces must be added before Build, which packs the atlas and makes its
    // pixels. Finishing the clusters, setting the scales and applying the gamma need that result
    // and so come after it.
    const auto clusters = state.clusters->add_to_atlas(atlas, shaped_bakes, state.definitions);
    add_page_faces(context, atlas, state.pixels_per_point, state.ranges.data());
    atlas.Build();
    ClusterShaper::finish_atlas(atlas, clusters);
    state.clusters->table().rebuilt();
    scale_page_faces(context, state.pixels_per_point);
    // ImGui's own widgets size text by FontSize * Scale: back to points.
    for (auto& [family, bakes] : state.baked) {
        for (auto& [size, font] : bakes) font->Scale = 1.0f / state.pixels_per_point;
    }
    apply_alpha_gamma(atlas, gamma);
    // The former default font was destroyed by Clear, so the pointer has to be set again.
    context->IO.FontDefault = font_for(context, {13.0f, FontFamily::Proportional}).font;
    state.dirty = false;
    state.baked_gamma = gamma;
    return true;
}

// Prefers shrinking a larger bake to enlarging a smaller one, which would blur. Proportional at 15
// uses the 17 bake; at 20 it also uses 17, the largest there is. The size returned is always the
// one asked for. A family without bakes falls back to Proportional, and the font is null while
// that has none either.
FontRef font_for(ImGuiContext* context, FontId id) {
    const FontState& state = font_state(context);
    auto family = state.baked.find(id.family);
    if (family == state.baked.end()) family = state.baked.find(FontFamily::Proportional);
    if (family == state.baked.end() || family->second.empty()) return {nullptr, id.size};
    const auto& bakes = family->second;
    const auto larger = std::find_if(bakes.begin(), bakes.end(),
                                     [&](const auto& bake) { return bake.first >= id.size; });
    return {larger != bakes.end() ? larger->second : bakes.back().second, id.size};
}

namespace {

// Ascender to descender over the em of the face, as FreeType reads it (the
// height ImGui's FreeType builder sizes a font by); 1 when unreadable.
float line_per_em_of(const FontData& data) {
    if (data.bytes == nullptr) return 1.0f;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return 1.0f;
    float ratio = 1.0f;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, data.bytes, static_cast<FT_Long>(data.size), data.face_index,
                           &face) == 0) {
        // FreeType's descender is negative below the baseline, so subtracting adds it: 1900 and
        // -500 make 2400, and over an em of 2048 the ratio is about 1.17.
        const float line = static_cast<float>(face->ascender - face->descender);
        if (face->units_per_EM > 0 && line > 0) ratio = line / face->units_per_EM;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return ratio;
}

}  // namespace

// ImGui sizes a font by its line height, so an em has to be converted: with a ratio of 1.171875,
// an em of 16 needs size 18.75. The ratio comes from the family's first defined face and is
// remembered until the definitions change, as reading it opens the face with FreeType.
float font_size_for_em(ImGuiContext* context, FontFamily family, float em) {
    if (context == nullptr) return em;
    FontState& state = font_state(context);
    auto known = state.line_per_em.find(family);
    if (known == state.line_per_em.end()) {
        float ratio = 1.0f;
        if (const auto names = state.definitions.families.find(family);
            names != state.definitions.families.end())
            for (const std::string& name : names->second)
                if (const auto font = state.definitions.fonts.find(name);
                    font != state.definitions.fonts.end()) {
                    ratio = line_per_em_of(font->second);
                    break;
                }
        known = state.line_per_em.emplace(family, ratio).first;
    }
    return em * known->second;
}

ScopedFont::ScopedFont(FontId id) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    const FontRef face = font_for(context, id);
    // Nothing is pushed without a usable font, and `pushed_` keeps the destructor from popping
    // someone else's. The negated comparison also turns away a NaN size.
    if (!face.font || !(face.font->FontSize > 0.0f)) return;
    // ImGui takes the size when the font is pushed; the bake keeps its own
    // scale for the widgets that push it as it is.
    const float kept = face.font->Scale;
    face.font->Scale = face.size / face.font->FontSize;
    ImGui::PushFont(face.font);
    face.font->Scale = kept;
    pushed_ = true;
}

ScopedFont::~ScopedFont() {
    if (pushed_) ImGui::PopFont();
}

bool drawn_as_written(std::string_view text) { return drawing_of(text) != Drawing::Prepared; }

namespace {

// Writes the drawing form of `text`; false when a cluster kept its code
// points for want of a free code point, so the result is not kept. Without
// a state (no context) nothing is shaped.
bool prepare_into(std::string& out, std::string_view text, FontState* state, std::uint64_t frame) {
    bool complete = true;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = 0;
        const char32_t c = code_point_at(text, pos, end);
        if (state != nullptr && is_shaped_script_char(c)) {
            const std::size_t run_end = shaped_run_end(text, pos);
            // The call stands left of && on purpose: with `complete` first, a failure earlier in
            // the text would skip the call and lose this run from the output.
            complete = state->clusters->append_run(out, text.substr(pos, run_end - pos),
                                                   state->definitions, frame) &&
                       complete;
            pos = run_end;
            continue;
        }
        if (is_drawing_run_char(c)) {
            std::size_t run_end = end;
            while (run_end < text.size()) {
                std::size_t next = 0;
                if (!is_drawing_run_char(code_point_at(text, run_end, next))) break;
                run_end = next;
            }
            append_run_for_drawing(out, text.substr(pos, run_end - pos));
            pos = run_end;
            continue;
        }
        // Marks are handed over together with the letter before them, so that both become one
        // cluster. Without a state they are copied as separate code points.
        const std::size_t letter_end = state != nullptr ? marks_end(text, end) : end;
        if (letter_end > end) {
            complete = state->clusters->append_marked(out, text.substr(pos, letter_end - pos),
                                                      state->definitions, frame) &&
                       complete;
        } else {
            base::append_utf8(out, c);
        }
        pos = letter_end;
    }
    return complete;
}

// Prepared texts hold cluster code points that may since have been dropped.
void forget_prepared_if_dropped(FontState& state) {
    const std::uint64_t generation = state.clusters->table().generation();
    if (state.prepared_generation == generation) return;
    state.prepared.clear();
    state.prepared_generation = generation;
}

}  // namespace

std::string prepare_for_drawing(std::string_view text) {
    if (drawing_of(text) != Drawing::Prepared) return std::string(text);
    std::string out;
    out.reserve(text.size());
    ImGuiContext* context = ImGui::GetCurrentContext();
    if (context == nullptr) {
        prepare_into(out, text, nullptr, 0);
        return out;
    }
    FontState& state = font_state(context);
    ClusterTable& table = state.clusters->table();
    const auto frame = static_cast<std::uint64_t>(context->FrameCount);
    forget_prepared_if_dropped(state);
    if (const auto found = state.prepared.find(text); found != state.prepared.end()) {
        // A hit bypasses append_run and append_marked, which are given the frame number, so the
        // table is told here that this frame uses the text's clusters.
        table.touch(found->second, frame);
        return found->second;
    }
    const std::uint64_t generation = table.generation();
    // Preparing may itself make the table drop clusters, perhaps some already written to `out`.
    // Such a result is returned for this frame but not cached, and neither is an incomplete one.
    if (prepare_into(out, text, &state, frame) && table.generation() == generation) {
        if (state.prepared.size() >= kPreparedTexts) state.prepared.clear();
        state.prepared.emplace(std::string(text), out);
    }
    return out;
}

std::string_view shaped_cluster_text(ImGuiContext* context, char32_t code) {
    return context == nullptr ? std::string_view()
                              : font_state(context).clusters->table().text_of(code);
}

// Puts the original characters back in place of cluster code points. Right-to-left runs stay in
// drawing order and in their presentation forms.
std::string unshaped_text(ImGuiContext* context, std::string_view prepared) {
    std::string out;
    out.reserve(prepared.size());
    for (std::size_t pos = 0; pos < prepared.size();) {
        // Every cluster code point is three bytes led by 0xEE or 0xEF.
        if (static_cast<unsigned char>(prepared[pos]) < 0xEE) {
            out.push_back(prepared[pos++]);
            continue;
        }
        const std::size_t start = pos;
        const std::string_view characters =
            shaped_cluster_text(context, base::next_code_point(prepared, pos));
        out.append(characters.empty() ? prepared.substr(start, pos - start) : characters);
    }
    return out;
}

// The result views either `text` or `storage`, so both must outlive it, and reusing `storage` for
// another text invalidates it. ASCII returns at once, with no copy and no glyph lookup.
std::string_view text_for_imgui(std::string_view text, std::string& storage) {
    const Drawing drawing = drawing_of(text);
    if (drawing == Drawing::Ascii) return text;
    std::string_view prepared = text;
    if (drawing == Drawing::Prepared) {
        storage = prepare_for_drawing(text);
        prepared = storage;
    }
    // Registers the prepared form, because its code points, not those of the written text, are
    // what the atlas must hold.
    add_glyphs(ImGui::GetCurrentContext(), prepared);
    return prepared;
}

std::string imgui_text(std::string_view text) {
    std::string storage;
    return std::string(text_for_imgui(text, storage));
}

// Prepares only the part before "##", which is what ImGui shows. A label that changes gets "###"
// and its original text, since ImGui takes the ID from there on: "Name##x" becomes the prepared
// name followed by "###Name##x". The ID thus rests on the written label and not on cluster code
// points, which may change. A label with its own "###" part keeps it.
std::string imgui_label(std::string_view label) {
    const std::size_t hashes = label.find("##");
    const std::string_view shown = label.substr(0, hashes);
    std::string storage;
    const std::string_view prepared = text_for_imgui(shown, storage);
    if (prepared == shown) return std::string(label);
    std::string out(prepared);
    if (hashes != std::string_view::npos && label.substr(hashes).starts_with("###")) {
        out.append(label.substr(hashes));
    } else {
        out.append("###").append(label);
    }
    return out;
}

void draw_text(ImDrawList* list, FontId id, ImVec2 pos, ImU32 color, std::string_view text,
               float letter_spacing) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    const FontRef ref = font_for(context, id);
    if (ref.font == nullptr) return;
    std::string storage;
    const std::string_view prepared = text_for_imgui(text, storage);
    const char* begin = prepared.data();
    const char* end = begin + prepared.size();
    if (letter_spacing == 0.0f) {
        list->AddText(ref.font, ref.size, pos, color, begin, end);
        return;
    }
    // Advances are stored at the baked size: with a 26 pixel bake drawn at 13, an advance of 14
    // counts as 7, and a spacing of 1 moves the next glyph by 8.
    const float scale = ref.size / ref.font->FontSize;
    for (std::size_t at = 0; at < prepared.size();) {
        const std::size_t start = at;
        const char32_t c = base::next_code_point(prepared, at);
        list->AddText(ref.font, ref.size, pos, color, begin + start, begin + at);
        // Code points above 0xFFFF are measured as U+FFFD, the replacement character.
        pos.x += ref.font->GetCharAdvance(static_cast<ImWchar>(c <= 0xFFFF ? c : 0xFFFD)) * scale +
                 letter_spacing;
    }
}

// Prepares the text just as draw_text does, so the measured width belongs to the glyphs drawn;
// measuring also registers them. Without a font the size is zero, matching draw_text, which then
// draws nothing.
ImVec2 text_size(FontId id, std::string_view text, float letter_spacing) {
    const FontRef ref = font_for(ImGui::GetCurrentContext(), id);
    if (ref.font == nullptr) return {0.0f, 0.0f};
    std::string storage;
    const std::string_view prepared = text_for_imgui(text, storage);
    ImVec2 size = ref.font->CalcTextSizeA(ref.size, FLT_MAX, 0.0f, prepared.data(),
                                          prepared.data() + prepared.size());
    std::size_t glyphs = 0;
    for (std::size_t at = 0; at < prepared.size(); ++glyphs) base::next_code_point(prepared, at);
    // Spacing follows each code point, the last one included, as in draw_text: three letters with
    // a spacing of 2 add 6.
    size.x += letter_spacing * static_cast<float>(glyphs);
    return size;
}

}  // namespace ts::ui
