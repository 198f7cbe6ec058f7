/*
 * Turns a PrintError into text for the user. Errors about the page list have a fixed template with
 * placeholders; the others bring their own message. print_error_text fills the template as it
 * stands, while print_error_message passes it through the translation first, and both share the
 * same filling step.
 */
#include "print/print_error.hpp"

#include <optional>
#include <utility>

namespace ts::print {

namespace {

constexpr std::string_view kNoPages = "there are no pages to print";
constexpr std::string_view kPageOutOfRange = "page {n} is out of range (1\u2013{count})";
constexpr std::string_view kNotAPage = "{page} is not a page number or label";

using Fills = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// One pass over the template: a brace pair naming a known key is replaced,
// anything else (unknown keys, a lone opening brace) is copied as written, so
// a translation may move or repeat placeholders.
std::string fill_placeholders(std::string_view text, Fills fills) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        // Without a complete brace pair there is nothing left to replace, and the rest is copied
        // after the loop.
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find('}', open);
        if (close == std::string_view::npos) break;
        out.append(text.substr(at, open - at));
        // The key includes its braces, so the names in the fills must be written with them too.
        const std::string_view key = text.substr(open, close - open + 1);
        std::optional<std::string_view> value;
        for (const auto& [name, fill] : fills) {
            if (name == key) value = fill;
        }
        out.append(value ? *value : key);
        // Continues after the placeholder in the template, so inserted text is not searched again:
        // a user who typed "{page}" sees just that in the message.
        at = close + 1;
    }
    out.append(text.substr(at));
    return out;
}

std::string page_list_text(const PrintError& error, std::string_view template_text) {
    if (const auto* range = std::get_if<PageOutOfRange>(&error.value)) {
        // The fills hold only views, so these strings need names that live until the call returns.
        const std::string n = std::to_string(range->n);
        const std::string count = std::to_string(range->count);
        return fill_placeholders(template_text, {{"{n}", n}, {"{count}", count}});
    }
    if (const auto* page = std::get_if<NotAPage>(&error.value)) {
        return fill_placeholders(template_text, {{"{page}", page->page}});
    }
    return std::string(template_text);
}

// None means that the error has no template and its own message is used, without translation.
std::optional<std::string_view> page_list_template(const PrintError& error) {
    if (std::holds_alternative<NoPages>(error.value)) return kNoPages;
    if (std::holds_alternative<PageOutOfRange>(error.value)) return kPageOutOfRange;
    if (std::holds_alternative<NotAPage>(error.value)) return kNotAPage;
    return std::nullopt;
}

}  // namespace

std::string print_error_text(const PrintError& error) {
    if (const auto template_text = page_list_template(error)) return page_list_text(error, *template_text);
    if (const auto* layout = std::get_if<InvalidLayout>(&error.value)) return layout->message;
    if (const auto* printer = std::get_if<Printer>(&error.value)) return printer->message;
    // std::get throws when the value holds another alternative, so a new kind of error needs its
    // own branch above this line.
    return std::get<Pdf>(error.value).error.message();
}

std::string PrintError::message() const { return print_error_text(*this); }

std::string print_error_message(const PrintError& error, const Translate& translate) {
    if (const auto template_text = page_list_template(error)) {
        // The template is translated before it is filled, so the translation is looked up with a
        // fixed text and not with one that contains page numbers.
        return page_list_text(error, translate(*template_text));
    }
    return print_error_text(error);
}

}  // namespace ts::print
