/*
 * Renders a verdict by passing its template through a translator and then putting the argument
 * into the placeholders. Building a message runs this same path with a translator that returns its
 * input, so the stored text and a later translated one follow the same rules.
 */
#include "sign/validation_message.hpp"

#include <algorithm>

namespace ts::sign {

namespace {

constexpr std::string_view kPlaceholder = "{}";

std::string english(std::string_view text) { return std::string(text); }

}  // namespace

// The value is inserted without being searched, so "{}" inside it stays: "a {} b {}" with "x"
// gives "a x b {}".
std::string replace_first_placeholder(std::string_view text, std::string_view value) {
    const std::size_t at = text.find(kPlaceholder);
    if (at == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(std::max<std::size_t>(32, text.size() + value.size()));
    out.append(text.substr(0, at));
    out.append(value);
    out.append(text.substr(at + kPlaceholder.size()));
    return out;
}

std::string translate_sign_message(const ValidationMessage& message, const Translator& translator) {
    std::string t = translator(message.template_text);
    if (const auto* items = std::get_if<argument::Items>(&message.argument)) {
        std::string joined;
        for (std::string_view item : items->items) {
            // The separator depends on what is already joined, so nothing precedes the first item.
            if (!joined.empty()) joined.append(", ");
            joined.append(translator(item));
        }
        return replace_first_placeholder(t, joined);
    }
    if (const auto* detail = std::get_if<argument::Detail>(&message.argument)) {
        return replace_first_placeholder(t, detail->text);
    }
    if (const auto* value = std::get_if<argument::Value>(&message.argument)) {
        return replace_first_placeholder(t, value->text);
    }
    if (const auto* pair = std::get_if<argument::Pair>(&message.argument)) {
        // Both places are found in the template before anything is inserted, so braces in the
        // first name cannot pass for the second placeholder. A template with fewer than two comes
        // back as it is, without the names.
        const std::size_t first = t.find(kPlaceholder);
        if (first == std::string::npos) return t;
        const std::size_t second = t.find(kPlaceholder, first + kPlaceholder.size());
        if (second == std::string::npos) return t;
        std::string out = t.substr(0, first);
        out.append(pair->first);
        // For "{} a {}" the positions are 0 and 5, so 5 - 0 - 2 = 3 characters, " a ", are kept.
        out.append(t, first + kPlaceholder.size(), second - first - kPlaceholder.size());
        out.append(pair->second);
        out.append(t, second + kPlaceholder.size());
        return out;
    }
    return t;
}

ValidationMessage plain_message(std::string_view template_text) {
    return message_with_argument(template_text, argument::Empty{});
}

ValidationMessage message_with_argument(std::string_view template_text, MessageArgument argument) {
    // The template is held as a view, so its characters must outlive the message.
    ValidationMessage message{{}, std::move(argument), template_text};
    message.text = translate_sign_message(message, english);
    return message;
}

}  // namespace ts::sign
