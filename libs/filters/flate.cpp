#include "filters/flate.hpp"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "filters/bounded_output.hpp"

namespace ts::filters {

namespace {

constexpr std::string_view kFlate = "FlateDecode";
constexpr std::size_t kMaxChunk = std::numeric_limits<uInt>::max();
constexpr std::size_t kScratch = 64 << 10;

// Owns a deflate state; each stream() starts a new stream on it, which
// compresses exactly as a state made afresh.
class Deflater {
  public:
    Deflater(int window_bits, int mem_level, int level = kDefaultFlateLevel) {
        deflateInit2(&stream_, level, Z_DEFLATED, window_bits, mem_level, Z_DEFAULT_STRATEGY);
    }
    ~Deflater() { deflateEnd(&stream_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    z_stream& stream() {
        deflateReset(&stream_);
        return stream_;
    }

  private:
    z_stream stream_{};
};

// Setting up a deflate state allocates some 200 KB, far more work than
// compressing a stream of a few hundred bytes (an appearance stream, a
// layer): the states for small streams are kept, one per thread, level,
// memory level and window size.
constexpr int kLevels = 9;
constexpr int kReusedMemLevels = 4;
constexpr int kSmallestWindowBits = 9;
constexpr int kReusedWindowSizes = 4;

Deflater& reused_deflater(int window_bits, int mem_level, int level) {
    thread_local std::array<std::unique_ptr<Deflater>,
                            kLevels * kReusedMemLevels * kReusedWindowSizes>
        states;
    const auto slot = static_cast<std::size_t>(((level - 1) * kReusedMemLevels + (mem_level - 1)) *
                                                   kReusedWindowSizes +
                                               (window_bits - kSmallestWindowBits));
    std::unique_ptr<Deflater>& state = states[slot];
    if (!state) state = std::make_unique<Deflater>(window_bits, mem_level, level);
    return *state;
}

// Below this size deflate saves a few bytes at most, and often none (its
// block header outweighs the matches it finds), yet building its codes costs
// some microseconds per stream, more than the rest of writing a small
// appearance or content stream. Such inputs are written as one stored
// deflate block, which every FlateDecode reader reads alike.
constexpr std::size_t kStoredBelow = 128;

// A zlib stream of one stored block, framed as zlib frames it at level 0.
Bytes stored_zlib_stream(ByteSpan input) {
    unsigned header = (Z_DEFLATED + ((kSmallestWindowBits - 8) << 4)) << 8;
    header += 31 - header % 31;
    const auto length = static_cast<std::uint16_t>(input.size());
    const auto inverse = static_cast<std::uint16_t>(~length);
    const auto adler = static_cast<std::uint32_t>(
        adler32(adler32(0, nullptr, 0), input.data(), static_cast<uInt>(input.size())));
    Bytes out;
    out.reserve(input.size() + 11);
    out.insert(out.end(),
               {static_cast<std::uint8_t>(header >> 8), static_cast<std::uint8_t>(header),
                0x01,  // the final block, stored
                static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
                static_cast<std::uint8_t>(inverse), static_cast<std::uint8_t>(inverse >> 8)});
    out.insert(out.end(), input.begin(), input.end());
    for (const int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(adler >> shift));
    return out;
}

// Owns a z_stream for the duration of one inflation.
class Inflater {
  public:
    Inflater() { ok_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK; }
    ~Inflater() {
        if (ok_) inflateEnd(&stream_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool ok() const { return ok_; }
    z_stream& stream() { return stream_; }

  private:
    z_stream stream_{};
    bool ok_ = false;
};

std::unexpected<StepFailure> flate_corrupt(std::string detail, Bytes partial) {
    return step_failed(FilterError::corrupt(kFlate, std::move(detail)), std::move(partial));
}

bool has_zlib_header(ByteSpan input) {
    if (input.size() < 2) return false;
    const unsigned cmf = input[0];
    const unsigned flg = input[1];
    return (cmf & 0x8F) == 0x08 && (cmf * 256 + flg) % 31 == 0;
}

// How an inflation ended.
enum class InflateEnd { Finished, Stopped, LimitExceeded, NeedsDictionary, Corrupt, Truncated };

// Inflates raw deflate data, handing what it produces to `sink` piece by
// piece; `sink` returns false to stop. No more than `limit` bytes are handed.
//
// zlib writes into a small scratch block that stays in cache; only the bytes
// it produced are handed on, so an output buffer is never zero-filled ahead
// of being overwritten, and grows only as far as what was written.
template <class Sink>
InflateEnd inflate_pieces(ByteSpan input, std::size_t limit, Sink&& sink) {
    Inflater inflater;
    if (!inflater.ok()) return InflateEnd::Corrupt;
    z_stream& zs = inflater.stream();
    const std::size_t scratch_size =
        std::min(kScratch, limit == std::numeric_limits<std::size_t>::max() ? limit : limit + 1);
    const std::unique_ptr<std::uint8_t[]> scratch(new std::uint8_t[scratch_size]);
    std::size_t in_pos = 0;
    std::size_t total = 0;

    for (;;) {
        const std::size_t in_chunk = std::min(input.size() - in_pos, kMaxChunk);
        // One byte past the limit is room enough to notice the limit was passed.
        const std::size_t room = limit - total;
        const std::size_t out_chunk = room < scratch_size ? room + 1 : scratch_size;
        // zlib never writes through next_in; the cast only satisfies its API.
        zs.next_in = const_cast<Bytef*>(input.data() + in_pos);
        zs.avail_in = static_cast<uInt>(in_chunk);
        zs.next_out = scratch.get();
        zs.avail_out = static_cast<uInt>(out_chunk);

        const int ret = inflate(&zs, Z_NO_FLUSH);
        const std::size_t consumed = in_chunk - zs.avail_in;
        const std::size_t produced = out_chunk - zs.avail_out;
        in_pos += consumed;
        if (produced > room) return InflateEnd::LimitExceeded;
        total += produced;
        if (produced > 0 && !sink(ByteSpan(scratch.get(), produced))) return InflateEnd::Stopped;

        if (ret == Z_STREAM_END) return InflateEnd::Finished;
        if (ret == Z_NEED_DICT) return InflateEnd::NeedsDictionary;
        if (ret == Z_DATA_ERROR || ret == Z_STREAM_ERROR || ret == Z_MEM_ERROR) {
            return InflateEnd::Corrupt;
        }
        if (produced == out_chunk) continue;  // the scratch filled: more may be pending
        if (in_pos < input.size() && (consumed > 0 || produced > 0)) continue;
        // All input consumed, or no progress, without the end of the stream.
        return InflateEnd::Truncated;
    }
}

}  // namespace

StepResult inflate_raw(ByteSpan input, std::size_t limit) {
    Bytes out = bounded_buffer(std::max<std::size_t>(4096, saturating_mul(input.size(), 2)), limit);
    const InflateEnd end = inflate_pieces(input, limit, [&](ByteSpan piece) {
        make_room(out, piece.size(), limit);  // never fails: pieces stay within the limit
        out.insert(out.end(), piece.begin(), piece.end());
        return true;
    });
    switch (end) {
        case InflateEnd::Finished:
        case InflateEnd::Stopped:
            return out;
        case InflateEnd::LimitExceeded:
            return limit_failure(limit);
        case InflateEnd::NeedsDictionary:
            return flate_corrupt("deflate decompression error: requires a dictionary",
                                 std::move(out));
        case InflateEnd::Corrupt:
            return flate_corrupt("deflate decompression error", std::move(out));
        case InflateEnd::Truncated:
            break;
    }
    return flate_corrupt("unexpected end of deflate data", std::move(out));
}

StepResult flate_decode(ByteSpan input, std::size_t limit) {
    if (!has_zlib_header(input)) return inflate_raw(input, limit);
    if (input[1] & 0x20) return flate_corrupt("zlib preset dictionary is not allowed in PDF", {});

    auto first = inflate_raw(input.subspan(2), limit);
    if (first || first.error().error.kind != FilterError::Kind::Corrupt ||
        !first.error().partial.empty()) {
        return first;
    }
    // A header that only looks valid: try the whole input as raw deflate.
    auto second = inflate_raw(input, limit);
    if (second || second.error().error.kind != FilterError::Kind::Corrupt) return second;
    return first;
}

bool scan_flate(ByteSpan input, std::size_t limit, const std::function<bool(ByteSpan)>& sink) {
    std::size_t handed = 0;
    const auto counted = [&](ByteSpan piece) {
        handed += piece.size();
        return sink(piece);
    };
    if (!has_zlib_header(input))
        return inflate_pieces(input, limit, counted) == InflateEnd::Stopped;
    if (input[1] & 0x20) return false;
    const InflateEnd first = inflate_pieces(input.subspan(2), limit, counted);
    // As for flate_decode: a header that only looked valid, and gave nothing.
    const bool failed = first == InflateEnd::Corrupt || first == InflateEnd::Truncated ||
                        first == InflateEnd::NeedsDictionary;
    if (failed && handed == 0) return inflate_pieces(input, limit, counted) == InflateEnd::Stopped;
    return first == InflateEnd::Stopped;
}

namespace {

// From this size on libdeflate compresses: it is about twice as fast as
// zlib at the same level and its output is smaller. Below it, zlib with
// tables sized to the input is faster, as libdeflate sets up full-size
// tables for every stream.
constexpr std::size_t kWholeBufferFrom = 1024;

struct CompressorFree {
    void operator()(libdeflate_compressor* compressor) const {
        libdeflate_free_compressor(compressor);
    }
};

// A compressor holds some hundreds of kilobytes, so one is kept per thread
// and level.
libdeflate_compressor* reused_compressor(int level) {
    thread_local std::array<std::unique_ptr<libdeflate_compressor, CompressorFree>, kLevels>
        compressors;
    auto& compressor = compressors[static_cast<std::size_t>(level - 1)];
    if (!compressor) compressor.reset(libdeflate_alloc_compressor(level));
    return compressor.get();
}

// Compresses into a buffer of the compressor's bound, which is about the
// input's size, and keeps only what was written. The buffer is never cleared,
// so only the pages the output reaches are touched: a large input does not
// cost its size again while it is compressed, nor does the stream kept in a
// document hold that much memory for a few bytes of output.
template <class Compress>
std::optional<Bytes> compressed_within(std::size_t bound, Compress compress) {
    const auto out = std::make_unique_for_overwrite<std::uint8_t[]>(bound);
    const std::size_t written = compress(out.get(), bound);
    if (written == 0) return std::nullopt;
    return Bytes(out.get(), out.get() + written);
}

std::optional<Bytes> whole_buffer_zlib_stream(ByteSpan input, int level) {
    libdeflate_compressor* compressor = reused_compressor(level);
    if (!compressor) return std::nullopt;
    return compressed_within(libdeflate_zlib_compress_bound(compressor, input.size()),
                             [&](std::uint8_t* out, std::size_t room) {
                                 return libdeflate_zlib_compress(compressor, input.data(),
                                                                 input.size(), out, room);
                             });
}

}  // namespace

std::optional<Bytes> deflate_raw(ByteSpan input, int level) {
    if (level < 1 || level > kLevels) return std::nullopt;
    libdeflate_compressor* compressor = reused_compressor(level);
    if (!compressor) return std::nullopt;
    return compressed_within(libdeflate_deflate_compress_bound(compressor, input.size()),
                             [&](std::uint8_t* out, std::size_t room) {
                                 return libdeflate_deflate_compress(compressor, input.data(),
                                                                    input.size(), out, room);
                             });
}

std::uint32_t crc32(ByteSpan data) { return libdeflate_crc32(0, data.data(), data.size()); }

Bytes flate_encode(ByteSpan input, int level) {
    if (input.size() < kStoredBelow) return stored_zlib_stream(input);
    if (input.size() >= kWholeBufferFrom && level >= 1 && level <= kLevels) {
        if (auto out = whole_buffer_zlib_stream(input, level)) return std::move(*out);
    }
    // A hash table no larger than the input needs: zlib clears it at the
    // start of every stream, and at its full size (memory level 8) that
    // clearing costs more than compressing a stream of a few hundred bytes.
    int mem_level = 1;
    while (mem_level < 8 && (std::size_t{1} << (mem_level + 7)) < input.size()) ++mem_level;
    // Likewise a window no larger than the input needs (zlib keeps 262 bytes
    // of lookahead out of it): every match a full window finds is still found.
    int window_bits = kSmallestWindowBits;
    while (window_bits < 15 && (std::size_t{1} << window_bits) - 262 < input.size()) ++window_bits;
    const bool reused = level >= 1 && level <= kLevels && mem_level <= kReusedMemLevels &&
                        window_bits < kSmallestWindowBits + kReusedWindowSizes;
    std::optional<Deflater> own;
    Deflater& deflater = reused ? reused_deflater(window_bits, mem_level, level)
                                : own.emplace(window_bits, mem_level, level);
    z_stream& zs = deflater.stream();
    Bytes out(deflateBound(&zs, static_cast<uLong>(std::min(input.size(), kMaxChunk))));
    std::size_t in_pos = 0;
    std::size_t out_len = 0;
    for (;;) {
        const std::size_t in_chunk = std::min(input.size() - in_pos, kMaxChunk);
        const bool last = in_pos + in_chunk == input.size();
        if (out_len == out.size()) out.resize(out.size() * 2);
        const std::size_t out_chunk = std::min(out.size() - out_len, kMaxChunk);
        zs.next_in = const_cast<Bytef*>(input.data() + in_pos);
        zs.avail_in = static_cast<uInt>(in_chunk);
        zs.next_out = out.data() + out_len;
        zs.avail_out = static_cast<uInt>(out_chunk);
        const int ret = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
        in_pos += in_chunk - zs.avail_in;
        out_len += out_chunk - zs.avail_out;
        if (ret == Z_STREAM_END) break;
    }
    out.resize(out_len);
    out.shrink_to_fit();
    return out;
}

}  // namespace ts::filters
