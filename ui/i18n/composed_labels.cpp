/*
 * Translates labels that were put together in English from a fixed part and a name, a number or
 * another label. The fixed part is recognised by its English wording, its template is translated,
 * and the variable part is filled in afterwards. tr_command_label tries the command's id first and
 * then undo_redo_label, which removes "Undo " or "Redo " and leaves the rest to tr_action_label.
 * The case functions at the end follow the current language or, in the root versions, ignore it.
 */
#include "ui/i18n/composed_labels.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <array>
#include <charconv>

#include "ui/i18n/languages.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

namespace {

// The prefix is compared with the English label; the template is the key that is looked up in the
// catalog.
struct NamePattern {
    std::string_view prefix;
    std::string_view text_template;
};

// In order; the first that matches applies. The name after the prefix is a
// field, file or object name and is never translated.
constexpr std::array<NamePattern, 5> kNamePatterns = {{
    {"Insert pages from ", "Insert pages from {name}"},
    {"Fill in ", "Fill in {name}"},
    {"Set the image of ", "Set the image of {name}"},
    {"Edit script of ", "Edit script of {name}"},
    {"Import ", "Import {name}"},
}};

// Unlike the names above, these words are translated themselves before they are filled in.
constexpr std::array<std::string_view, 6> kPropertyWords = {"Title",   "Author",   "Subject",
                                                            "Creator", "Keywords", "Producer"};

std::optional<std::uint64_t> parse_count(std::string_view digits) {
    // from_chars does not accept a plus sign, so one is removed here: "+5" gives 5.
    if (digits.starts_with('+')) digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text has to be a number that fits: "12a" stops early and an overflow sets the
    // error, and both give no count.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// Replaces the first "{...}" (a "{" before the first "}") by the value.
std::string fill_first_placeholder(std::string_view text, std::optional<std::string_view> value) {
    const std::size_t open = text.find('{');
    const std::size_t close = text.find('}');
    // Without a value, or without a "{" before the first "}", the text is returned unchanged,
    // placeholder included.
    if (!value || open == text.npos || close == text.npos || open > close) {
        return std::string(text);
    }
    std::string out(text.substr(0, open));
    out.append(*value).append(text.substr(close + 1));
    return out;
}

enum class Case { Lower, Upper };

std::string map_case(std::string_view text, Case to) {
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    if (to == Case::Lower) {
        // The root locale keeps the result independent of the system's language settings.
        unicode.toLower(icu::Locale::getRoot());
    } else {
        unicode.toUpper(icu::Locale::getRoot());
    }
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

// Turkish dotted and dotless i, mapped by hand before the general mapping.
std::string turkish_i(std::string_view text, Case to) {
    // Has to run before map_case, whose root rules would turn "I" into a dotted "i" and "i" into
    // an undotted "I".
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view rest = text.substr(i);
        if (to == Case::Lower && rest.starts_with('I')) {
            out += "\u0131";
        } else if (to == Case::Lower && rest.starts_with("\u0130")) {
            out += "i";
            // The matched letter takes two bytes in UTF-8; this skips the second one and the
            // loop's own step the first.
            i += 1;
        } else if (to == Case::Upper && rest.starts_with('i')) {
            out += "\u0130";
        } else if (to == Case::Upper && rest.starts_with("\u0131")) {
            out += "I";
            i += 1;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace

std::string tr_action_label(std::string_view label) {
    for (const NamePattern& pattern : kNamePatterns) {
        if (label.starts_with(pattern.prefix)) {
            // For "Import data.csv" the name is "data.csv", filled into the translation of "Import
            // {name}".
            return fill_placeholders(tr(pattern.text_template),
                                     {{"name", label.substr(pattern.prefix.size())}});
        }
    }
    constexpr std::string_view kChange = "Change ";
    if (label.starts_with(kChange)) {
        const std::string_view word = label.substr(kChange.size());
        for (const std::string_view property : kPropertyWords) {
            // A word that is not in the list falls through, and the label is looked up as a whole
            // at the end.
            if (word == property) return fill_placeholders(tr("Change {key}"), {{"key", tr(word)}});
        }
    }
    constexpr std::string_view kDelete = "Delete ";
    constexpr std::string_view kFields = " fields";
    // The length check makes sure that something stands between the two parts. "Delete fields" has
    // 13 characters and matches both ends by sharing its space, so the length computed below, 13 -
    // 7 - 7, would wrap around.
    if (label.size() > kDelete.size() + kFields.size() && label.starts_with(kDelete) &&
        label.ends_with(kFields)) {
        const std::string_view digits =
            label.substr(kDelete.size(), label.size() - kDelete.size() - kFields.size());
        // "Delete 3 fields" gives 3 and takes the plural path, while "Delete all fields" has no
        // number and is looked up as it stands.
        if (const std::optional<std::uint64_t> count = parse_count(digits)) {
            return plural(*count, "Delete {n} field", "Delete {n} fields");
        }
    }
    return std::string(tr(label));
}

std::string undo_redo_label(std::string_view label) {
    const bool undo = label.starts_with("Undo ");
    const bool redo = label.starts_with("Redo ");
    if (!undo && !redo) return std::string(tr(label));
    const std::string_view text_template = undo ? "Undo {action}" : "Redo {action}";
    // Both prefixes are five characters long, so one offset serves for either.
    const std::string action = tr_action_label(label.substr(5));
    // If the catalog lacks the template, the label is built from the separately translated word, a
    // space and the action.
    if (has_translation(text_template))
        return fill_placeholders(tr(undo ? "Undo {action}" : "Redo {action}"), {{"action", action}});
    std::string out(tr(undo ? "Undo" : "Redo"));
    out.append(" ").append(action);
    return out;
}

std::string tr_command_label(std::string_view command_id, std::string_view english_label) {
    // A translation stored under the id wins, whatever the English label says.
    if (const std::string* label = catalog_lookup(current_catalog().ids, command_id)) {
        return *label;
    }
    return undo_redo_label(english_label);
}

std::string tr_history_label(std::string_view label, std::optional<std::string_view> detail) {
    // The label "{batch}" is replaced entirely by its detail, which is translated. With other
    // labels the detail is inserted as it is.
    if (detail && label == "{batch}") return std::string(tr(*detail));
    return fill_first_placeholder(tr(label), detail);
}

std::string lower_for_language(std::string_view text) {
    const std::string_view code = current_language().code;
    // German nouns keep their capital letter inside a sentence, so the text stays unchanged.
    if (code == "de") return std::string(text);
    if (code == "tr") return map_case(turkish_i(text, Case::Lower), Case::Lower);
    return map_case(text, Case::Lower);
}

std::string tr_upper(std::string_view source) {
    const std::string_view text = tr(source);
    if (current_language().code == "tr" && has_translation(source)) {
        return map_case(turkish_i(text, Case::Upper), Case::Upper);
    }
    return map_case(text, Case::Upper);
}

// Ignores the current language, so "I" becomes "i" under Turkish as well.
std::string root_lower(std::string_view text) { return map_case(text, Case::Lower); }

std::string root_upper(std::string_view text) { return map_case(text, Case::Upper); }

}  // namespace ts::ui
