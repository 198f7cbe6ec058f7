/*
 * Lays out and draws labels that may hold right-to-left text. wrapped_rtl_label sends text without
 * such characters to plain_label; other text goes through cached_lines, which calls wrap_rtl_lines
 * on a miss and keeps the result in a map stored with the ImGui context. wrap_rtl_lines splits the
 * text into paragraphs, breaks each in logical order and only then reorders every line for
 * display, so the drawing code paints the strings as they are. Both paths register one item
 * through hover_item, which gives the caller's response.
 */
#include "ui/widgets/rtl_label.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "base/utf8.hpp"
#include "ui/bidi/bidi.hpp"
#include "ui/bidi/paragraphs.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/text_fit.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kEllipsis = "\u2026";

struct CachedLines {
    std::shared_ptr<const std::vector<RtlWrapLine>> lines;
    std::size_t count = 0;
};
using WrapCache = std::unordered_map<std::uint64_t, CachedLines>;

ImGuiID wrap_cache_id() {
    static const ImGuiID id = memory_id("tessolan-rtl-wrap-cache");
    return id;
}

// The lines of one paragraph as byte ranges of `text`, broken where its
// languages allow.
std::vector<std::pair<std::size_t, std::size_t>> break_lines(std::string_view text, float limit,
                                                             const MeasureText& measure) {
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    for (const TextLine& line : lay_out_lines(text, line_breaks(text), limit, measure))
        lines.emplace_back(line.begin, line.end);
    return lines;
}

std::uint64_t mix_hash(std::uint64_t h, std::uint64_t value) {
    h ^= value + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ULL;
    return h ^ (h >> 31);
}

// Everything that can change the lines has to go into the key, the truncate flag included, or a
// label would get lines made for other settings. Floats enter by their bit pattern, so even a tiny
// change in width makes a new entry.
std::uint64_t cache_key(std::string_view text, FontId font, float width, float scale,
                        bool truncate) {
    std::uint64_t h = std::hash<std::string_view>{}(text);
    h = mix_hash(h, std::bit_cast<std::uint32_t>(font.size));
    h = mix_hash(h, static_cast<std::uint64_t>(font.family));
    h = mix_hash(h, std::bit_cast<std::uint32_t>(width));
    h = mix_hash(h, std::bit_cast<std::uint32_t>(scale));
    return mix_hash(h, truncate ? 1 : 0);
}

// Registers one item at the cursor. The rectangle is taken before ItemSize moves the cursor on,
// and hovered keeps its default when ItemAdd reports the item as clipped. The id comes from the
// text and the window's id stack, so equal texts in the same id scope share an id.
Response hover_item(ImVec2 size, std::string_view text) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    Response r;
    r.id = window->GetID(text.data(), text.data() + text.size());
    r.rect = ImRect(window->DC.CursorPos,
                    ImVec2(window->DC.CursorPos.x + size.x, window->DC.CursorPos.y + size.y));
    ImGui::ItemSize(size);
    if (ImGui::ItemAdd(r.rect, r.id)) r.hovered = ImGui::IsItemHovered();
    return r;
}

// Text without right-to-left characters: wrapped at the available width,
// or one line ending in "…".
Response plain_label(std::string_view text, FontId font, Color32 color, bool truncate) {
    const FontRef ref = font_for(ImGui::GetCurrentContext(), font);
    // At least 1, since the space left can be zero or negative in a narrow or used-up region.
    const float available = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    if (truncate) {
        const std::string shown = elide_first_line(text, font, available);
        // The size is that of the shortened text, but the id comes from the full text and so stays
        // the same when the width changes.
        const Response r = hover_item(text_size(font, shown), text);
        draw_text(ImGui::GetWindowDrawList(), font, r.rect.Min, styled(color), shown);
        return r;
    }
    // Without a font there is nothing to measure or paint, but the caller still gets a response,
    // for an item of zero size.
    if (ref.font == nullptr) return hover_item(ImVec2(0, 0), text);
    const WrappedLines wrapped = wrap_text(text, available, ref.font, ref.size);
    const Response r = hover_item(wrapped.size, text);
    paint_wrapped_text(ImGui::GetWindowDrawList(), ref.font, ref.size, r.rect.Min, styled(color),
                       text, wrapped);
    return r;
}

// The reference points into the cache and holds only until a later miss clears it, so use the
// lines before asking for others.
const std::vector<RtlWrapLine>& cached_lines(std::string_view text, FontId font, float width,
                                             bool truncate) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    WrapCache& cache = memory_get_or_insert<WrapCache>(context, wrap_cache_id());
    const std::uint64_t key = cache_key(text, font, width, display_pixels_per_point(), truncate);
    if (const auto hit = cache.find(key); hit != cache.end()) return *hit->second.lines;
    auto lines = std::make_shared<const std::vector<RtlWrapLine>>(wrap_rtl_lines(
        text, width, truncate, [font](std::string_view s) { return text_width(s, font); }));
    // A full cache is emptied as a whole, and before the insertion, so the entry returned below
    // outlives the clearing.
    if (cache.size() >= kRtlWrapCacheLimit) cache.clear();
    const std::size_t count = lines->size();
    return *cache.insert_or_assign(key, CachedLines{std::move(lines), count}).first->second.lines;
}

}  // namespace

std::vector<RtlWrapLine> wrap_rtl_lines(std::string_view text, float width, bool truncate,
                                        const MeasureText& measure) {
    bool cut = false;
    if (truncate) {
        // `at` moves by whole code points, so the cut never splits a UTF-8 sequence. Exactly 1024
        // characters leave `cut` false; with 1025 it is true.
        std::size_t at = 0;
        for (std::size_t n = 0; n < kRtlTruncateChars && at < text.size(); ++n) {
            base::next_code_point(text, at);
        }
        cut = at < text.size();
        text = text.substr(0, at);
    }
    // Room for the ellipsis is set aside before anything is known to be cut: with a width of 60
    // and an ellipsis of 10, lines break at 50, and the first line plus the ellipsis still fits.
    const float limit = truncate ? width - measure(kEllipsis) : width;

    std::vector<RtlWrapLine> lines;
    for (auto [begin, end] : bidi_paragraphs(text)) {
        const std::string_view whole = text.substr(begin, end - begin);
        // The line feed of a "\r\n" pair can come as a paragraph of its own; skipping it keeps the
        // pair from adding an empty line.
        if (whole == "\n" && begin > 0 && text[begin - 1] == '\r') continue;
        const std::string_view paragraph = whole.substr(0, paragraph_content_end(whole));
        const std::uint8_t level = first_strong_level(paragraph);
        // The analysis covers the whole paragraph, because the direction of a character can depend
        // on text that ends up on another line. The line ranges below count from the start of this
        // paragraph.
        const BidiAnalysis analysis(paragraph, level);
        for (auto [line_begin, line_end] : break_lines(paragraph, limit, measure)) {
            RtlWrapLine line{{}, level % 2 == 1};
            reorder_bidi_line(line.text, paragraph, analysis, 0, line_begin, line_end);
            lines.push_back(std::move(line));
        }
    }
    if (truncate && (lines.size() >= 2 || cut)) {
        lines.resize(1);
        RtlWrapLine& first = lines.front();
        // The text is already in display order, so the end of a right-to-left line is its left
        // side and the ellipsis goes in front.
        first.text =
            first.rtl ? std::string(kEllipsis) + first.text : first.text + std::string(kEllipsis);
    }
    return lines;
}

Response wrapped_rtl_label(std::string_view text, FontId font, Color32 color, bool truncate) {
    if (!has_rtl_chars(text)) return plain_label(text, font, color, truncate);
    const float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    const std::vector<RtlWrapLine>& lines = cached_lines(text, font, width, truncate);

    std::vector<ImVec2> sizes;
    sizes.reserve(lines.size());
    float height = 0.0f;
    for (const RtlWrapLine& line : lines) {
        sizes.push_back(text_size(font, line.text));
        height += sizes.back().y;
    }
    // The item takes the full available width, not that of the longest line, so right-to-left
    // lines can end at its right edge: in a width of 300, a line of 80 starts at 220.
    const Response r = hover_item(ImVec2(width, height), text);
    ImDrawList* list = ImGui::GetWindowDrawList();
    float y = r.rect.Min.y;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].text.empty()) {
            const float x = lines[i].rtl ? r.rect.Max.x - sizes[i].x : r.rect.Min.x;
            draw_text(list, font, ImVec2(x, y), styled(color), lines[i].text);
        }
        // Empty lines draw nothing but still move on by their measured height, which keeps blank
        // paragraphs visible.
        y += sizes[i].y;
    }
    return r;
}

std::size_t rtl_wrap_cache_size(ImGuiContext* context) {
    // Only looks the cache up, so a context that has none yet gives 0.
    const WrapCache* cache = memory_get<WrapCache>(context, wrap_cache_id());
    return cache != nullptr ? cache->size() : 0;
}

}  // namespace ts::ui
