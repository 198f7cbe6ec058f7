#pragma once
// Web and e-mail addresses found in a text, as links would target them.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace ts::annot {

struct WebAddressMatch {
    std::size_t start = 0;  // character index
    std::size_t end = 0;    // exclusive
    std::string target;     // "http://" before a bare "www." address, "mailto:" before e-mail
    friend bool operator==(const WebAddressMatch&, const WebAddressMatch&) = default;
};

// Matches in text order, never overlapping. Linear in the text length.
std::vector<WebAddressMatch> find_web_addresses(std::span<const char32_t> text);

}  // namespace ts::annot
