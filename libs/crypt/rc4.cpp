/*
 * Shuffles a 256-byte table by the key, then XORs the data with bytes drawn from the table as it
 * keeps changing.
 */
#include "crypt/rc4.hpp"

#include <array>
#include <cstdint>
#include <utility>

namespace ts::crypt {

std::string rc4(std::string_view key, std::string_view data) {
    std::string out(data);
    // Also keeps `i % key.size()` below from dividing by zero.
    if (key.empty()) return out;

    std::array<std::uint8_t, 256> s;
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::uint8_t>(i);
    std::uint8_t j = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The casts wrap the sum at 256 and keep key bytes above 7F from counting as negative.
        j = static_cast<std::uint8_t>(j + s[i] + static_cast<std::uint8_t>(key[i % key.size()]));
        std::swap(s[i], s[j]);
    }

    std::uint8_t i = 0;
    j = 0;
    for (char& c : out) {
        i = static_cast<std::uint8_t>(i + 1);
        j = static_cast<std::uint8_t>(j + s[i]);
        std::swap(s[i], s[j]);
        c = static_cast<char>(static_cast<std::uint8_t>(c) ^
                              s[static_cast<std::uint8_t>(s[i] + s[j])]);
    }
    return out;
}

}  // namespace ts::crypt
