#pragma once
// The commonest content operands (plain integers, plain decimals and names
// without escapes) read straight from the bytes, with exactly the object
// that cos::parse_object gives for them at depth 0. Every other form is left
// to the object parser.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cos/object.hpp"

namespace ts::content {

enum class ByteClass : std::uint8_t { Regular, White, Delimiter };

// The object layer's byte classes (cos::is_pdf_whitespace and
// cos::is_pdf_delimiter), as a table the hot loops can inline.
inline constexpr std::array<ByteClass, 256> kByteClasses = [] {
    std::array<ByteClass, 256> classes{};
    for (unsigned char b : {0x00, 0x09, 0x0A, 0x0C, 0x0D, 0x20}) classes[b] = ByteClass::White;
    for (unsigned char b : {'(', ')', '<', '>', '[', ']', '{', '}', '/', '%'})
        classes[b] = ByteClass::Delimiter;
    return classes;
}();

inline bool is_regular_byte(std::uint8_t b) { return kByteClasses[b] == ByteClass::Regular; }
inline bool is_white_byte(std::uint8_t b) { return kByteClasses[b] == ByteClass::White; }

// Strings up to this long are held inside their std::string.
inline constexpr std::size_t kShortString = 15;

// Copies `bytes` into `out`; a short run is copied straight into the
// string's own buffer (a library copy of two bytes costs more than the
// copying).
inline void assign_bytes(std::string& out, std::string_view bytes) {
    if (bytes.size() > kShortString) {
        out.assign(bytes);
        return;
    }
    out.resize_and_overwrite(bytes.size(), [&](char* to, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) to[i] = bytes[i];
        return size;
    });
}

namespace plain_operand_detail {

inline bool is_digit(std::uint8_t b) { return static_cast<unsigned>(b - '0') < 10u; }

// Exact powers of ten: a decimal of at most 15 digits is its digits (below
// 2^53, so exact) divided once by one of these, which rounds the exact value
// to nearest as the object parser's conversion does.
inline constexpr std::array<double, 16> kPowersOfTen = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
inline constexpr std::size_t kMostDecimalDigits = 15;
// Integers of at most this many digits cannot overflow.
inline constexpr std::size_t kMostIntegerDigits = 18;
inline constexpr std::uint64_t kMaxObjectNumber = 4294967295u;

}  // namespace plain_operand_detail

// A plain operand as read from the bytes, before it is made an object.
struct PlainOperand {
    enum class Kind : std::uint8_t { Null, Boolean, Integer, Real, Name };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::int64_t integer = 0;
    double real = 0;
    std::size_t name_start = 0;  // the name's bytes, without "/", in the content
    std::size_t name_size = 0;
};

// Reads the operand at a position when it is "-?digits" of up to 18 digits
// that is not an object number before "g R", "-?digits.digits" of up to 15
// digits in all (either side of the point may be empty, not both), or a
// name without "#"; each ends where the object parser's token ends.
class PlainOperandReader {
  public:
    explicit PlainOperandReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Where the operand at `pos` ends, with `out` set; or 0 (leaving `out`
    // alone) for any other form.
    [[gnu::always_inline]] std::size_t read(std::size_t pos, PlainOperand& out) {
        using namespace plain_operand_detail;
        const std::uint8_t* const d = bytes_.data();
        const std::size_t n = bytes_.size();
        if (pos == known_at_) return integer(known_end_, known_digits_, false, out, known_next_);
        std::size_t p = pos;
        if (d[p] == '/') {
            const std::size_t start = ++p;
            while (p < n && is_regular_byte(d[p])) {
                if (d[p] == '#') return 0;
                ++p;
            }
            out.kind = PlainOperand::Kind::Name;
            out.name_start = start;
            out.name_size = p - start;
            return p;
        }
        const bool negative = d[p] == '-';
        if (negative) ++p;
        // Wraps harmlessly on runs too long to be taken.
        std::uint64_t digits = 0;
        const std::size_t whole_start = p;
        while (p < n && is_digit(d[p])) digits = digits * 10 + (d[p++] - '0');
        const std::size_t whole_digits = p - whole_start;
        if (p < n && d[p] == '.') {
            const std::size_t fraction_start = ++p;
            while (p < n && is_digit(d[p])) digits = digits * 10 + (d[p++] - '0');
            const std::size_t fraction_digits = p - fraction_start;
            const std::size_t all_digits = whole_digits + fraction_digits;
            if (all_digits == 0 || all_digits > kMostDecimalDigits ||
                (p < n && is_regular_byte(d[p])))
                return 0;
            const double magnitude = static_cast<double>(digits) / kPowersOfTen[fraction_digits];
            out.kind = PlainOperand::Kind::Real;
            out.real = negative ? -magnitude : magnitude;
            return p;
        }
        if (whole_digits == 0 || whole_digits > kMostIntegerDigits ||
            (p < n && is_regular_byte(d[p])))
            return 0;
        return integer(p, digits, negative, out, p);
    }

  private:
    // The integer token that ends at `end`, with nothing but white space
    // from there to `next`.
    std::size_t integer(std::size_t end, std::uint64_t digits, bool negative, PlainOperand& out,
                        std::size_t next) {
        // "-0" is 0, which may be an object number.
        if ((!negative || digits == 0) && digits <= plain_operand_detail::kMaxObjectNumber &&
            may_start_reference(next))
            return 0;
        const auto magnitude = static_cast<std::int64_t>(digits);
        out.kind = PlainOperand::Kind::Integer;
        out.integer = negative ? -magnitude : magnitude;
        return end;
    }

    // False when "g R" (digits, white space, "R") cannot follow `p`, which
    // is what the object parser looks for after an integer that could be an
    // object number; true when it might, or when a comment makes it unclear.
    // An integer passed over on the way is kept for when it is read next.
    bool may_start_reference(std::size_t p) {
        using namespace plain_operand_detail;
        const std::uint8_t* const d = bytes_.data();
        const std::size_t n = bytes_.size();
        while (p < n && is_white_byte(d[p])) ++p;
        if (p >= n) return false;
        if (d[p] == '%') return true;
        if (!is_digit(d[p])) return false;
        const std::size_t start = p;
        std::uint64_t digits = 0;  // wraps harmlessly on runs too long to be kept
        while (p < n && is_digit(d[p])) digits = digits * 10 + (d[p++] - '0');
        if (p < n && is_regular_byte(d[p])) return false;
        const std::size_t end = p;
        while (p < n && is_white_byte(d[p])) ++p;
        if (p < n && (d[p] == 'R' || d[p] == '%')) return true;
        if (end - start <= kMostIntegerDigits) {
            known_at_ = start;
            known_end_ = end;
            known_next_ = p;
            known_digits_ = digits;
        }
        return false;
    }

    std::span<const std::uint8_t> bytes_;
    // An integer token [known_at_, known_end_) of up to 18 digits, followed
    // by no regular byte and then white space up to known_next_, whose
    // digits make known_digits_.
    std::size_t known_at_ = std::size_t(-1);
    std::size_t known_end_ = 0;
    std::size_t known_next_ = 0;
    std::uint64_t known_digits_ = 0;
};

// Appends the object the object parser makes of `operand` (read from `bytes`).
[[gnu::always_inline]] inline void append_plain_object(std::vector<cos::Object>& objects,
                                                       const PlainOperand& operand,
                                                       std::span<const std::uint8_t> bytes) {
    switch (operand.kind) {
        case PlainOperand::Kind::Null:
            objects.emplace_back();
            break;
        case PlainOperand::Kind::Boolean:
            objects.emplace_back(std::in_place_type<bool>, operand.boolean);
            break;
        case PlainOperand::Kind::Integer:
            objects.emplace_back(std::in_place_type<std::int64_t>, operand.integer);
            break;
        case PlainOperand::Kind::Real:
            objects.emplace_back(std::in_place_type<double>, operand.real);
            break;
        case PlainOperand::Kind::Name: {
            cos::Object& name = objects.emplace_back(std::in_place_type<cos::Held<cos::Name>>);
            assign_bytes(std::get<cos::Held<cos::Name>>(name.value()).get_mut().bytes,
                         {reinterpret_cast<const char*>(bytes.data()) + operand.name_start,
                          operand.name_size});
            break;
        }
    }
}

}  // namespace ts::content
