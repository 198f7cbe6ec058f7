#include "text/key_sort.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <numeric>
#include <utility>

namespace ts::text {

namespace {

// Below this many keys a comparison sort is quicker than the radix passes.
constexpr std::size_t kRadixFrom = 256;

// From this many keys on, spreading them over buckets beats the radix
// sort's passes.
constexpr std::size_t kSpreadFrom = 256;
// The moves that sorting within the buckets may take, per key, before the
// keys count as crowded into few buckets and the radix sort takes them.
constexpr std::size_t kSpreadMovesPerKey = 8;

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
// key takes at most three passes, all counted in one pass over the words;
// a digit in which no key differs from `varying`'s reference is skipped.
void radix_sort_packed(std::span<std::uint64_t> items, std::uint64_t varying) {
    constexpr int kDigitBits = 11;
    constexpr std::size_t kDigits = 3;
    constexpr std::uint64_t kDigitMask = (1u << kDigitBits) - 1;
    const auto digit = [](std::uint64_t v, std::size_t d) {
        return (v >> (32 + kDigitBits * d)) & kDigitMask;
    };
    // Counts of 32 bits, as positions are: the three tables then fit the
    // first-level cache beside the words streamed through it.
    std::array<std::array<std::uint32_t, kDigitMask + 1>, kDigits> counts{};
    for (std::uint64_t v : items)
        for (std::size_t d = 0; d < kDigits; ++d) ++counts[d][digit(v, d)];
    // Written in full by each pass before it is read: left unset at first.
    const auto buffer = std::make_unique_for_overwrite<std::uint64_t[]>(items.size());
    std::uint64_t* from = items.data();
    std::uint64_t* to = buffer.get();
    for (std::size_t d = 0; d < kDigits; ++d) {
        if (digit(varying, d) == 0) continue;
        std::uint32_t start = 0;
        for (std::uint32_t& c : counts[d]) start += std::exchange(c, start);
        for (std::size_t k = 0; k < items.size(); ++k) to[counts[d][digit(from[k], d)]++] = from[k];
        std::swap(from, to);
    }
    if (from != items.data()) std::copy(from, from + items.size(), items.data());
}

// Position words (see sort_position_words) whose keys differ from the
// first's only in the bits of `varying`'s high half.
void sort_words(std::span<std::uint64_t> words, std::uint64_t varying) {
    // Positions ascend and differ: the words compare as their keys, then
    // positions.
    if (words.size() < kRadixFrom)
        std::sort(words.begin(), words.end());
    else
        radix_sort_packed(words, varying);
}

}  // namespace

std::vector<std::size_t> positions_by_key(std::span<const std::uint64_t> keys) {
    // One pass tells whether the keys come sorted, as text is mostly drawn
    // in reading order, and what the packed sort needs to know of them.
    bool sorted = true;
    std::uint64_t varying = 0, largest = 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        sorted = sorted && (k == 0 || keys[k - 1] <= keys[k]);
        varying |= keys[k] ^ keys.front();
        largest = std::max(largest, keys[k]);
    }
    if (sorted) {
        std::vector<std::size_t> out(keys.size());
        std::iota(out.begin(), out.end(), std::size_t{0});
        return out;
    }
    static_assert(sizeof(std::size_t) == sizeof(std::uint64_t), "a key and a position in a word");
    constexpr std::uint64_t kWord = std::uint64_t{1} << 32;
    if (keys.size() >= kRadixFrom && largest < kWord && keys.size() < kWord) {
        // The packed words become the positions in place.
        std::vector<std::size_t> packed(keys.size());
        for (std::size_t pos = 0; pos < keys.size(); ++pos) packed[pos] = keys[pos] << 32 | pos;
        sort_words(packed, varying << 32);
        for (std::size_t& word : packed) word &= kWord - 1;
        return packed;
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

void sort_position_words(std::span<std::uint64_t> words) {
    std::uint64_t varying = 0;
    for (std::uint64_t w : words) varying |= w ^ words.front();
    sort_words(words, varying & ~std::uint64_t{0xffffffff});
}

std::vector<std::size_t> positions_by_spread_key(std::span<const std::uint64_t> keys) {
    const std::size_t n = keys.size();
    constexpr std::uint64_t kWord = std::uint64_t{1} << 32;
    if (n < kSpreadFrom || n >= kWord) return positions_by_key(keys);
    std::uint64_t lo = keys.front(), hi = keys.front();
    for (std::uint64_t k : keys) {
        lo = std::min(lo, k);
        hi = std::max(hi, k);
    }
    if (lo <= unsigned_order_key(-std::numeric_limits<float>::infinity()) ||
        hi >= unsigned_order_key(std::numeric_limits<float>::infinity()))
        return positions_by_key(keys);
    // (k - lo) * scale grows with k and stays below n * 2^32: buckets 0 to n - 1.
    const std::uint64_t scale = (static_cast<std::uint64_t>(n) << 32) / (hi - lo + 1);
    std::vector<std::uint32_t> bucket_of(n);
    std::vector<std::uint32_t> starts(n + 1, 0);
    for (std::size_t pos = 0; pos < n; ++pos) {
        const auto b = static_cast<std::uint32_t>(((keys[pos] - lo) * scale) >> 32);
        bucket_of[pos] = b;
        ++starts[b + 1];
    }
    for (std::size_t b = 1; b <= n; ++b) starts[b] += starts[b - 1];
    // Words key << 32 | position, so that they compare as key, then position.
    std::vector<std::size_t> words(n);
    for (std::size_t pos = 0; pos < n; ++pos)
        words[starts[bucket_of[pos]]++] = keys[pos] << 32 | pos;
    std::size_t moves_left = kSpreadMovesPerKey * n;
    for (std::size_t i = 1; i < n; ++i) {
        const std::size_t word = words[i];
        std::size_t j = i;
        for (; j > 0 && words[j - 1] > word; --j) {
            if (moves_left-- == 0) return positions_by_key(keys);
            words[j] = words[j - 1];
        }
        words[j] = word;
    }
    for (std::size_t& word : words) word &= kWord - 1;
    return words;
}

}  // namespace ts::text
