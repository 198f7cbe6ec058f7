/*
 * Checks an edit of one text region and hands it to one of two writers. rewrite_paragraph groups
 * the given paragraphs into regions, collects the operations to remove and refuses what cannot be
 * edited, all before a writer runs, so these refusals leave the document as it was. in_place then
 * picks rewrite_in_place, for one font, or shape_replacement_text. The paragraphs must have been
 * read from the page as it stands, because their operation numbers say what is taken out of its
 * content.
 */
#include "edit/paragraph_rewrite.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "edit/inplace_rewrite.hpp"
#include "edit/live_paragraph_edit.hpp"
#include "edit/region_helpers.hpp"
#include "edit/shaped_rewrite.hpp"
#include "edit/source_font.hpp"
#include "edit/text_block.hpp"
#include "edit/text_edit_page.hpp"
#include "edit/text_regions.hpp"
#include "fonts/char_codes.hpp"
#include "fonts/font_asset.hpp"
#include "fonts/font_loader.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::edit {
namespace {

// The Hebrew block and the Hebrew presentation forms. Arabic is left out although it runs right to
// left too: it goes to the shaped rewrite.
bool rewrite_is_hebrew(char32_t c) { return (c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F); }

bool has_hebrew(std::string_view text) {
    return std::ranges::any_of(base::code_points(text), rewrite_is_hebrew);
}

bool turned(const Paragraph& p) { return !upright(p); }

// Any style range counts, even one that changes nothing.
bool mixes_fonts_or_styles(const TextFormat& format) {
    return !format.style_ranges.empty() || format.font_family.has_value();
}

// Goes by resource names alone: one such entry among the page's fonts counts for all its regions,
// whichever font they use.
bool has_full_font(const cos::Dictionary& fonts) {
    return std::ranges::any_of(fonts.entries, [](const cos::DictEntry& entry) {
        const std::string_view key = entry.key;
        return key.size() > 5 && key.starts_with("TSFull");
    });
}

// Whether the region can be written in one font without shaping.
bool in_place(const cos::Document& document, const cos::Dictionary& fonts,
              std::span<const Paragraph> paragraphs, const TextRegion& region,
              const std::optional<std::string>& replacement, const TextFormat& format) {
    // Needs a region with at least one paragraph and indices inside the span; rewrite_paragraph
    // checks both before it calls this.
    const Paragraph& first = paragraphs[region.paragraphs.front()];
    for (std::size_t i : region.paragraphs) {
        if (paragraphs[i].legacy_indic) return true;
    }
    const std::string_view text = replacement ? std::string_view(*replacement) : region.joined_text;
    // Has to come before needs_shaped_rewrite, whose range 0590 to 0FFF takes in Hebrew and would
    // send it to the other writer.
    if (has_hebrew(text)) return true;
    if (std::ranges::any_of(region.paragraphs,
                            [&](std::size_t i) { return turned(paragraphs[i]); }))
        return true;
    if (mixes_fonts_or_styles(format)) return false;
    // One standard font for the whole region can be written in place whatever the source font
    // lacks. A bold setting of false counts as a choice too.
    const bool chosen_standard = format.standard_font.has_value() || format.bold.has_value();
    if (has_full_font(fonts)) return chosen_standard;
    // Asked only for new text: moving a region without replacing its text does not send it to the
    // shaped rewrite on account of its characters.
    if (replacement && needs_shaped_rewrite(region.base_font, *replacement)) return chosen_standard;
    // Characters the paragraph's font lacks are set, one by one, in its
    // complete program or in other fonts by the shaped rewrite, rather than
    // the whole paragraph in one other font.
    if (replacement && font_lacks_a_char(document, fonts, first, *replacement))
        return chosen_standard;
    const bool shared_line = std::ranges::any_of(
        region.lines, [](const std::vector<std::size_t>& line) { return line.size() > 1; });
    std::vector<Paragraph> members;
    for (std::size_t i : region.paragraphs) members.push_back(paragraphs[i]);
    if (!shared_line && !regions_differ_in_style(members, first)) return true;
    return chosen_standard;
}

}  // namespace

// The encoder keeps a reference to the font, which must outlive it. The text is encoded as a
// whole, in one run, or not at all.
TextEncoder encode_with_source_font(const fonts::PdfFont& font, std::string resource) {
    return [&font, resource = std::move(resource)](
               std::string_view text) -> std::optional<std::vector<EncodedRun>> {
        auto bytes = fonts::encode_with_font(font, text);
        if (!bytes) return std::nullopt;
        return std::vector<EncodedRun>{{resource, std::move(*bytes)}};
    };
}

// Unlike the source-font encoder, this one never answers with nullopt.
TextEncoder encode_with_standard_font(std::string resource) {
    return [resource = std::move(resource)](std::string_view text) {
        return std::optional<std::vector<EncodedRun>>(
            std::vector<EncodedRun>{{resource, fonts::encode_win_ansi(text)}});
    };
}

bool font_lacks_a_char(const cos::Document& document, const cos::Dictionary& page_fonts,
                       const Paragraph& first, std::string_view text) {
    const cos::Object* entry = cos::dict_get(page_fonts, first.font_resource);
    if (!entry) return false;
    // An entry that is no font dictionary gives false as well, so in_place goes on to its
    // remaining tests.
    const auto dict = font_entry_dict(document, *entry);
    if (!dict) return false;
    const fonts::PdfFont font = fonts::load_pdf_font_for_writing(document, *dict);
    for (char32_t c : base::code_points(text)) {
        if (base::is_white_space(c)) continue;
        // Characters are tried one at a time, and the first that cannot be shown ends the search.
        std::string one;
        base::append_utf8(one, c);
        if (!font_can_show_words(font, one)) return true;
    }
    return false;
}

bool needs_shaped_rewrite(std::string_view font_name, std::string_view text) {
    for (char32_t c : base::code_points(text)) {
        // CJK and precomposed letters lie outside these ranges: U+00E9 passes, while "e" followed
        // by U+0301 needs shaping.
        if (c == U'\n' || (c >= 0x0300 && c <= 0x036F) || (c >= 0x0590 && c <= 0x0FFF) ||
            (c >= 0x1780 && c <= 0x17FF) || (c >= 0x200C && c <= 0x200F) ||
            (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)) {
            return true;
        }
    }
    // Whatever the characters are, a font named like a bundled one is shaped.
    return !fonts::bundled_fonts_named(font_name).empty();
}

double clamp_to_page_limit(double value, double lower) {
    // std::clamp is undefined when its lower bound exceeds the upper one, so (50, 20000) is
    // answered here with 14400.
    if (lower > kPageLimit) return kPageLimit;
    return std::clamp(value, lower, kPageLimit);
}

EditResult<std::optional<std::string>> rewrite_paragraph(cos::Document& document, std::size_t page,
                                                         std::span<const Paragraph> paragraphs,
                                                         std::size_t region_index,
                                                         std::optional<std::string> replacement,
                                                         const TextFormat& format) {
    const std::vector<TextRegion> regions = build_text_regions(paragraphs, true);
    if (region_index >= regions.size()) {
        // Indices count from 0, the message from 1: page 0 and region 3 give "page 1 has no
        // paragraph 4".
        return edit_failure(fmt::format("page {} has no paragraph {}", page + 1, region_index + 1));
    }
    const TextRegion& region = regions[region_index];
    std::vector<Paragraph> members;
    for (std::size_t i : region.paragraphs) {
        if (i < paragraphs.size()) members.push_back(paragraphs[i]);
    }
    // Starts with what duplicate_paragraph_ops finds for the members and then takes in their own
    // operations, so that the clipping check covers both.
    std::unordered_set<std::size_t> remove = duplicate_paragraph_ops(paragraphs, members);
    for (const Paragraph& p : members) remove.insert(p.ops.begin(), p.ops.end());
    if (auto clipped = check_clip_text(paragraphs, remove); !clipped) {
        return std::unexpected(clipped.error());
    }
    // An index outside the span was skipped above and shows up here as a difference in count.
    if (members.empty() || members.size() != region.paragraphs.size()) {
        return edit_failure("the paragraph has no source runs");
    }
    // Applies to a mere move as well, since the region's own text is then written again.
    if (!std::ranges::all_of(members, [](const Paragraph& p) { return p.all_mapped; })) {
        return std::unexpected(unmapped_text_error());
    }
    // Counts bytes, not characters: 4,000,000 are accepted, one more is refused.
    if (replacement && replacement->size() > kMaxReplacementText) {
        return edit_failure("the replacement text is too large");
    }
    auto page_text = read_text_edit_resources(document, page);
    if (!page_text) return std::unexpected(page_text.error());
    const std::string_view text = replacement ? std::string_view(*replacement) : region.joined_text;
    // Hebrew and turned text are refused with such formats here because in_place would send both
    // to the one-font writer without looking at the format.
    if (mixes_fonts_or_styles(format) && has_hebrew(text)) {
        return edit_failure(
            "formatting part of right-to-left (Hebrew) text, or choosing a document font for it, "
            "isn't supported yet");
    }
    if (mixes_fonts_or_styles(format) && std::ranges::any_of(members, turned)) {
        return edit_failure(
            "formatting part of turned text, or choosing a document font for it, isn't supported "
            "yet");
    }
    // The shaped writer gets the optional itself and can tell absent text from given text; the
    // in-place writer gets the text to set and the operations to remove.
    if (!in_place(document, page_text->fonts, paragraphs, region, replacement, format)) {
        return shape_replacement_text(document, page, region, paragraphs, replacement, format);
    }
    return rewrite_in_place(document, page, paragraphs, region, text, format, remove);
}

}  // namespace ts::edit
