#include "sign/validation_cache.hpp"

#include <algorithm>
#include <cstring>

#include "cos/snapshot.hpp"

namespace ts::sign {

namespace {

constexpr std::size_t kSliceLength = 1024;
constexpr std::size_t kSlices = 64;

std::size_t fingerprint_hash(const Fingerprint& fingerprint) {
    std::size_t value = 0;
    std::memcpy(&value, fingerprint.data(), sizeof value);
    return value;
}

}  // namespace

std::size_t CacheKeyHash::operator()(const RangeDigestKey& key) const {
    std::size_t h = fingerprint_hash(key.fingerprint);
    for (std::uint64_t part : {key.b, key.c, key.e, std::uint64_t(key.algorithm)}) {
        h = h * 1099511628211ULL ^ std::hash<std::uint64_t>{}(part);
    }
    return h;
}

std::size_t CacheKeyHash::operator()(const SignedVersionKey& key) const {
    return fingerprint_hash(key.fingerprint) ^ std::hash<std::uint64_t>{}(key.length);
}

Fingerprint prefix_fingerprint(ByteView bytes) {
    const std::size_t n = bytes.size();
    const std::size_t step = n >= kSliceLength ? n - kSliceLength : 0;
    std::array<ByteView, kSlices + 1> slices;
    for (std::size_t k = 0; k < kSlices; ++k) {
        const std::size_t start = k * step / (kSlices - 1);
        slices[k] = bytes.subspan(start, std::min(start + kSliceLength, n) - start);
    }
    std::array<std::uint8_t, 8> length;
    for (std::size_t i = 0; i < 8; ++i) {
        length[i] = static_cast<std::uint8_t>(std::uint64_t{n} >> (56 - 8 * i));
    }
    slices[kSlices] = length;
    const ByteBuffer digest = compute_digest(DigestAlgorithm::Sha256, slices);
    Fingerprint fingerprint;
    std::ranges::copy(digest, fingerprint.begin());
    return fingerprint;
}

std::optional<cos::Document> cached_signed_version(SignatureValidationCache& cache,
                                                   const cos::Document& current, ByteView file,
                                                   std::uint64_t signed_length) {
    const ByteView prefix = file.first(static_cast<std::size_t>(signed_length));
    const SignedVersionKey key{signed_length, prefix_fingerprint(prefix)};
    {
        std::lock_guard lock(cache.signed_versions_lock);
        if (const auto found = cache.signed_versions.find(key);
            found != cache.signed_versions.end()) {
            return cos::copy_document(found->second);
        }
    }
    cache.signed_version_loads.fetch_add(1, std::memory_order_relaxed);
    // The document's own bytes are read in place; others are copied first.
    const cos::FileSpan own = cos::document_file(current);
    cos::PdfResult<cos::Document> loaded =
        file.data() == own.data() && file.size() == own.size()
            ? cos::reopen_file_prefix(current, prefix.size())
            : cos::reopen_with_bytes(
                  current, std::make_shared<const cos::Bytes>(prefix.begin(), prefix.end()));
    // What was signed is read as written: a version that only a repair can
    // read is not the version a signer saw.
    if (!loaded || loaded->repaired_on_load) return std::nullopt;
    cos::Document stored = cos::copy_document(*loaded);
    std::lock_guard lock(cache.signed_versions_lock);
    if (cache.signed_versions.size() > kMaxSignedVersions) cache.signed_versions.clear();
    cache.signed_versions.insert_or_assign(key, std::move(stored));
    return std::move(*loaded);
}

ByteBuffer cached_range_digest(SignatureValidationCache& cache, DigestAlgorithm algorithm,
                               ByteView file, std::uint64_t b, std::uint64_t c, std::uint64_t e) {
    const RangeDigestKey key{b, c, e, algorithm,
                             prefix_fingerprint(file.first(static_cast<std::size_t>(e)))};
    {
        std::lock_guard lock(cache.range_digests_lock);
        if (const auto found = cache.range_digests.find(key); found != cache.range_digests.end()) {
            return found->second;
        }
    }
    cache.range_digest_computations.fetch_add(1, std::memory_order_relaxed);
    const ByteBuffer digest = compute_digest(
        algorithm, {file.first(static_cast<std::size_t>(b)),
                    file.subspan(static_cast<std::size_t>(c), static_cast<std::size_t>(e - c))});
    ByteBuffer stored = digest;
    std::lock_guard lock(cache.range_digests_lock);
    if (cache.range_digests.size() > kMaxRangeDigests) cache.range_digests.clear();
    cache.range_digests.insert_or_assign(key, std::move(stored));
    return digest;
}

void with_timestamp_scan(SignatureValidationCache& cache,
                         const std::function<void(std::optional<TimestampScan>&)>& search) {
    std::lock_guard lock(cache.timestamp_scan_lock);
    std::optional<TimestampScan> scan = std::exchange(cache.timestamp_scan, std::nullopt);
    search(scan);
    cache.timestamp_scan = std::move(scan);
}

}  // namespace ts::sign
