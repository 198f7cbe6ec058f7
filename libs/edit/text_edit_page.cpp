/*
 * Loads a page's resources, fonts and parsed content into one TextEditPage, and writes an edited
 * page back. The operations refer to the joined content bytes, so the two must stay together
 * unchanged between reading and storing. Fonts are held apart from the resources they came from
 * and return to them only on storing. The remaining functions help set up a standard font and tell
 * whether text survives its encoding.
 */
#include "edit/text_edit_page.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "content/content_parser.hpp"
#include "edit/text_runs.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::edit {

EditResult<TextEditPage> read_text_edit_resources(const cos::Document& document, std::size_t page) {
    auto entry = page_entry_at(document, page);
    if (!entry) return std::unexpected(entry.error());
    TextEditPage out;
    out.entry = std::move(*entry);
    // Missing or unresolvable resources or fonts leave an empty dictionary; only a failed page
    // lookup is an error.
    if (const cos::Object* resources = cos::dict_get(out.entry.dict, "Resources")) {
        out.resources = cos::resolve_dict(document, *resources).value_or(cos::Dictionary{});
    }
    if (const cos::Object* fonts = cos::dict_get(out.resources, "Font")) {
        out.fonts = cos::resolve_dict(document, *fonts).value_or(cos::Dictionary{});
    }
    return out;
}

EditResult<TextEditPage> read_text_edit_page(const cos::Document& document, std::size_t page) {
    auto read = read_text_edit_resources(document, page);
    if (!read) return read;
    TextEditPage& out = *read;
    out.parts = read_page_content(document, out.entry.dict);
    out.joined = page_content_of(out.parts);
    content::ParsedContent parsed =
        content::parse_content(out.joined.bytes, out.joined.stream_ends);
    if (parsed.error) return edit_failure(parsed.error->message());
    // A parse that skipped something doesn't describe all the bytes, so the edit is refused even
    // though there are operations to work with.
    if (parsed.skipped > 0) {
        return edit_failure("the page content is damaged, so its text can't be changed in place");
    }
    out.operations = std::move(parsed.operations);
    return read;
}

EditResult<void> store_text_edit(cos::Document& document, std::size_t page, TextEditPage& edited,
                                 const ContentSplice& splice, bool replace_anchor,
                                 bool fonts_changed) {
    auto buffers = replace_anchor
                       ? splice_operations_replacing(edited.joined, edited.operations, splice)
                       : splice_operations(edited.joined, edited.operations, splice);
    // Returning here leaves the document untouched, since its first write comes after the splice
    // has succeeded.
    if (!buffers) return std::unexpected(buffers.error());
    cos::Object contents = write_page_contents(document, edited.parts, *buffers);
    std::optional<cos::Dictionary> resources;
    // Fonts added to edited.fonts reach the page only when the caller sets this flag; otherwise no
    // resources are passed on.
    if (fonts_changed) {
        cos::dict_set(edited.resources, "Font", cos::Object(edited.fonts));
        resources = edited.resources;
    }
    return store_page_contents(document, page, std::move(contents), std::move(resources));
}

std::string standard_font_resource(std::string_view standard_name) {
    std::string name = "TSEd";
    std::ranges::copy_if(standard_name, std::back_inserter(name), [](char c) { return c != '-'; });
    return name;
}

// No widths or font file are given, which PDF allows only for the standard 14 fonts, so the name
// has to be one of them.
cos::Object standard_font_dict(std::string_view standard_name) {
    cos::Dictionary dict;
    cos::dict_set(dict, "Type", cos::Object::name("Font"));
    cos::dict_set(dict, "Subtype", cos::Object::name("Type1"));
    cos::dict_set(dict, "BaseFont", cos::Object::name(standard_name));
    cos::dict_set(dict, "Encoding", cos::Object::name("WinAnsiEncoding"));
    return cos::Object(std::move(dict));
}

// A real "?" is no loss, and tabs are let through as well. "→" gives true, "é" and empty text
// false.
bool win_ansi_loses_char(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = base::next_code_point(text, pos);
        if (c != U'?' && c != U'\t' && !fonts::win_ansi_code(c)) return true;
    }
    return false;
}

}  // namespace ts::edit
