#include "filters/flate.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <new>

#include "filters/testing/bytes.hpp"

// Records the largest single allocation while a probe is active, to show that
// decoders stop at their cap instead of allocating what the data asks for.
namespace {
std::atomic<bool> g_probe_active{false};
std::atomic<std::size_t> g_largest_allocation{0};
}  // namespace

void* operator new(std::size_t size) {
    if (g_probe_active.load(std::memory_order_relaxed)) {
        std::size_t seen = g_largest_allocation.load(std::memory_order_relaxed);
        while (size > seen && !g_largest_allocation.compare_exchange_weak(seen, size)) {
        }
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// GCC cannot see that the replaced operator new above allocates with malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace ts::filters {
namespace {

using testing::sample_data;
using testing::to_bytes;
using testing::to_string;

class AllocationProbe {
  public:
    AllocationProbe() {
        g_largest_allocation = 0;
        g_probe_active = true;
    }
    ~AllocationProbe() { g_probe_active = false; }
    std::size_t largest() const { return g_largest_allocation; }
};

// Raw deflate (no zlib header or trailer) of `data`.
Bytes raw_deflate(const Bytes& data) {
    z_stream zs{};
    deflateInit2(&zs, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&zs, data.size()));
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

std::string corrupt_detail(const StepResult& result) {
    if (result || result.error().error.kind != FilterError::Kind::Corrupt) return "<not corrupt>";
    EXPECT_EQ(result.error().error.filter, "FlateDecode");
    return result.error().error.detail;
}

// Every level, twice over, so that states kept for small inputs are reused.
TEST(FlateEncode, RoundTripsThroughTheDecoder) {
    for (const int level : {1, 6, 9, 1, 6, 9})
        for (const std::size_t size : {0u, 1u, 100u, 300u, 70000u, 1u << 20}) {
            const Bytes data = sample_data(size, static_cast<std::uint32_t>(size));
            const Bytes encoded = flate_encode(data, level);
            ASSERT_GE(encoded.size(), 2u);
            // zlib format: deflate method and a window that holds the whole input
            // (512 bytes at least, 32K at most), so no match is lost.
            EXPECT_EQ(encoded[0] & 0x0F, 8);
            const std::size_t window = std::size_t{1} << ((encoded[0] >> 4) + 8);
            EXPECT_EQ(window, std::clamp<std::size_t>(std::bit_ceil(size + 262), 512, 32768))
                << size;
            EXPECT_EQ((encoded[0] * 256 + encoded[1]) % 31, 0);
            EXPECT_EQ(encoded[1] & 0x20, 0);  // no preset dictionary
            if (size >= 128) {                // FLEVEL names the level the data were compressed at
                EXPECT_EQ(encoded[1] >> 6, level == 1 ? 0 : level == 6 ? 2 : 3) << level;
            }
            auto decoded = flate_decode(encoded, data.size());
            ASSERT_TRUE(decoded) << decoded.error().error.message();
            EXPECT_EQ(*decoded, data);
        }
}

// Below 128 bytes the data goes into one stored block (BTYPE 00: header,
// one block of LEN/NLEN and the bytes, Adler-32); from 128 on it is compressed.
TEST(FlateEncode, StoresSmallInputsAndCompressesLargerOnes) {
    for (const std::size_t size : {0u, 1u, 127u, 128u, 300u}) {
        const Bytes data = sample_data(size);
        const Bytes encoded = flate_encode(data);
        ASSERT_GE(encoded.size(), 3u);
        const bool stored = (encoded[2] & 0x06) == 0;
        EXPECT_EQ(stored, size < 128) << size;
        if (stored) {
            EXPECT_EQ(encoded.size(), 2 + 5 + size + 4) << size;
        } else {
            EXPECT_LT(encoded.size(), size) << size;
        }
        auto decoded = flate_decode(encoded, size);
        ASSERT_TRUE(decoded) << size;
        EXPECT_EQ(*decoded, data);
    }
}

// zlib, an independent inflater, reads the raw streams back; empty data
// still makes a (short) stream, and a level outside 1 to 9 makes none.
TEST(DeflateRaw, ZlibInflatesWhatItWrites) {
    for (const std::size_t size : {0u, 3u, 1000u, 70000u}) {
        const Bytes data = sample_data(size, 7);
        const std::optional<Bytes> packed = deflate_raw(data);
        ASSERT_TRUE(packed) << size;
        EXPECT_FALSE(packed->empty());
        Bytes back(size + 1);
        z_stream zs{};
        ASSERT_EQ(inflateInit2(&zs, -MAX_WBITS), Z_OK);
        zs.next_in = const_cast<Bytef*>(packed->data());
        zs.avail_in = static_cast<uInt>(packed->size());
        zs.next_out = back.data();
        zs.avail_out = static_cast<uInt>(back.size());
        EXPECT_EQ(inflate(&zs, Z_FINISH), Z_STREAM_END) << size;
        back.resize(zs.total_out);
        inflateEnd(&zs);
        EXPECT_EQ(back, data) << size;
    }
    EXPECT_FALSE(deflate_raw(sample_data(10), 0));
    EXPECT_FALSE(deflate_raw(sample_data(10), 10));
}

TEST(Crc32, KnownValuesAndZlibsOwn) {
    EXPECT_EQ(crc32({}), 0u);
    EXPECT_EQ(crc32(to_bytes("abc")), 0x352441C2u);
    EXPECT_EQ(crc32(to_bytes("123456789")), 0xCBF43926u);
    const Bytes data = sample_data(100000, 3);
    EXPECT_EQ(crc32(data), ::crc32_z(0, data.data(), data.size()));
}

// What scan_flate hands on, joined, and whether the sink stopped it.
struct Scanned {
    Bytes bytes;
    std::size_t pieces = 0;
    bool stopped = false;
};

Scanned scan_all(const Bytes& input, std::size_t limit, std::size_t stop_after = SIZE_MAX) {
    Scanned scanned;
    scanned.stopped = scan_flate(input, limit, [&](ByteSpan piece) {
        scanned.bytes.insert(scanned.bytes.end(), piece.begin(), piece.end());
        return ++scanned.pieces < stop_after;
    });
    return scanned;
}

TEST(ScanFlate, HandsOnWhatFlateDecodeReads) {
    const Bytes data = sample_data(300000);
    const Bytes fallback = {0x08, 0x1D, 0x00, 0xE2, 0xFF, 'A',  'B',  'C',  'D', 'E',
                            'F',  'G',  'H',  'I',  'J',  'K',  'L',  'M',  'N', 'O',
                            'P',  'Q',  'R',  'S',  'T',  'U',  'V',  'W',  'X', 'Y',
                            'Z',  'a',  'b',  'c',  0x01, 0x00, 0x00, 0xFF, 0xFF};
    Bytes truncated = flate_encode(data);
    truncated.resize(truncated.size() / 2);
    for (const Bytes& input :
         {flate_encode(data), raw_deflate(data), fallback, truncated, Bytes{0x78, 0x9C, 0x06}}) {
        const Scanned scanned = scan_all(input, SIZE_MAX);
        EXPECT_FALSE(scanned.stopped);
        auto decoded = flate_decode(input, SIZE_MAX);
        EXPECT_EQ(scanned.bytes, decoded ? *decoded : decoded.error().partial);
    }
    EXPECT_GT(scan_all(flate_encode(data), SIZE_MAX).pieces, 1u);
}

// A bomb read through scan_flate costs one piece of memory, whether the sink
// stops it or the limit does.
TEST(ScanFlate, StopsABombWithoutHoldingIt) {
    Bytes zeros(64u << 20, 0);
    const Bytes bomb = flate_encode(zeros);
    zeros = {};

    AllocationProbe probe;
    const Scanned stopped = scan_all(bomb, SIZE_MAX, 1);
    const Scanned limited = scan_all(bomb, (1u << 20) + 7);
    const std::size_t largest = probe.largest();
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.pieces, 1u);
    EXPECT_FALSE(limited.stopped);
    EXPECT_LE(limited.bytes.size(), (1u << 20) + 7);
    EXPECT_GE(limited.bytes.size(), 1u << 20);
    EXPECT_LE(largest, std::max<std::size_t>(limited.bytes.capacity(), 64u << 10) + 1);
}

TEST(FlateDecode, IgnoresTheChecksumAndTrailingData) {
    const Bytes data = sample_data(5000);
    Bytes encoded = flate_encode(data);
    encoded.back() ^= 0xFF;  // wrong Adler-32
    encoded.insert(encoded.end(), {'j', 'u', 'n', 'k'});
    auto decoded = flate_decode(encoded, 1 << 20);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, data);
}

TEST(FlateDecode, AcceptsRawDeflateWithoutHeader) {
    const Bytes data = sample_data(5000);
    auto decoded = flate_decode(raw_deflate(data), 1 << 20);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, data);
}

TEST(FlateDecode, FallsBackToRawWhenTheHeaderOnlyLooksValid) {
    // A stored raw deflate block whose first two bytes (08 1D) pass the zlib
    // header test; read after those bytes it is invalid at once.
    const std::string payload = "ABCDEFGHIJKLMNOPQRSTUVWXYZabc";
    ASSERT_EQ(payload.size(), 0x1Du);
    Bytes input = {0x08, 0x1D, 0x00, 0xE2, 0xFF};
    input.insert(input.end(), payload.begin(), payload.end());
    input.insert(input.end(), {0x01, 0x00, 0x00, 0xFF, 0xFF});

    auto decoded = flate_decode(input, 1000);
    ASSERT_TRUE(decoded) << decoded.error().error.message();
    EXPECT_EQ(to_string(*decoded), payload);

    // A limit failure of the second attempt is kept over the first failure.
    auto limited = flate_decode(input, 10);
    ASSERT_FALSE(limited);
    EXPECT_EQ(limited.error().error, FilterError::limit_exceeded(10));
}

TEST(FlateDecode, KeepsTheFirstFailureWhenTheFallbackIsCorruptToo) {
    // After the header, 06 starts a block of the reserved type; as raw data,
    // 78 starts a stored block whose lengths are cut off.
    auto decoded = flate_decode(Bytes{0x78, 0x9C, 0x06}, 1000);
    EXPECT_EQ(corrupt_detail(decoded), "deflate decompression error");
}

TEST(FlateDecode, ReportsEachCorruption) {
    const Bytes data = sample_data(20000);
    Bytes truncated = flate_encode(data);
    truncated.resize(truncated.size() / 2);

    const struct {
        const char* what;
        Bytes input;
        std::string detail;
    } cases[] = {
        {"preset dictionary",
         {0x78, 0xBB, 0x00, 0x00, 0x00, 0x01, 0x03, 0x00},
         "zlib preset dictionary is not allowed in PDF"},
        {"empty", {}, "unexpected end of deflate data"},
        {"header only", {0x78, 0x9C}, "unexpected end of deflate data"},
        {"truncated", truncated, "unexpected end of deflate data"},
        {"reserved block type", {0x07, 0x00}, "deflate decompression error"},
    };
    for (const auto& c : cases) {
        auto decoded = flate_decode(c.input, 1 << 20);
        EXPECT_EQ(corrupt_detail(decoded), c.detail) << c.what;
    }
}

TEST(FlateDecode, PresetDictionaryInflatesNothing) {
    Bytes input = flate_encode(to_bytes("hello"));
    input[1] = 0xBB;  // 78 BB: valid check bits with the dictionary flag
    auto decoded = flate_decode(input, 1000);
    ASSERT_FALSE(decoded);
    EXPECT_TRUE(decoded.error().partial.empty());
}

TEST(FlateDecode, TruncatedDataKeepsWhatWasInflated) {
    const Bytes data = sample_data(20000);
    Bytes truncated = flate_encode(data);
    truncated.resize(truncated.size() / 2);
    auto decoded = flate_decode(truncated, 1 << 20);
    ASSERT_FALSE(decoded);
    const Bytes& partial = decoded.error().partial;
    ASSERT_GT(partial.size(), 0u);
    ASSERT_LT(partial.size(), data.size());
    EXPECT_TRUE(std::equal(partial.begin(), partial.end(), data.begin()));
}

TEST(FlateDecode, StopsABombAtTheCapWithoutAllocatingPastIt) {
    const Bytes zeros(8u << 20, 0);
    const Bytes bomb = flate_encode(zeros);
    ASSERT_LT(bomb.size(), 16u << 10);
    constexpr std::size_t kLimit = 64u << 10;

    AllocationProbe probe;
    auto decoded = flate_decode(bomb, kLimit);
    const std::size_t largest = probe.largest();
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().error, FilterError::limit_exceeded(kLimit));
    EXPECT_TRUE(decoded.error().partial.empty());
    EXPECT_LE(largest, kLimit + 1);
}

// Output that exactly fills the limit never makes the buffer grow past it,
// whether the data compresses to almost nothing or barely at all.
TEST(FlateDecode, OutputFillingTheLimitAllocatesNoMore) {
    constexpr std::size_t kLimit = (3u << 20) + 12345;
    for (const Bytes& data : {Bytes(kLimit, 0), sample_data(kLimit)}) {
        const Bytes encoded = flate_encode(data);
        AllocationProbe probe;
        auto decoded = flate_decode(encoded, kLimit);
        const std::size_t largest = probe.largest();
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, data);
        EXPECT_LE(largest, kLimit);
    }
}

TEST(FlateDecode, ExactLimitFitsWithASmallLimit) {
    for (const std::size_t limit : {0u, 1u, 4095u, 4096u, 4097u}) {
        const Bytes data = sample_data(limit);
        const Bytes encoded = flate_encode(data);
        EXPECT_TRUE(flate_decode(encoded, limit)) << limit;
        const Bytes more = sample_data(limit + 1);
        auto over = flate_decode(flate_encode(more), limit);
        ASSERT_FALSE(over) << limit;
        EXPECT_EQ(over.error().error, FilterError::limit_exceeded(limit));
    }
}

}  // namespace
}  // namespace ts::filters
