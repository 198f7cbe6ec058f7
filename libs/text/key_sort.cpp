#include "text/key_sort.hpp"

#include <algorithm>
#include <array>
#include <numeric>
#include <utility>

namespace ts::text {

namespace {

// Below this many keys a comparison sort is quicker than the radix passes.
constexpr std::size_t kRadixFrom = 256;

struct Keyed {
    std::uint64_t key;
    std::size_t pos;
};

// A stable sort in 8-bit digits from the lowest; a digit that all keys share
// is skipped, so keys of a small range cost few passes.
void radix_sort(std::vector<Keyed>& items) {
    std::array<std::array<std::size_t, 256>, 8> counts{};
    for (const Keyed& item : items)
        for (std::size_t d = 0; d < 8; ++d) ++counts[d][(item.key >> (8 * d)) & 0xff];
    std::vector<Keyed> buffer(items.size());
    for (std::size_t d = 0; d < 8; ++d) {
        auto& count = counts[d];
        if (count[(items.front().key >> (8 * d)) & 0xff] == items.size()) continue;
        std::size_t start = 0;
        for (std::size_t& c : count) start += std::exchange(c, start);
        for (const Keyed& item : items) buffer[count[(item.key >> (8 * d)) & 0xff]++] = item;
        items.swap(buffer);
    }
}

// Keys and positions below 2^32, packed as key << 32 | position into one
// word: a stable sort by the key's digits alone leaves ties in position
// order, and each pass moves half the bytes. Digits of 11 bits, so that a
// key takes at most three passes; a digit in which no key differs from
// `varying`'s reference is skipped.
void radix_sort_packed(std::vector<std::uint64_t>& items, std::uint64_t varying) {
    constexpr int kDigitBits = 11;
    constexpr std::uint64_t kDigitMask = (1u << kDigitBits) - 1;
    std::vector<std::uint64_t> buffer(items.size());
    std::vector<std::size_t> count(std::size_t{1} << kDigitBits);
    for (int shift = 32; shift < 64; shift += kDigitBits) {
        if (((varying >> shift) & kDigitMask) == 0) continue;
        std::fill(count.begin(), count.end(), 0);
        for (std::uint64_t v : items) ++count[(v >> shift) & kDigitMask];
        std::size_t start = 0;
        for (std::size_t& c : count) start += std::exchange(c, start);
        for (std::uint64_t v : items) buffer[count[(v >> shift) & kDigitMask]++] = v;
        items.swap(buffer);
    }
}

}  // namespace

std::vector<std::size_t> positions_by_key(std::span<const std::uint64_t> keys) {
    // Text is mostly drawn in reading order, so keys often come sorted.
    if (std::is_sorted(keys.begin(), keys.end())) {
        std::vector<std::size_t> out(keys.size());
        std::iota(out.begin(), out.end(), std::size_t{0});
        return out;
    }
    std::uint64_t varying = 0, largest = 0;
    for (std::uint64_t key : keys) {
        varying |= key ^ keys.front();
        largest = std::max(largest, key);
    }
    constexpr std::uint64_t kWord = std::uint64_t{1} << 32;
    if (keys.size() >= kRadixFrom && largest < kWord && keys.size() < kWord) {
        std::vector<std::uint64_t> packed(keys.size());
        for (std::size_t pos = 0; pos < keys.size(); ++pos) packed[pos] = keys[pos] << 32 | pos;
        radix_sort_packed(packed, varying << 32);
        std::vector<std::size_t> out(packed.size());
        for (std::size_t k = 0; k < packed.size(); ++k) out[k] = packed[k] & (kWord - 1);
        return out;
    }
    std::vector<Keyed> items(keys.size());
    for (std::size_t pos = 0; pos < keys.size(); ++pos) items[pos] = {keys[pos], pos};
    if (items.size() < kRadixFrom)
        std::sort(items.begin(), items.end(), [](const Keyed& a, const Keyed& b) {
            return a.key != b.key ? a.key < b.key : a.pos < b.pos;
        });
    else
        radix_sort(items);
    std::vector<std::size_t> out(items.size());
    for (std::size_t k = 0; k < items.size(); ++k) out[k] = items[k].pos;
    return out;
}

}  // namespace ts::text
