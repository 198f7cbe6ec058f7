/*
 * Walks a text from left to right, takes what lies between "<<" and the next ">>" as a token, and
 * compares it with the known spellings one by one. Bates tokens are matched by their beginning and
 * split at "#" into digits, start number, prefix and suffix. Expansion takes the Bates number
 * itself from the caller; the start field is read separately by bates_start_number. Nothing is
 * kept between calls.
 */
#include "edit/header_placeholders.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace ts::edit {
namespace {

constexpr std::string_view kBatesToken = "Bates Number";

// Decimal digits after an optional "+", without overflow.
std::optional<std::uint64_t> read_unsigned(std::string_view field) {
    if (field.starts_with('+')) field.remove_prefix(1);
    if (field.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before the multiplication, as unsigned overflow would wrap unseen. With
        // 1844674407370955161 read so far, a digit 5 passes and gives the 64-bit maximum, while a
        // digit 6 lowers the quotient to 1844674407370955160 and is refused.
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// Gives at least one field and keeps empty ones, so that positions hold: "Bates Number##5" gives
// "Bates Number", "" and "5". The views point into the token's storage and must not outlive it.
std::vector<std::string_view> split_fields(std::string_view token) {
    std::vector<std::string_view> fields;
    while (true) {
        const std::size_t hash = token.find('#');
        fields.push_back(token.substr(0, hash));
        if (hash == std::string_view::npos) return fields;
        token.remove_prefix(hash + 1);
    }
}

// With the number 27, "Bates Number#4#1#AB#-X" becomes "AB0027-X". The width is a minimum, so a
// longer number prints in full. Field 2, the start, isn't used here, and missing fields count as
// empty.
std::string bates_text(std::string_view token, std::uint64_t bates_number) {
    const std::vector<std::string_view> fields = split_fields(token);
    auto field = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string_view{}; };
    std::uint64_t digits = read_unsigned(field(1)).value_or(6);
    digits = std::clamp<std::uint64_t>(digits, 1, 15);
    return fmt::format("{}{:0{}}{}", field(3), bates_number, digits, field(4));
}

std::string_view month_name(std::uint32_t month) {
    static constexpr std::array<std::string_view, 12> kNames = {
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    // The clamp keeps the index inside the table: month 0 reads as January, where 0 - 1 would wrap
    // to a huge index, and 13 as December.
    return kNames[std::clamp<std::uint32_t>(month, 1, 12) - 1];
}

std::optional<std::string> replacement(std::string_view token, std::uint32_t page,
                                       std::uint64_t count, std::uint64_t bates,
                                       const DecorationDate& d) {
    // The remainder takes the sign of the year, so 100 is added before the second one: -1 gives
    // 99, and 2005 gives 5, printed as "05".
    const std::int64_t yy = ((d.year % 100) + 100) % 100;
    if (token == "1") return fmt::format("{}", page);
    if (token == "n") return fmt::format("{}", count);
    if (token == "1/n") return fmt::format("{}/{}", page, count);
    if (token == "1 of n") return fmt::format("{} of {}", page, count);
    if (token == "Page 1") return fmt::format("Page {}", page);
    if (token == "Page 1 of n") return fmt::format("Page {} of {}", page, count);
    if (token == "m/d") return fmt::format("{}/{}", d.month, d.day);
    if (token == "m/d/yy") return fmt::format("{}/{}/{:02}", d.month, d.day, yy);
    if (token == "d/m/yy") return fmt::format("{}/{}/{:02}", d.day, d.month, yy);
    if (token == "m/d/yyyy") return fmt::format("{}/{}/{}", d.month, d.day, d.year);
    if (token == "d/m/yyyy") return fmt::format("{}/{}/{}", d.day, d.month, d.year);
    if (token == "mm/dd/yy") return fmt::format("{:02}/{:02}/{:02}", d.month, d.day, yy);
    if (token == "mm/dd/yyyy") return fmt::format("{:02}/{:02}/{}", d.month, d.day, d.year);
    if (token == "dd/mm/yyyy") return fmt::format("{:02}/{:02}/{}", d.day, d.month, d.year);
    if (token == "yyyy-mm-dd") return fmt::format("{}-{:02}-{:02}", d.year, d.month, d.day);
    if (token == "mmmm d, yyyy")
        return fmt::format("{} {}, {}", month_name(d.month), d.day, d.year);
    if (token.size() >= 12 && token.starts_with(kBatesToken)) return bates_text(token, bates);
    return std::nullopt;
}

}  // namespace

std::string expand_placeholders(std::string_view text, std::uint32_t page_number,
                                std::uint64_t page_count, std::uint64_t bates_number,
                                const DecorationDate& date) {
    std::string out;
    out.reserve(text.size());
    while (true) {
        const std::size_t open = text.find("<<");
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find(">>", open + 2);
        if (close == std::string_view::npos) break;
        out += text.substr(0, open);
        const std::string_view token = text.substr(open + 2, close - open - 2);
        if (auto replaced = replacement(token, page_number, page_count, bates_number, date)) {
            out += *replaced;
        } else {
            out += text.substr(open, close + 2 - open);
        }
        // Moving past the closing brackets shortens the text in each round, and replaced text is
        // never scanned for placeholders again.
        text.remove_prefix(close + 2);
    }
    out += text;
    return out;
}

std::optional<std::uint64_t> bates_start_number(std::span<const std::string> texts) {
    for (const std::string& text : texts) {
        const std::size_t at = text.find("<<Bates Number");
        if (at == std::string::npos) continue;
        const std::size_t body = at + 2;
        const std::size_t close = text.find(">>", body);
        // The first match decides: an unclosed or short placeholder gives 1 at once, without a
        // look at later texts. "<<Bates Number#6#100>>" gives 100.
        if (close == std::string::npos) return 1;
        const std::vector<std::string_view> fields =
            split_fields(std::string_view(text).substr(body, close - body));
        if (fields.size() < 3) return 1;
        return read_unsigned(fields[2]).value_or(1);
    }
    return std::nullopt;
}

}  // namespace ts::edit
