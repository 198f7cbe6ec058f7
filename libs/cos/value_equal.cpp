#include "cos/value_equal.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "cos/writer.hpp"

namespace ts::cos {
namespace {

bool is_number(const Object& object) { return object.as_int() || object.as_real(); }

Object number_as(const Object& number, NumberMatch numbers) {
    if (const double* real = number.as_real(); real && numbers == NumberMatch::AsWritten)
        return real_as_written(*real);
    return number;
}

// An integer and a real are the same number when the real is exactly that
// whole value (a real beyond the 64-bit range equals no integer).
bool integer_equals_real(std::int64_t whole, double real) {
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (!(real >= -kTwoTo63 && real < kTwoTo63) || std::trunc(real) != real) return false;
    return static_cast<std::int64_t>(real) == whole;
}

bool numbers_equal(const Object& a, const Object& b, NumberMatch match) {
    const Object x = number_as(a, match);
    const Object y = number_as(b, match);
    // Compared whole: a double loses an integer's digits beyond 2^53.
    if (x.as_int() && y.as_int()) return *x.as_int() == *y.as_int();
    if (x.as_int()) return integer_equals_real(*x.as_int(), *y.as_real());
    if (y.as_int()) return integer_equals_real(*y.as_int(), *x.as_real());
    return *x.as_real() == *y.as_real();
}

using Pending = std::vector<std::pair<const Object*, const Object*>>;

// Queues the entries of both dictionaries pairwise; false when their keys
// differ. With `skip_length`, /Length is left out on both sides.
bool queue_entries(const Dictionary& a, const Dictionary& b, bool skip_length, Pending& pending) {
    auto kept = [skip_length](const DictEntry& entry) {
        return !(skip_length && entry.key == "Length");
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (true) {
        while (i < a.entries.size() && !kept(a.entries[i])) ++i;
        while (j < b.entries.size() && !kept(b.entries[j])) ++j;
        const bool a_done = i == a.entries.size();
        const bool b_done = j == b.entries.size();
        if (a_done || b_done) return a_done && b_done;
        if (a.entries[i].key != b.entries[j].key) return false;
        pending.emplace_back(&a.entries[i].value, &b.entries[j].value);
        ++i;
        ++j;
    }
}

// Compares what can be compared at once and queues the parts of arrays,
// dictionaries and streams.
bool step(const Object& a, const Object& b, NumberMatch numbers, Pending& pending) {
    if (is_number(a) && is_number(b)) return numbers_equal(a, b, numbers);
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case ObjectKind::Null:
            return true;
        case ObjectKind::Boolean:
            return *a.as_bool() == *b.as_bool();
        case ObjectKind::String:
            return a.as_string()->bytes == b.as_string()->bytes;
        case ObjectKind::Name:
            return a.as_name()->bytes == b.as_name()->bytes;
        case ObjectKind::Reference:
            return *a.as_ref() == *b.as_ref();
        case ObjectKind::Array: {
            const Array& x = *a.as_array();
            const Array& y = *b.as_array();
            if (x.size() != y.size()) return false;
            for (std::size_t i = 0; i < x.size(); ++i) pending.emplace_back(&x[i], &y[i]);
            return true;
        }
        case ObjectKind::Dictionary:
            return queue_entries(*a.as_dict(), *b.as_dict(), false, pending);
        case ObjectKind::Stream: {
            const Stream& x = *a.as_stream();
            const Stream& y = *b.as_stream();
            if (!std::ranges::equal(x.raw_bytes(), y.raw_bytes())) return false;
            return queue_entries(x.dict, y.dict, true, pending);
        }
        case ObjectKind::Integer:
        case ObjectKind::Real:
            break;  // numbers are compared above
    }
    return false;
}

}  // namespace

bool values_equal(const Object& a, const Object& b, NumberMatch numbers) {
    // A work list rather than recursion: built values may nest deeply.
    Pending pending{{&a, &b}};
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        if (!step(*x, *y, numbers, pending)) return false;
    }
    return true;
}

}  // namespace ts::cos
