#pragma once
// A plain LZW encoder for tests and benchmarks: it writes the code widths a
// decoder expects for either EarlyChange setting and can let the table fill
// up without a clear code.
#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "filters/types.hpp"

namespace ts::filters::testing {

// Writes codes most significant bit first.
class BitWriter {
  public:
    void put(unsigned code, unsigned width) {
        buffer_ = (buffer_ << width) | code;
        bits_ += width;
        while (bits_ >= 8) {
            bits_ -= 8;
            bytes_.push_back(static_cast<std::uint8_t>(buffer_ >> bits_));
        }
    }
    Bytes finish() {
        if (bits_ > 0) bytes_.push_back(static_cast<std::uint8_t>(buffer_ << (8 - bits_)));
        bits_ = 0;
        return std::move(bytes_);
    }

  private:
    Bytes bytes_;
    std::uint64_t buffer_ = 0;
    unsigned bits_ = 0;
};

struct LzwOptions {
    bool early_change = true;
    bool clear_when_full = true;  // else the table stays full and codes stay at 12 bits
    bool end_of_data = true;
};

inline Bytes lzw_encode(ByteSpan input, LzwOptions options = {}) {
    constexpr unsigned kClear = 256;
    constexpr unsigned kEnd = 257;
    BitWriter writer;
    std::unordered_map<std::uint32_t, unsigned> table;
    unsigned next = 258;
    unsigned emitted = 0;  // codes since the last clear, which set the decoder's table size

    auto width = [&] {
        if (emitted == 0) return 9u;
        const unsigned decoder_next = std::min(4096u, 257 + emitted);
        const unsigned n = decoder_next + (options.early_change ? 1 : 0);
        return n < 512 ? 9u : n < 1024 ? 10u : n < 2048 ? 11u : 12u;
    };
    auto emit = [&](unsigned code) {
        writer.put(code, width());
        ++emitted;
    };
    auto clear = [&] {
        writer.put(kClear, width());
        table.clear();
        next = 258;
        emitted = 0;
    };

    clear();
    int current = -1;
    for (const std::uint8_t byte : input) {
        if (current < 0) {
            current = byte;
            continue;
        }
        const std::uint32_t key = static_cast<std::uint32_t>(current) << 8 | byte;
        if (auto found = table.find(key); found != table.end()) {
            current = static_cast<int>(found->second);
            continue;
        }
        emit(static_cast<unsigned>(current));
        if (next < 4096) {
            table.emplace(key, next++);
            if (next == 4096 && options.clear_when_full) clear();
        }
        current = byte;
    }
    if (current >= 0) emit(static_cast<unsigned>(current));
    if (options.end_of_data) writer.put(kEnd, width());
    return writer.finish();
}

}  // namespace ts::filters::testing
