/*
 * Replaces patterns in one left-to-right pass into a fresh string, then decodes XML entities by
 * running that pass five times in a fixed order.
 */
#include "base/xml_text.hpp"

namespace ts::base {

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    // An empty pattern matches without advancing `at`, so the loop would not end.
    if (from.empty()) return;
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    for (std::size_t found; (found = text.find(from, at)) != std::string::npos;
         at = found + from.size()) {
        out.append(text, at, found - at);
        out += to;
    }
    out.append(text, at);
    text = std::move(out);
}

std::string xml_unescape(std::string_view text) {
    std::string out(text);
    replace_all(out, "&lt;", "<");
    replace_all(out, "&gt;", ">");
    replace_all(out, "&quot;", "\"");
    replace_all(out, "&apos;", "'");
    replace_all(out, "&amp;", "&");
    return out;
}

}  // namespace ts::base
