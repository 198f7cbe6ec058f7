// Writing an object and parsing the bytes back must give the same object, up
// to the liberties the writer takes: whole reals below 10^15 are written
// without a decimal point (so they read back as integers), reals outside the
// range of 32-bit floats are clamped or written as zero, and strings with
// many special bytes are written in hex form.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "cos/parser.hpp"
#include "cos/writer.hpp"

namespace ts::cos {
namespace {

// A view only: `bytes` must outlive the span and anything that reads through it.
std::span<const std::uint8_t> roundtrip_span_of(const Bytes& bytes) {
    return {bytes.data(), bytes.size()};
}

std::string bytes_text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A failed write is reported without stopping the test, so the caller goes on with whatever bytes
// were written.
Bytes written_bytes(const Object& object) {
    Bytes out;
    EXPECT_TRUE(write_object(object, out));
    return out;
}

// Draws objects from a seeded generator, so a failure can be repeated by running the test again.
// The standard does not fix the algorithms of its distributions, so another standard library may
// draw other objects from the same seed.
class RandomObjects {
public:
    explicit RandomObjects(std::uint64_t seed) : rng_(seed) {}

    // Choices 8 and 9 are the containers. From depth 4 on only 0 to 7 can be drawn, so containers
    // stop there and the recursion ends: any(0) nests at most four of them, with plain values
    // inside the innermost.
    Object any(int depth) {
        switch (below(depth < 4 ? 10 : 8)) {
            case 0: return Object::null();
            case 1: return Object::boolean(below(2) == 1);
            case 2: return Object::integer(integer());
            case 3: return Object::real(real());
            case 4: return Object::string(bytes(40), below(3) == 0);
            case 5: return Object::name(bytes(12));
            case 6:
            // The casts keep the low 32 and 16 bits, so every object number and generation can
            // occur, 0 included.
            case 7: return Reference{static_cast<std::uint32_t>(rng_()), static_cast<std::uint16_t>(rng_())};
            case 8: {
                Array items;
                for (std::size_t i = below(7); i > 0; --i) items.push_back(any(depth + 1));
                return items;
            }
            default: return dictionary(depth);
        }
    }

    // Keys are unique: the parser merges repeated keys.
    Dictionary dictionary(int depth) {
        Dictionary dict;
        for (std::size_t i = below(7); i > 0; --i) {
            std::string key = bytes(10);
            // A repeated key is skipped and not drawn again, so the dictionary may hold fewer than
            // the 0 to 6 entries chosen. The empty key is allowed.
            if (!dict_contains(dict, key)) dict.entries.push_back({key, any(depth + 1)});
        }
        return dict;
    }

    // Mixes four kinds of value because each strains the writer differently: raw bit patterns,
    // magnitudes across the whole range of a double, short decimals and numbers up to 2^70. Raw
    // bits can be infinite or NaN, which PDF cannot express, so those are drawn again.
    double real() {
        for (;;) {
            double value = 0;
            switch (below(4)) {
                case 0: value = std::bit_cast<double>(rng_()); break;
                // The exponent runs from -320 to 308. It is cast before the subtraction, which
                // would wrap in unsigned arithmetic.
                case 1: value = uniform() * std::pow(10.0, static_cast<int>(below(629)) - 320); break;
                // Thousandths from -1000 to 1000: a draw of 1002500 gives 2500 / 1000 = 2.5.
                case 2: value = static_cast<double>(static_cast<std::int64_t>(below(2000001)) - 1000000) / 1000; break;
                default: value = std::ldexp(uniform(), static_cast<int>(below(71))); break;
            }
            if (std::isfinite(value)) return value;
        }
    }

    std::string bytes(std::size_t max_length) {
        std::string out(below(max_length + 1), '\0');
        const bool printable = below(2) == 0;
        // Printable strings use 0x20 to 0x7E and the others any byte. The choice is made once per
        // string, so both the literal and the hex form are likely to be exercised.
        for (char& c : out) c = static_cast<char>(printable ? 0x20 + below(0x5F) : below(256));
        return out;
    }

private:
    // Gives 0 to n - 1. `n` must be at least 1, since 0 - 1 wraps to the largest 64-bit value.
    std::uint64_t below(std::uint64_t n) { return std::uniform_int_distribution<std::uint64_t>(0, n - 1)(rng_); }
    double uniform() { return std::uniform_real_distribution<double>(-1.0, 1.0)(rng_); }

    std::int64_t integer() {
        const auto raw = static_cast<std::int64_t>(rng_());
        // Half the integers span all 64 bits and half lie between -999 and 999, so short numbers
        // are common too.
        return below(2) ? raw : raw % 1000;
    }

    std::mt19937_64 rng_;
};

bool same_after_round_trip(const Object& original, const Object& parsed);

// Entries are compared by position, so writer and parser must also keep the order of the keys.
bool same_dictionaries(const Dictionary& original, const Dictionary& parsed) {
    if (original.size() != parsed.size()) return false;
    for (std::size_t i = 0; i < original.size(); ++i) {
        if (original.entries[i].key != parsed.entries[i].key) return false;
        if (!same_after_round_trip(original.entries[i].value, parsed.entries[i].value)) return false;
    }
    return true;
}

// The liberties apply at any depth, so containers are compared element by element here and not by
// objects_equal, which would reject a real that came back as an integer.
bool same_after_round_trip(const Object& original, const Object& parsed) {
    if (const double* real = original.as_real()) {
        // Beyond the range of 32-bit floats a real is clamped, and below the
        // smallest normal float it is written as zero.
        constexpr double kLargest = std::numeric_limits<float>::max();
        // This min() is the smallest positive normal float, about 1.18e-38, not the most negative
        // value. Zero itself also takes this path.
        if (std::fabs(*real) < std::numeric_limits<float>::min())
            return parsed.as_int() && *parsed.as_int() == 0;
        const double expected = std::clamp(*real, -kLargest, kLargest);
        // A whole real below 10^15 is written as digits only: an integer.
        if (expected == std::trunc(expected) && std::fabs(expected) < 1e15)
            return parsed.as_int() && static_cast<double>(*parsed.as_int()) == expected;
        // Equality is exact: the text needs enough digits to give back the same double, not just
        // the nearest float.
        return parsed.as_real() && *parsed.as_real() == expected;
    }
    if (const PdfString* string = original.as_string()) {
        const PdfString* back = parsed.as_string();
        // The writer may turn a literal string into hex, but a string marked as hex must never
        // come back as a literal.
        return back && back->bytes == string->bytes &&
               back->hex == (string->hex || prefers_hex_form(string->bytes));
    }
    if (const Array* array = original.as_array()) {
        const Array* back = parsed.as_array();
        if (!back || back->size() != array->size()) return false;
        for (std::size_t i = 0; i < array->size(); ++i) {
            if (!same_after_round_trip((*array)[i], (*back)[i])) return false;
        }
        return true;
    }
    if (const Dictionary* dict = original.as_dict()) {
        return parsed.as_dict() && same_dictionaries(*dict, *parsed.as_dict());
    }
    // Null, booleans, integers, names and references have no liberties and must match exactly.
    return objects_equal(original, parsed);
}

PdfResult<Object> parse_all(const Bytes& bytes) {
    Lexer lexer{roundtrip_span_of(bytes), 0};
    auto result = parse_object(lexer, 0);
    // Without this check, stray text written after a complete object would go unnoticed.
    if (result && lexer.pos != bytes.size()) {
        return std::unexpected(PdfError::syntax("trailing bytes", lexer.pos));
    }
    return result;
}

TEST(RoundTrip, RandomObjects) {
    RandomObjects random(20240611);
    for (int i = 0; i < 20000; ++i) {
        const Object original = random.any(0);
        const Bytes first = written_bytes(original);
        SCOPED_TRACE(bytes_text(first));
        auto parsed = parse_all(first);
        ASSERT_TRUE(parsed) << parsed.error().message();
        ASSERT_TRUE(same_after_round_trip(original, *parsed)) << bytes_text(written_bytes(*parsed));
        // What was read back is written identically and is a fixed point.
        const Bytes second = written_bytes(*parsed);
        // The texts match even where the objects differ: 3.0 is written as 3, reads back as an
        // integer and is written as 3 again.
        ASSERT_EQ(bytes_text(second), bytes_text(first));
        auto again = parse_all(second);
        ASSERT_TRUE(again && objects_equal(*again, *parsed));
    }
}

TEST(RoundTrip, RealsReadBackExactly) {
    RandomObjects random(7);
    for (int i = 0; i < 200000; ++i) {
        const double value = random.real();
        const Bytes text = written_bytes(Object::real(value));
        auto parsed = parse_all(text);
        ASSERT_TRUE(parsed && same_after_round_trip(Object::real(value), *parsed))
            << bytes_text(text) << " from " << value;
    }
}

TEST(RoundTrip, WholeRealsBelowTenToTheFifteenReadBackAsIntegers) {
    // -0.0 reads back as integer 0, which compares equal to it. The last value is the largest
    // whole number below the limit.
    for (double value : {3.0, -0.0, 999999999999999.0}) {
        auto parsed = parse_all(written_bytes(Object::real(value)));
        ASSERT_TRUE(parsed && parsed->as_int());
        EXPECT_EQ(static_cast<double>(*parsed->as_int()), value);
    }
    // 2^62 would fit a 64-bit integer and still stays real, so the limit of 10^15 decides and not
    // the integer range. All five lie within the range of a float, so none is clamped.
    for (double value : {1e15, 1e18, 0x1p62, 1e20, -1e38}) {
        auto parsed = parse_all(written_bytes(Object::real(value)));
        ASSERT_TRUE(parsed && parsed->as_real()) << value;
        EXPECT_EQ(*parsed->as_real(), value);
    }
}

TEST(RoundTrip, IndirectStreams) {
    RandomObjects random(99);
    for (int i = 0; i < 2000; ++i) {
        Dictionary dict = random.dictionary(1);
        // Such a reference must be replaced by the real length when the stream is written.
        if (i % 3 == 0) dict_set(dict, "Length", Reference{5, 0});
        std::string data = random.bytes(64);
        if (i % 5 == 0) data += "\nendstream\nendobj";  // a correct /Length carries it through
        const Stream stream = new_stream(dict, Bytes(data.begin(), data.end()));
        Bytes file;
        ASSERT_TRUE(write_indirect_object(17, 2, stream, file));
        SCOPED_TRACE(bytes_text(file));

        const SharedBytes buffer = share_bytes(file);
        // This callback resolves no length, so a /Length left as a reference would be of no use to
        // the parser.
        auto parsed = parse_indirect_object(*buffer, 0, buffer, [](std::uint32_t, std::uint16_t) {
            return std::optional<std::int64_t>();
        });
        ASSERT_TRUE(parsed) << parsed.error().message();
        EXPECT_EQ(parsed->number, 17u);
        EXPECT_EQ(parsed->generation, 2);
        const Stream* back = parsed->value.as_stream();
        ASSERT_TRUE(back);
        auto raw = back->raw_bytes();
        ASSERT_EQ(std::string(raw.begin(), raw.end()), data);
        // The expected dictionary gets the direct length only now, after writing, so the writer
        // had to supply it.
        dict_set(dict, "Length", Object::integer(static_cast<std::int64_t>(data.size())));
        ASSERT_TRUE(same_dictionaries(dict, back->dict));
    }
}

}  // namespace
}  // namespace ts::cos
