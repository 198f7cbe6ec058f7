/*
 * Reads the bfchar and bfrange sections of a ToUnicode CMap and answers which text a character
 * code stands for. Each stored entry takes a rising sequence number, and where entries overlap the
 * newest wins. Entries draw on a budget that limits how much one CMap can store. Lookups go
 * through indexes derived from the entries, so these must be rebuilt after entries are added;
 * parse_tounicode does so at its end.
 */
#include "fonts/tounicode.hpp"

#include <algorithm>
#include <queue>

#include "base/utf8.hpp"
#include "fonts/cmap_lexer.hpp"

namespace ts::fonts {

namespace {

// Codes below this are looked up through flat tables, higher ones by search. It is also the
// largest number of codes a bfrange with a single destination may cover.
constexpr std::uint32_t kSmallCodes = 65536;

bool is_high_surrogate(std::uint16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(std::uint16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

void advance_sequence(std::uint32_t& sequence) {
    // Stops at the maximum instead of wrapping, since a wrapped number would make the newest entry
    // look oldest.
    if (sequence != 0xFFFFFFFFu) ++sequence;
}

// Reads one bfchar section; false when the budget ran out.
bool read_bfchar(ToUnicodeMap& map, std::string_view data, std::size_t& pos, std::uint64_t& budget,
                 std::uint32_t& sequence) {
    while (auto pair = next_cmap_pair(data, pos, "endbfchar")) {
        // A pair that is not two strings is passed over and costs no budget.
        if (!pair->first.is_bytes() || !pair->second.is_bytes()) continue;
        if (!add_tounicode_char(map, budget, sequence, cmap_code_value(pair->first.bytes),
                                utf16be_to_string(pair->second.bytes))) {
            return false;
        }
    }
    return true;
}

// The array form of a bfrange entry: one destination per code from `lo`.
bool read_bfrange_array(ToUnicodeMap& map, std::string_view data, std::size_t& pos,
                        std::uint64_t& budget, std::uint32_t& sequence, std::uint32_t lo,
                        std::uint32_t hi) {
    // 64 bits wide, so that stepping past a `hi` of 0xFFFFFFFF does not wrap to 0.
    std::uint64_t code = lo;
    while (auto token = next_cmap_token(data, pos)) {
        if (token->kind == CMapToken::Kind::ArrayEnd) break;
        // Surplus elements are still read, so that `pos` ends behind the array and the next entry
        // starts in the right place. If `hi` is below `lo`, this skips them all.
        if (code > hi) continue;
        if (token->is_bytes() &&
            !add_tounicode_char(map, budget, sequence, static_cast<std::uint32_t>(code),
                                utf16be_to_string(token->bytes))) {
            return false;
        }
        // An element that is not a string uses up its code: for codes 5 to 7, a string, a name and
        // a string map 5 and 7 and leave 6 without an entry.
        ++code;
    }
    return true;
}

// BadBound ends just the section, and parse_tounicode reads on after it; OutOfBudget ends the
// parsing.
enum class SectionEnd { Done, BadBound, OutOfBudget };

SectionEnd read_bfrange(ToUnicodeMap& map, std::string_view data, std::size_t& pos,
                        std::uint64_t& budget, std::uint32_t& sequence) {
    while (auto triple = next_cmap_triple(data, pos, "endbfrange")) {
        if (!triple->first.is_bytes() || !triple->second.is_bytes()) return SectionEnd::BadBound;
        const std::uint32_t lo = cmap_code_value(triple->first.bytes);
        const std::uint32_t hi = cmap_code_value(triple->second.bytes);
        bool stored = true;
        switch (triple->third.kind) {
            case CMapToken::Kind::Bytes:
                // Reversed ranges and those of more than 65536 codes are ignored; 0 to 0xFFFF is
                // the widest from 0 that passes.
                if (hi < lo || hi - lo >= kSmallCodes) break;
                // A range of one code is stored as a character, which costs 1 of the budget
                // instead of 2.
                if (lo == hi) {
                    stored = add_tounicode_char(map, budget, sequence, lo,
                                                utf16be_to_string(triple->third.bytes));
                } else {
                    stored = add_tounicode_range(map, budget, sequence, lo, hi,
                                                 utf16be_units(triple->third.bytes));
                }
                break;
            case CMapToken::Kind::ArrayStart:
                stored = read_bfrange_array(map, data, pos, budget, sequence, lo, hi);
                break;
            default:
                break;
        }
        if (!stored) return SectionEnd::OutOfBudget;
    }
    return SectionEnd::Done;
}

// Turns overlapping ranges into segments that do not overlap, each lasting until the next one
// starts. Range 0 over 10 to 20 and range 1 over 15 to 17 give starts 10, 15, 18 and 21, with
// winners 0, 1, 0 and none. Ranges are appended as they are read, so the higher index is the newer
// range.
void rebuild_segments(ToUnicodeMap& map) {
    map.segments.clear();
    const auto count = static_cast<std::uint32_t>(map.ranges.size());
    if (count == 0) return;
    struct Start {
        std::uint32_t code;
        std::uint32_t index;
    };
    std::vector<Start> starts;
    std::vector<std::uint64_t> boundaries;
    starts.reserve(count);
    boundaries.reserve(2 * static_cast<std::size_t>(count));
    for (std::uint32_t i = 0; i < count; ++i) {
        const UnicodeRange& r = map.ranges[i];
        starts.push_back({r.first_code, i});
        boundaries.push_back(r.first_code);
        // Widened before adding 1, because a last code of 0xFFFFFFFF would wrap to 0.
        boundaries.push_back(static_cast<std::uint64_t>(r.last_code) + 1);
    }
    std::sort(starts.begin(), starts.end(), [](const Start& a, const Start& b) {
        return a.code != b.code ? a.code < b.code : a.index < b.index;
    });
    std::sort(boundaries.begin(), boundaries.end());
    boundaries.erase(std::unique(boundaries.begin(), boundaries.end()), boundaries.end());

    // Holds the indices of started ranges with the newest on top. Ended ranges are removed only
    // when they reach the top; below it they cannot win, so they do no harm.
    std::priority_queue<std::uint32_t> live;
    std::size_t next_start = 0;
    for (const std::uint64_t b : boundaries) {
        while (next_start < starts.size() && starts[next_start].code <= b) {
            live.push(starts[next_start++].index);
        }
        while (!live.empty() && map.ranges[live.top()].last_code < b) live.pop();
        std::optional<std::uint32_t> winner;
        if (!live.empty()) winner = live.top();
        // Neighbouring stretches with the same winner merge into one segment.
        if (map.segments.empty() || map.segments.back().range != winner) {
            map.segments.push_back({b, winner});
        }
    }
}

// Spreads the segments over a table with one range index for each small code, so rebuild_segments
// has to run first.
void rebuild_small_index(ToUnicodeMap& map) {
    map.small_index.clear();
    const auto& segs = map.segments;
    // The end of a segment, exclusive and cut at kSmallCodes.
    auto run_end = [&](std::size_t i) {
        return i + 1 < segs.size() ? std::min<std::uint64_t>(segs[i + 1].start, kSmallCodes)
                                   : std::uint64_t{kSmallCodes};
    };
    // The table stops after the last small code that a range covers. In the example at
    // rebuild_segments it has 21 entries: 0 to 9 hold kNoUnicodeRange, 10 to 14 and 18 to 20 hold
    // 0, and 15 to 17 hold 1.
    std::uint64_t length = 0;
    for (std::size_t i = 0; i < segs.size() && segs[i].start < kSmallCodes; ++i) {
        if (segs[i].range) length = std::max(length, run_end(i));
    }
    map.small_index.assign(length, kNoUnicodeRange);
    for (std::size_t i = 0; i < segs.size() && segs[i].start < length; ++i) {
        if (!segs[i].range) continue;
        const std::uint64_t end = std::min(run_end(i), length);
        std::fill(map.small_index.begin() + static_cast<std::ptrdiff_t>(segs[i].start),
                  map.small_index.begin() + static_cast<std::ptrdiff_t>(end), *segs[i].range);
    }
}

void rebuild_char_bits(ToUnicodeMap& map) {
    map.char_bits.clear();
    std::optional<std::uint32_t> largest;
    for (const auto& [code, entry] : map.chars) {
        if (code < kSmallCodes && (!largest || code > *largest)) largest = code;
    }
    if (!largest) return;
    // One bit for each code up to the largest small one, 64 to a word: code 130 is bit 2 of word
    // 2.
    map.char_bits.assign(*largest / 64 + 1, 0);
    for (const auto& [code, entry] : map.chars) {
        if (code < kSmallCodes) map.char_bits[code / 64] |= std::uint64_t{1} << (code % 64);
    }
}

const UnicodeRange* range_candidate(const ToUnicodeMap& map, std::uint32_t code) {
    if (code < kSmallCodes) {
        if (code >= map.small_index.size()) return nullptr;
        const std::uint32_t index = map.small_index[code];
        return index < map.ranges.size() ? &map.ranges[index] : nullptr;
    }
    // upper_bound finds the first segment that starts after the code, so the one before it holds
    // the code. Codes ahead of the first segment have none.
    auto it =
        std::upper_bound(map.segments.begin(), map.segments.end(), std::uint64_t{code},
                         [](std::uint64_t c, const UnicodeSegment& s) { return c < s.start; });
    if (it == map.segments.begin()) return nullptr;
    --it;
    return it->range && *it->range < map.ranges.size() ? &map.ranges[*it->range] : nullptr;
}

const UnicodeChar* char_candidate(const ToUnicodeMap& map, std::uint32_t code) {
    if (map.chars.empty()) return nullptr;
    if (code < kSmallCodes) {
        const std::size_t word = code / 64;
        // A clear bit settles that the code has no entry without a search in `chars`. A character
        // added since the last rebuild is therefore not found.
        if (word >= map.char_bits.size() || !((map.char_bits[word] >> (code % 64)) & 1)) {
            return nullptr;
        }
    }
    auto it = map.chars.find(code);
    return it == map.chars.end() ? nullptr : &it->second;
}

}  // namespace

std::vector<std::uint16_t> utf16be_units(std::string_view bytes) {
    std::vector<std::uint16_t> units;
    units.reserve((bytes.size() + 1) / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const auto high = static_cast<unsigned char>(bytes[i]);
        // An odd last byte becomes the high half of a unit whose low half is 0: the bytes 00 41 D8
        // give 0x0041 and 0xD800.
        const auto low = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        units.push_back(static_cast<std::uint16_t>(high << 8 | low));
    }
    return units;
}

std::string utf16_units_to_string(std::span<const std::uint16_t> units) {
    std::string text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint16_t u = units[i];
        if (is_high_surrogate(u) && i + 1 < units.size() && is_low_surrogate(units[i + 1])) {
            // Each half of a pair carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            const char32_t cp = 0x10000 + ((char32_t{u} - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            base::append_utf8(text, cp);
            ++i;
        } else {
            // append_utf8 writes any lone surrogate as U+FFFD.
            base::append_utf8(text, u);
        }
    }
    return text;
}

std::string utf16be_to_string(std::string_view bytes) {
    return utf16_units_to_string(utf16be_units(bytes));
}

bool add_tounicode_char(ToUnicodeMap& map, std::uint64_t& budget, std::uint32_t& sequence,
                        std::uint32_t code, std::string text) {
    if (budget == 0) return false;
    --budget;
    advance_sequence(sequence);
    // A code defined again takes the new text and the new sequence number, and costs budget again.
    map.chars.insert_or_assign(code, UnicodeChar{sequence, std::move(text)});
    return true;
}

bool add_tounicode_range(ToUnicodeMap& map, std::uint64_t& budget, std::uint32_t& sequence,
                         std::uint32_t first, std::uint32_t last,
                         std::vector<std::uint16_t> units) {
    // A range costs 2. With 1 left it is refused and the budget stays as it is.
    if (budget < 2) return false;
    budget -= 2;
    advance_sequence(sequence);
    map.ranges.push_back({std::move(units), first, last, sequence});
    return true;
}

// The small index is built from the segments, so their order here matters.
void rebuild_tounicode_index(ToUnicodeMap& map) {
    rebuild_segments(map);
    rebuild_small_index(map);
    rebuild_char_bits(map);
}

void parse_tounicode(ToUnicodeMap& map, std::string_view data) {
    std::uint64_t budget = kToUnicodeBudget;
    std::uint32_t sequence = 0;
    std::size_t pos = 0;
    bool reading = true;
    while (reading) {
        auto token = next_cmap_token(data, pos);
        if (!token) break;
        if (token->is_word("beginbfchar")) {
            reading = read_bfchar(map, data, pos, budget, sequence);
        } else if (token->is_word("beginbfrange")) {
            // When the budget runs out, what was read so far is kept and indexed below.
            reading = read_bfrange(map, data, pos, budget, sequence) != SectionEnd::OutOfBudget;
        }
    }
    rebuild_tounicode_index(map);
}

std::optional<std::string> tounicode_lookup(const ToUnicodeMap& map, std::uint32_t code) {
    const UnicodeRange* range = range_candidate(map, code);
    const UnicodeChar* single = char_candidate(map, code);
    // range_candidate already gives the newest range for the code, so one comparison settles it.
    // If 0x20 to 0x7E is read first and a character entry for 0x41 after it, 0x41 takes the
    // entry's text. Equal numbers, possible once the sequence stops rising, favour the range.
    if (range && (!single || range->sequence >= single->sequence)) {
        return tounicode_range_text(*range, code);
    }
    if (single) return single->text;
    // Consulted only when the CMap has no entry for the code; an entry with empty text still
    // counts as one.
    auto it = map.encoding_map.find(code);
    if (it != map.encoding_map.end()) return it->second;
    return std::nullopt;
}

std::string tounicode_range_text(const UnicodeRange& range, std::uint32_t code) {
    std::vector<std::uint16_t> units = range.destination;
    if (!units.empty()) {
        const std::uint32_t offset = code >= range.first_code ? code - range.first_code : 0;
        // Only the last unit moves, without a carry into the one before: with first code 0x20 and
        // destination 0x0041, code 0x23 gives 0x0044. The change is made on a copy, so the range
        // stays as stored.
        units.back() = static_cast<std::uint16_t>(units.back() + offset);
    }
    return utf16_units_to_string(units);
}

}  // namespace ts::fonts
