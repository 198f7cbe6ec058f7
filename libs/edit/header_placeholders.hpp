#pragma once
// The placeholders of header and footer texts: page numbers, the page count,
// dates and the Bates number.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ts::edit {

struct DecorationDate {
    std::int64_t year = 1970;
    std::uint32_t month = 1;  // 1 to 12
    std::uint32_t day = 1;
    friend bool operator==(const DecorationDate&, const DecorationDate&) = default;
};

// Each "<<token>>" replaced; unknown tokens, and a "<<" without a ">>" after
// it, stay as they are.
std::string expand_placeholders(std::string_view text, std::uint32_t page_number,
                                std::uint64_t page_count, std::uint64_t bates_number,
                                const DecorationDate& date);

// The start field of the first "<<Bates Number" placeholder among the texts
// (1 when it can't be read); none without a placeholder.
std::optional<std::uint64_t> bates_start_number(std::span<const std::string> texts);

}  // namespace ts::edit
