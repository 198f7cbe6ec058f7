/*
 * Finds "{name}" spans in a text, either to list their names or to replace them with values. Both
 * scans go left to right, pair a "{" with the nearest later "}" and continue after it. Sorted name
 * lists let two texts be compared whatever the order of their placeholders.
 */
#include "ui/i18n/placeholders.hpp"

#include <algorithm>
#include <span>

namespace ts::ui {

namespace {

std::string fill(std::string_view text, std::span<const PlaceholderValue> values) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (true) {
        const std::size_t open = text.find('{', pos);
        if (open == std::string_view::npos) break;
        out.append(text.substr(pos, open - pos));
        // A second "{" before the "}" becomes part of the name: "{ {n}" holds the single name "
        // {n".
        const std::size_t close = text.find('}', open + 1);
        if (close == std::string_view::npos) {
            // Steps back to the brace, so the append after the loop copies it with the rest of the
            // text.
            pos = open;
            break;
        }
        const std::string_view name = text.substr(open + 1, close - open - 1);
        const auto it = std::find_if(values.begin(), values.end(),
                                     [&](const PlaceholderValue& v) { return v.first == name; });
        if (it != values.end()) {
            out.append(it->second);
        } else {
            out.append(text.substr(open, close - open + 1));
        }
        pos = close + 1;
    }
    out.append(text.substr(pos));
    return out;
}

}  // namespace

std::vector<std::string_view> placeholder_names(std::string_view text) {
    std::vector<std::string_view> names;
    std::size_t pos = 0;
    while (true) {
        const std::size_t open = text.find('{', pos);
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find('}', open + 1);
        if (close == std::string_view::npos) break;
        // The names are views into the text, which must outlive the returned list.
        names.push_back(text.substr(open + 1, close - open - 1));
        pos = close + 1;
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool same_placeholders(const std::vector<std::string_view>& a,
                       const std::vector<std::string_view>& b) {
    // This overload compares lengths too, so lists of one and two names are unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

std::string fill_placeholders(std::string_view text_template,
                              std::initializer_list<PlaceholderValue> values) {
    return fill(text_template, {values.begin(), values.size()});
}

std::string fill_placeholders(std::string_view text_template,
                              const std::vector<PlaceholderValue>& values) {
    return fill(text_template, values);
}

}  // namespace ts::ui
