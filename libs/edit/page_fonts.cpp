/*
 * Lists the fonts with which a page's text can be edited, and adds a font file to a page. The
 * listing walks the page's /Font entries, keeps those with a usable embedded program, and then
 * adds bundled fonts that match the base names found; both steps draw on one byte budget. Loading
 * checks the file and the page before it writes font objects, then gives the page resource
 * dictionaries of its own.
 */
#include "edit/page_fonts.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/utf8.hpp"
#include "edit/source_font.hpp"
#include "edit/text_runs.hpp"
#include "fonts/editing_font.hpp"
#include "fonts/font_asset.hpp"
#include "fonts/font_loader.hpp"
#include "fonts/type0_embed.hpp"

namespace ts::edit {
namespace {

// "ABCDEF+Helvetica" gives "Helvetica". The last plus sign counts, and a name without one is
// returned whole.
std::string without_subset_tag(std::string_view name) {
    const std::size_t plus = name.rfind('+');
    return std::string(plus == std::string_view::npos ? name : name.substr(plus + 1));
}

// The resolved dictionary under `key`, or none.
std::optional<cos::Dictionary> dict_entry(const cos::Document& document,
                                          const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (!value) return std::nullopt;
    return cos::resolve_dict(document, *value);
}

void add_registry_fonts(std::vector<PageFont>& fonts, std::size_t& budget) {
    // The names are copied first because the loop below appends to fonts, which can move its
    // elements.
    std::vector<std::string> base_names;
    for (const PageFont& font : fonts) base_names.push_back(font.base_name);
    for (const std::string& base : base_names) {
        for (const fonts::FontAsset* asset : fonts::bundled_fonts_named(base)) {
            // A font that is too large is passed over and a smaller one may still fit. The check
            // also keeps the unsigned budget from wrapping below zero.
            if (asset->data.size() > budget) continue;
            std::string name = fmt::format("TSApproved{} {}", asset->family, asset->style);
            // Two page fonts with the same base name lead to the same bundled fonts, which are
            // then listed once.
            if (std::ranges::any_of(fonts, [&](const PageFont& f) { return f.name == name; })) {
                continue;
            }
            budget -= asset->data.size();
            fonts.push_back({std::move(name), base, asset->data});
        }
    }
}

}  // namespace

EditResult<std::vector<PageFont>> collect_page_fonts(const cos::Document& document,
                                                     std::size_t page) {
    auto entry = page_entry_at(document, page);
    if (!entry) return std::unexpected(entry.error());
    std::vector<PageFont> fonts;
    const std::optional<cos::Dictionary> resources = dict_entry(document, entry->dict, "Resources");
    if (!resources) return fonts;
    const std::optional<cos::Dictionary> font_dict = dict_entry(document, *resources, "Font");
    if (!font_dict) return fonts;

    std::size_t budget = kPageFontBudget;
    // The cap counts entries looked at, not fonts found, so entries without a usable program use
    // it up as well.
    const std::size_t visited = std::min(font_dict->entries.size(), kMaxPageFontEntries);
    for (std::size_t i = 0; i < visited; ++i) {
        const cos::DictEntry& font_entry = font_dict->entries[i];
        const std::optional<cos::Dictionary> dict = cos::resolve_dict(document, font_entry.value);
        if (!dict) continue;
        std::optional<std::vector<std::uint8_t>> program =
            fonts::load_embedded_font_for_editing(document, *dict);
        if (!program || program->size() > budget) continue;
        budget -= program->size();
        fonts.push_back({base::utf8_lossy(font_entry.key),
                         without_subset_tag(fonts::load_pdf_font(document, *dict).base_font),
                         std::move(*program)});
    }
    // Runs last, so the page's own fonts have first claim on the budget.
    add_registry_fonts(fonts, budget);
    return fonts;
}

EditResult<std::string> load_document_font(cos::Document& document, std::size_t page,
                                           std::span<const std::uint8_t> font_file) {
    // The file and the page are checked before anything is written; a failure up to the embedding
    // step leaves the document as it was.
    if (auto loaded = fonts::load_font_file(font_file); !loaded)
        return edit_failure(loaded.error());
    auto names = fonts::read_font_family_name(font_file);
    if (!names) return edit_failure(names.error());
    auto entry = page_entry_at(document, page);
    if (!entry) return std::unexpected(entry.error());

    // The page object is checked first, so that a page that cannot take the
    // font leaves no font objects behind.
    cos::Object page_object = *cos::get_object(document, entry->number);
    cos::Dictionary* page_dict = page_object.as_dict();
    if (!page_dict && page_object.as_stream()) page_dict = &page_object.as_stream()->dict;
    if (!page_dict) {
        return std::unexpected(
            EditError::pdf(cos::PdfError::not_dictionary({entry->number, entry->generation})));
    }
    // These are copies, taken from the page's entry with inherited resources included. The new
    // font goes into the copies, so a dictionary shared with other pages is not changed.
    cos::Dictionary resources =
        dict_entry(document, entry->dict, "Resources").value_or(cos::Dictionary{});
    cos::Dictionary font_dict = dict_entry(document, resources, "Font").value_or(cos::Dictionary{});
    auto name = fonts::embed_font_program(document, font_dict, font_file, names->postscript);
    if (!name) return edit_failure(name.error());

    // Stored from the inside out: the fonts move into the resources, and these move into the page.
    cos::dict_set(resources, "Font", cos::Object(std::move(font_dict)));
    cos::dict_set(*page_dict, "Resources", cos::Object(std::move(resources)));
    cos::set_object(document, entry->number, entry->generation, std::move(page_object));
    return std::move(*name);
}

}  // namespace ts::edit
