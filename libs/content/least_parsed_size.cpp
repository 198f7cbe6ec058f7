#include "content/least_parsed_size.hpp"

#include <algorithm>
#include <bit>
#include <string_view>
#include <vector>

#include "content/operation.hpp"
#include "content/plain_operand.hpp"

namespace ts::content {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_unsigned_integer(std::string_view token) {
    if (token.empty()) return false;
    for (char c : token) {
        if (!is_digit(c)) return false;
    }
    return true;
}

// [+-]digits, [+-]digits.digits, [+-].digits: one number however it reads.
bool is_plain_number(std::string_view token) {
    if (token.starts_with('+') || token.starts_with('-')) token.remove_prefix(1);
    const std::size_t point = token.find('.');
    if (point == std::string_view::npos) return is_unsigned_integer(token);
    const std::string_view whole = token.substr(0, point), fraction = token.substr(point + 1);
    return (whole.empty() || is_unsigned_integer(whole)) && is_unsigned_integer(fraction);
}

bool is_integer(std::string_view token) {
    if (token.starts_with('+') || token.starts_with('-')) token.remove_prefix(1);
    return is_unsigned_integer(token);
}

// Where a literal string that opens at `p` ends (past its ")"), or npos when
// it never does: then the parse passes over the rest of the content.
std::size_t literal_string_end(std::span<const std::uint8_t> bytes, std::size_t p) {
    std::size_t nesting = 0;
    for (; p < bytes.size(); ++p) {
        const std::uint8_t b = bytes[p];
        if (b == '\\') {
            ++p;
        } else if (b == '(') {
            ++nesting;
        } else if (b == ')' && --nesting == 0) {
            return p + 1;
        }
    }
    return std::string_view::npos;
}

class Counter {
  public:
    explicit Counter(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t run(std::size_t limit) {
        const auto& classes = kByteClasses;
        const std::size_t n = bytes_.size();
        std::size_t p = 0;
        while (p < n && least() <= limit) {
            const std::uint8_t b = bytes_[p];
            switch (classes[b]) {
                case ByteClass::White:
                    ++p;
                    break;
                case ByteClass::Regular: {
                    const std::size_t start = p;
                    while (p < n && classes[bytes_[p]] == ByteClass::Regular) ++p;
                    const std::string_view token(reinterpret_cast<const char*>(&bytes_[start]),
                                                 p - start);
                    if (!count_token(token)) return least();
                    break;
                }
                case ByteClass::Delimiter:
                    // A comment may stand inside "n g R"; anything else ends the run.
                    if (b != '%') integers_in_a_row_ = 0;
                    p = after_delimiter(p);
                    if (p == kStop) return least();
                    break;
            }
        }
        return least();
    }

  private:
    static constexpr std::size_t kStop = std::string_view::npos;

    // The operation list grows by doubling, so once it holds every operator
    // counted here its slots are at least the next power of two.
    std::size_t least() const {
        const std::size_t slots = operations_ == 0 ? 0 : std::bit_ceil(operations_);
        return operand_bytes_ + slots * sizeof(Operation);
    }

    void count_operand() {
        if (depth() == 0) operand_bytes_ += sizeof(cos::Object);
    }

    std::size_t depth() const { return open_.size(); }

    // False at an inline image, whose data the parse reads by rules of its own.
    bool count_token(std::string_view token) {
        if (depth() > 0) return true;
        if (is_plain_number(token)) {
            count_operand();
            integers_in_a_row_ = is_integer(token) ? integers_in_a_row_ + 1 : 0;
            return true;
        }
        const bool reference = token == "R" && integers_in_a_row_ >= 2;
        integers_in_a_row_ = 0;
        if (reference) {
            // "n g R" may be read as one reference: count one object, not two.
            operand_bytes_ -= sizeof(cos::Object);
        } else if (token == "BI") {
            return false;
        } else if (token == "null" || token == "true" || token == "false") {
            count_operand();
        } else if (!is_digit(token[0]) && token[0] != '+' && token[0] != '-' && token[0] != '.') {
            ++operations_;
        }
        return true;
    }

    // Comments are passed over as the parse passes over them; a name and a
    // string that ends are one operand each. Inside arrays and dictionaries
    // nothing is counted. kStop where the count stops: at a closer that does
    // not match its opener (a dictionary drops a stray "]" in key position
    // and reads on, which this pass does not follow).
    std::size_t after_delimiter(std::size_t p) {
        const std::size_t n = bytes_.size();
        switch (bytes_[p]) {
            case '%':
                while (p < n && bytes_[p] != '\r' && bytes_[p] != '\n') ++p;
                return p;
            case '(': {
                const std::size_t end = literal_string_end(bytes_, p);
                if (end == std::string_view::npos) return n;
                count_operand();
                return end;
            }
            case '/':  // a name: its characters are no operator
                count_operand();
                ++p;
                while (p < n && kByteClasses[bytes_[p]] == ByteClass::Regular) ++p;
                return p;
            case '<':
                if (p + 1 < n && bytes_[p + 1] == '<') {
                    open_.push_back(true);
                    return p + 2;
                }
                while (p < n && bytes_[p] != '>') ++p;
                return p + 1;
            case '>':
                if (p + 1 < n && bytes_[p + 1] == '>') return close(true, p + 2);
                return p + 1;
            case '[':
                open_.push_back(false);
                return p + 1;
            case ']':
                return close(false, p + 1);
            default:
                return p + 1;  // a stray ")", "{" or "}"
        }
    }

    std::size_t close(bool dictionary, std::size_t after) {
        if (open_.empty()) return after;
        if (open_.back() != dictionary) return kStop;
        open_.pop_back();
        return after;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t operand_bytes_ = 0;
    std::size_t operations_ = 0;
    std::vector<bool> open_;  // the open containers, innermost last: true for a dictionary
    std::size_t integers_in_a_row_ = 0;
};

}  // namespace

std::size_t least_parsed_size(std::span<const std::uint8_t> bytes, std::size_t limit) {
    return Counter(bytes).run(limit);
}

}  // namespace ts::content
