/*
 * Decodes LZW by rebuilding the encoder's table while reading: each code after the first since a
 * clear adds the previous string plus the first byte of the current one, as long as there is room.
 * The number of entries sets the width of the next code, so reader and table must stay in step. A
 * corrupt code returns the strings decoded before it along with the error.
 */
#include "filters/lzw.hpp"

#include <array>

#include "filters/bounded_output.hpp"

namespace ts::filters {

namespace {

constexpr std::string_view kLzw = "LZWDecode";
constexpr unsigned kClear = 256;
constexpr unsigned kEndOfData = 257;
constexpr unsigned kFirstFree = 258;
constexpr unsigned kTableSize = 4096;

// Every string is its prefix's string plus one byte, so a code's string is
// written back to front by walking the prefix chain; nothing is allocated
// per code.
struct Table {
    // Entries from 256 up start uninitialised; lzw_decode looks up only codes below `next` and
    // handles 256 and 257 before any lookup.
    std::array<std::uint16_t, kTableSize> prefix;
    std::array<std::uint8_t, kTableSize> last;
    std::array<std::uint8_t, kTableSize> first;
    std::array<std::uint16_t, kTableSize> length;

    Table() {
        for (unsigned code = 0; code < 256; ++code) {
            prefix[code] = 0;
            last[code] = first[code] = static_cast<std::uint8_t>(code);
            length[code] = 1;
        }
    }

    void add(unsigned code, unsigned previous, std::uint8_t byte) {
        prefix[code] = static_cast<std::uint16_t>(previous);
        last[code] = byte;
        first[code] = first[previous];
        length[code] = static_cast<std::uint16_t>(length[previous] + 1);
    }

    // `end` is one past the last byte; the caller must have made length[code] bytes of room before
    // it.
    void write(unsigned code, std::uint8_t* end) const {
        for (unsigned n = length[code]; n > 0; --n) {
            *--end = last[code];
            code = prefix[code];
        }
    }
};

class BitReader {
  public:
    explicit BitReader(ByteSpan input) : input_(input) {}

    // False when fewer bits remain than `width`.
    bool read(unsigned width, unsigned& code) {
        while (bit_count_ < width) {
            if (pos_ == input_.size()) return false;
            // At most 11 unread bits are left here, so 8 more fit; bits already handed out move up
            // and the mask below drops them.
            buffer_ = (buffer_ << 8) | input_[pos_++];
            bit_count_ += 8;
        }
        bit_count_ -= width;
        code = static_cast<unsigned>(buffer_ >> bit_count_) & ((1u << width) - 1);
        return true;
    }

  private:
    ByteSpan input_;
    std::size_t pos_ = 0;
    std::uint32_t buffer_ = 0;
    unsigned bit_count_ = 0;
};

unsigned width_for(unsigned next) {
    if (next < 512) return 9;
    if (next < 1024) return 10;
    if (next < 2048) return 11;
    return 12;
}

}  // namespace

StepResult lzw_decode(ByteSpan input, std::size_t limit, bool early_change) {
    Table table;
    BitReader reader(input);
    Bytes out = bounded_buffer(saturating_mul(input.size(), 2), limit);
    unsigned next = kFirstFree;
    unsigned width = 9;
    bool have_previous = false;
    unsigned previous = 0;
    unsigned code = 0;

    while (reader.read(width, code)) {
        if (code == kClear) {
            next = kFirstFree;
            width = 9;
            have_previous = false;
            continue;
        }
        if (code == kEndOfData) break;
        if (!have_previous) {
            // The first code after a clear has no previous string to extend, so it adds no entry
            // and must be a single byte.
            if (code > 255) {
                return step_failed(FilterError::corrupt(kLzw, "code " + std::to_string(code) +
                                                                  " before any table entry"),
                                   std::move(out));
            }
        } else if (code < next) {
            // A full table takes no more entries, but its codes stay usable until a clear.
            if (next < kTableSize) table.add(next++, previous, table.first[code]);
        } else if (code == next) {
            // This step defines the very code it reads: the string is the previous one plus that
            // string's own first byte. Codes end at 4095, so a full table never gets here.
            table.add(next++, previous, table.first[previous]);
        } else {
            return step_failed(
                FilterError::corrupt(kLzw, "code " + std::to_string(code) + " not in table (next " +
                                               std::to_string(next) + ")"),
                std::move(out));
        }
        const std::size_t length = table.length[code];
        if (!make_room(out, length, limit)) return limit_failure(limit);
        out.resize(out.size() + length);
        table.write(code, out.data() + out.size());
        previous = code;
        have_previous = true;
        width = width_for(next + (early_change ? 1 : 0));
    }
    return out;
}

}  // namespace ts::filters
