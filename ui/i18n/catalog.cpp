/*
 * Turns the text of a translation catalog into lookup maps, leaving out each faulty line with a
 * message instead of failing as a whole. parse_catalog walks the lines; read_entry splits a line
 * into columns, resolves the escapes and has check_entry compare the translation with its source.
 * Entries that pass and whose key is new are collected, and store then sorts them by context into
 * the four maps, turning them into display order for a right-to-left language.
 */
#include "ui/i18n/catalog.hpp"

#include <fmt/core.h>

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "base/utf8.hpp"
#include "ui/bidi/bidi.hpp"
#include "ui/i18n/display_rtl.hpp"
#include "ui/i18n/placeholders.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kEllipsis = "\u2026";

// Owns its three strings, unescaped, so an entry does not depend on the line it was read from.
struct Entry {
    std::string context;
    std::string source;
    std::string translation;
};

// Keeps empty parts, and an empty text gives one empty part: "a|" becomes "a" and "". The checks
// for empty plural forms and for the column count rely on this. The parts are views into the text.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t pos = 0;
    while (true) {
        const std::size_t at = text.find(separator, pos);
        parts.push_back(text.substr(pos, at == text.npos ? text.npos : at - pos));
        if (at == text.npos) return parts;
        pos = at + 1;
    }
}

// Goes by code points, so white space outside ASCII counts too. An empty line is blank.
bool is_blank(std::string_view line) {
    for (std::size_t pos = 0; pos < line.size();) {
        if (!is_white_space(base::next_code_point(line, pos))) return false;
    }
    return true;
}

bool ends_with_ellipsis(std::string_view text) { return text.ends_with(kEllipsis); }

// A key written in double quotes with backslash escapes, as the duplicate
// message shows it.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    out += fmt::format("\\u{{{:x}}}", static_cast<unsigned char>(c));
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
    return out;
}

// The check of one entry by its context; empty when it passes.
std::string check_entry(const Entry& e, std::uint32_t forms) {
    if (e.source.empty() || e.translation.empty()) {
        return "source and translation must be nonempty";
    }
    // Here the source is an id and not English text, so there are no placeholders or ellipsis to
    // compare.
    if (e.context == "@id") return {};
    if (e.context == "@plural") {
        // The escapes are already resolved, and none of them stands for a bar, so a plural form
        // cannot contain a literal "|".
        const std::vector<std::string_view> english = split(e.source, '|');
        if (english.size() != 2) return "plural source must be one|other";
        const auto other = placeholder_names(english[1]);
        const auto one = placeholder_names(english[0]);
        if (english[0].empty() || english[1].empty() || one.size() != other.size() ||
            !same_placeholders(one, other)) {
            return "English plural forms must be nonempty and have matching placeholders";
        }
        const std::vector<std::string_view> translated = split(e.translation, '|');
        // The number of forms comes from the language's rule, not from the English pair: a
        // language with 6 forms needs 6 parts here.
        if (translated.size() != forms ||
            std::any_of(translated.begin(), translated.end(),
                        [](std::string_view f) { return f.empty(); })) {
            return fmt::format("expected {} nonempty plural forms", forms);
        }
        for (const std::string_view form : translated) {
            const auto names = placeholder_names(form);
            if (names.size() != other.size() || !same_placeholders(names, other)) {
                return "plural placeholders differ from the English source";
            }
        }
        return {};
    }
    // A misspelt reserved context such as "@plurals" is reported this way instead of becoming an
    // ordinary context.
    if (e.context.starts_with('@')) return fmt::format("unknown reserved context {}", e.context);
    const auto source_names = placeholder_names(e.source);
    const auto translation_names = placeholder_names(e.translation);
    // The order of placeholders is free, their number is not: "{b} {a}" passes for "{a} {b}", but
    // "{a} {a}" fails for "{a}".
    if (source_names.size() != translation_names.size() ||
        !same_placeholders(source_names, translation_names)) {
        return "placeholders differ from the English source";
    }
    // Only the single character U+2026 counts as an ellipsis; three full stops do not.
    if (ends_with_ellipsis(e.source) != ends_with_ellipsis(e.translation)) {
        return "trailing ellipsis differs from the English source";
    }
    return {};
}

// Splits, unescapes and checks one entry line.
std::optional<Entry> read_entry(std::string_view line, std::uint32_t forms, std::string& error) {
    // Splitting comes before unescaping, so a tab written as backslash and t stays inside its
    // column.
    const std::vector<std::string_view> columns = split(line, '\t');
    if (columns.size() != 3) {
        error = "expected `context<TAB>source<TAB>translation`";
        return std::nullopt;
    }
    Entry entry;
    std::string* fields[] = {&entry.context, &entry.source, &entry.translation};
    for (std::size_t i = 0; i < 3; ++i) {
        Unescaped u = unescape_catalog_field(columns[i]);
        if (!u.error.empty()) {
            error = std::move(u.error);
            return std::nullopt;
        }
        *fields[i] = std::move(u.text);
    }
    error = check_entry(entry, forms);
    if (!error.empty()) return std::nullopt;
    return entry;
}

// Expects an entry that passed check_entry and whose key is new: emplace would silently keep an
// older value.
void store(Catalog& catalog, Entry&& e, bool right_to_left) {
    const auto shown = [&](std::string text) {
        return right_to_left ? display_rtl(text) : std::move(text);
    };
    if (e.context.empty()) {
        catalog.plain.emplace(std::move(e.source), shown(std::move(e.translation)));
    } else if (e.context == "@id") {
        catalog.ids.emplace(std::move(e.source), shown(std::move(e.translation)));
    } else if (e.context == "@plural") {
        std::vector<std::string> forms;
        // Split first, so that each form is put into display order by itself and the bars take no
        // part in it.
        for (const std::string_view form : split(e.translation, '|')) {
            forms.push_back(shown(std::string(form)));
        }
        catalog.plurals.emplace(std::move(e.source), std::move(forms));
    } else {
        catalog.contexts[std::move(e.context)].emplace(std::move(e.source),
                                                       shown(std::move(e.translation)));
    }
}

}  // namespace

Unescaped unescape_catalog_field(std::string_view column) {
    Unescaped out;
    out.text.reserve(column.size());
    for (std::size_t i = 0; i < column.size(); ++i) {
        if (column[i] != '\\') {
            out.text.push_back(column[i]);
            continue;
        }
        if (i + 1 == column.size()) {
            out.error = "trailing backslash; use \\\\ for a literal backslash";
            return out;
        }
        // Steps over the escaped character so that it is not read again: two backslashes followed
        // by n give a backslash and an n, not a line break.
        const char next = column[++i];
        switch (next) {
            case '\\':
                out.text.push_back('\\');
                break;
            case 'n':
                out.text.push_back('\n');
                break;
            case 't':
                out.text.push_back('\t');
                break;
            default: {
                // The whole character after the backslash, even when it is
                // more than one byte.
                std::size_t end = i + 1;
                while (end < column.size() && (column[end] & 0xC0) == 0x80) ++end;
                out.error = fmt::format("unknown escape \\{}; use \\n, \\t or \\\\",
                                        column.substr(i, end - i));
                return out;
            }
        }
    }
    return out;
}

// The rule returns an index counted from 0, so a largest index of 2 means 3 forms.
std::uint32_t plural_form_count(PluralRule rule) {
    std::uint32_t largest = 0;
    for (std::uint64_t n = 0; n <= 1000; ++n) largest = std::max(largest, rule(n));
    return largest + 1;
}

ParsedCatalog parse_catalog(std::string_view raw_text, PluralRule rule, bool right_to_left) {
    // Damaged bytes read as U+FFFD, so every key and value is valid UTF-8.
    std::string repaired;
    if (!base::is_valid_utf8(raw_text)) repaired = base::utf8_lossy(raw_text);
    // Empty means that nothing had to be repaired. The views taken below point into the raw or the
    // repaired text, and both last until the function returns.
    const std::string_view text = repaired.empty() ? raw_text : repaired;
    const std::uint32_t forms = plural_form_count(rule);
    ParsedCatalog parsed;
    std::vector<Entry> accepted;
    std::set<std::pair<std::string, std::string>, std::less<>> keys;
    std::size_t line_number = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // The last line may lack its line break; pos then lands past the end and the loop stops.
        if (end == text.npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++line_number;
        if (line.ends_with('\r')) line.remove_suffix(1);
        // Skipped lines have been counted already, so messages give the line's number in the file.
        // A "#" after leading spaces does not start a comment.
        if (is_blank(line) || line.starts_with('#')) continue;

        std::string error;
        std::optional<Entry> entry = read_entry(line, forms, error);
        if (!entry) {
            parsed.messages.push_back(fmt::format("line {}: {}", line_number, error));
            continue;
        }
        // The key is taken only after the entry has passed its checks, so a faulty line does not
        // block a later correct one. Of two correct lines the first wins, and the same source may
        // appear under different contexts.
        if (!keys.emplace(entry->context, entry->source).second) {
            parsed.messages.push_back(fmt::format("line {}: duplicate key {} / {}", line_number,
                                                  quoted(entry->context), quoted(entry->source)));
            continue;
        }
        accepted.push_back(std::move(*entry));
    }
    for (Entry& e : accepted) store(parsed.catalog, std::move(e), right_to_left);
    return parsed;
}

}  // namespace ts::ui
