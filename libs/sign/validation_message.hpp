#pragma once
// One verdict of signature validation: a fixed English template, what fills
// its "{}" placeholders, and the English rendering made once. Template and
// argument stay apart so the interface can render the message in the
// user's language later; data (error texts, dates, names) is never
// translated.
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ts::sign {

namespace argument {
struct Empty {
    friend bool operator==(const Empty&, const Empty&) = default;
};
// Static texts, each translated on its own and joined with ", ".
struct Items {
    std::vector<std::string_view> items;
    friend bool operator==(const Items&, const Items&) = default;
};
// An error's text or an unsupported feature, inserted unchanged.
struct Detail {
    std::string text;
    friend bool operator==(const Detail&, const Detail&) = default;
};
// A formatted time, a revocation description, joined OIDs: unchanged.
struct Value {
    std::string text;
    friend bool operator==(const Value&, const Value&) = default;
};
// Two certificate display names for the first two placeholders.
struct Pair {
    std::string first;
    std::string second;
    friend bool operator==(const Pair&, const Pair&) = default;
};
}  // namespace argument

using MessageArgument = std::variant<argument::Empty, argument::Items, argument::Detail,
                                     argument::Value, argument::Pair>;

struct ValidationMessage {
    std::string text;  // the English rendering
    MessageArgument argument;
    std::string_view template_text;  // a static English template; the key for translation
    friend bool operator==(const ValidationMessage&, const ValidationMessage&) = default;
};

using Translator = std::function<std::string(std::string_view)>;

std::string translate_sign_message(const ValidationMessage& message, const Translator& translator);
ValidationMessage plain_message(std::string_view template_text);
ValidationMessage message_with_argument(std::string_view template_text, MessageArgument argument);
// Only the first "{}" is replaced; the text is unchanged without one.
std::string replace_first_placeholder(std::string_view text, std::string_view value);

}  // namespace ts::sign
