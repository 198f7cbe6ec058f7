#pragma once
// What validating one open document keeps between validations: the last
// search for document timestamps, the digests of byte ranges (and the
// hashing states of the file prefixes they start with), the signed
// versions loaded from file prefixes (with what the classification of
// changes read of them) and the verdicts on changes since signing, each
// keyed by what it was computed from.
//
// Entries are found by the lengths they cover and used only once the bytes
// they were computed from are shown to be the bytes asked about: the same
// shared buffer (never written once shared), or equal byte for byte. A file
// changed anywhere never gets an old answer, and a file with an update
// appended keeps the entries of the prefix it shares.
//
// Threads: one cache is shared by the threads that validate its document.
// Each member has its own mutex, none is taken while another is held, and
// the maps are locked only to look up and to insert; loading and hashing run
// unlocked, so two threads may compute one value and the later insert wins.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "cos/document.hpp"
#include "sign/change_verdict.hpp"
#include "sign/digest.hpp"
#include "sign/signed_version_facts.hpp"

namespace ts::sign {

// The maps are emptied when an insert finds more than this many entries.
inline constexpr std::size_t kMaxRangeDigests = 64;
inline constexpr std::size_t kMaxSignedVersions = 8;
inline constexpr std::size_t kMaxChangeVerdicts = 64;
inline constexpr std::size_t kMaxPrefixProofs = 8;
inline constexpr std::size_t kMaxPrefixStates = 16;

struct TimestampScan {
    std::vector<std::uint32_t> changed_numbers;  // ascending
    std::vector<cos::Reference> timestamp_refs;  // ascending by number
    // Compared by owner only; keeps the bytes neither alive nor readable.
    std::weak_ptr<const cos::Bytes> file_identity;
};

struct RangeDigestKey {
    std::uint64_t b = 0;
    std::uint64_t c = 0;
    std::uint64_t e = 0;
    DigestAlgorithm algorithm = DigestAlgorithm::None;
    friend bool operator==(const RangeDigestKey&, const RangeDigestKey&) = default;
};

struct RangeDigest {
    ByteBuffer digest;
    // The shared buffer the digest was computed from, not kept alive: once
    // it is gone the entry is no longer used. Bytes of no shared buffer are
    // copied (their first e bytes) into `copy`, which `source` then names.
    std::weak_ptr<const cos::Bytes> source;
    cos::SharedBytes copy;
};

// The hashing state after the first `length` bytes of a shared buffer (not
// kept alive, as for a range digest): every signed range starts at the
// file's first byte, so a digest goes on from the longest prefix hashed
// before, by this check or by one stopped part way.
struct PrefixState {
    DigestAlgorithm algorithm = DigestAlgorithm::None;
    std::uint64_t length = 0;
    std::shared_ptr<const DigestStream> state;
    std::weak_ptr<const cos::Bytes> source;
};

// A change verdict depends on the whole current document, so verdicts are
// kept for one document only, without changes in memory and checked over
// its own bytes, and found again only by that document (or a copy of it)
// as it was: the same load, bytes, index, security and trailer.
struct ChangeVerdictKey {
    std::uint64_t signed_length = 0;
    bool certifying = false;
    std::uint8_t level = 0;
    friend bool operator==(const ChangeVerdictKey&, const ChangeVerdictKey&) = default;
};

struct CacheKeyHash {
    std::size_t operator()(const RangeDigestKey& key) const;
    std::size_t operator()(const ChangeVerdictKey& key) const;
};

struct DocumentVerdicts {
    std::weak_ptr<const cos::DocumentIdentity> identity;
    std::weak_ptr<const cos::Bytes> file_bytes;
    std::size_t file_length = 0;
    std::weak_ptr<const cos::XrefIndex> index;
    std::weak_ptr<const crypt::SecurityHandler> security;
    std::uint64_t decode_limit = 0;
    cos::Dictionary trailer;
    std::unordered_map<ChangeVerdictKey, ChangeVerdict, CacheKeyHash> verdicts;
};

// Two buffers shown equal over their first `length` bytes.
struct PrefixProof {
    std::weak_ptr<const cos::Bytes> a;
    std::weak_ptr<const cos::Bytes> b;
    std::size_t length = 0;
};

// A signed version and, once a classification has read them, its facts:
// they depend on its bytes and security only, as the document does.
struct SignedVersion {
    cos::Document document;
    std::shared_ptr<const SignedVersionFacts> facts;
};

struct SignatureValidationCache {
    std::mutex timestamp_scan_lock;
    std::optional<TimestampScan> timestamp_scan;
    std::mutex range_digests_lock;
    std::unordered_map<RangeDigestKey, RangeDigest, CacheKeyHash> range_digests;
    std::mutex prefix_states_lock;
    std::vector<PrefixState> prefix_states;
    std::mutex signed_versions_lock;
    std::unordered_map<std::uint64_t, SignedVersion> signed_versions;
    std::mutex change_verdicts_lock;
    std::optional<DocumentVerdicts> change_verdicts;
    // The last comparisons of one shared buffer with another, so that
    // entries of a file are matched to a later file sharing its prefix (a
    // file with an update appended) with one pass over the bytes.
    std::mutex prefix_proofs_lock;
    std::vector<PrefixProof> prefix_proofs;

    // How often the work behind each map was done (not answered from it).
    std::atomic<std::uint64_t> signed_version_loads = 0;
    std::atomic<std::uint64_t> range_digest_computations = 0;
    std::atomic<std::uint64_t> bytes_hashed = 0;  // by range digests
    std::atomic<std::uint64_t> change_classifications = 0;
    std::atomic<std::uint64_t> signed_version_fact_reads = 0;
    // Objects the timestamp search loaded, in full searches and rescans.
    std::atomic<std::uint64_t> timestamp_search_loads = 0;
};

// `file_owner`, where given, is the shared buffer `file` views from its
// start: entries are then matched by buffer, else byte for byte.
//
// The first `signed_length` bytes loaded as a document with the current
// document's security; none when they cannot be loaded (nothing is kept
// then). Callers have checked that the length lies within the file.
std::optional<cos::Document> cached_signed_version(SignatureValidationCache& cache,
                                                   const cos::Document& current, ByteView file,
                                                   std::uint64_t signed_length,
                                                   const cos::SharedBytes& file_owner = nullptr);
// The facts of the version cached_signed_version gave for `signed_length`,
// read once for as long as the cache keeps that version (a version it does
// not keep is read each time).
std::shared_ptr<const SignedVersionFacts> cached_signed_version_facts(
    SignatureValidationCache& cache, const cos::Document& signed_version,
    std::uint64_t signed_length);
// The digest of file[0, b) and file[c, e); callers have checked
// 0 <= b <= c <= e <= the file's length. None when the calling thread's
// check is stopped first (base::cancel_requested); what it hashed of the
// shared buffer's first b bytes stays for the next digest.
std::optional<ByteBuffer> cached_range_digest(SignatureValidationCache& cache,
                                              DigestAlgorithm algorithm, ByteView file,
                                              std::uint64_t b, std::uint64_t c, std::uint64_t e,
                                              const cos::SharedBytes& file_owner = nullptr);
// The verdict `classify` gives on the changes to `current` after its first
// `signed_length` bytes, remembered while `file` is the current document's
// own bytes and the document has no changes in memory.
ChangeVerdict cached_change_verdict(SignatureValidationCache& cache, const cos::Document& current,
                                    ByteView file, const ChangeVerdictKey& key,
                                    const std::function<ChangeVerdict()>& classify);
// Runs `search` with the last scan taken out of the cache under its lock,
// held for the whole search; the scan it leaves is stored back only when it
// returns normally, so a search that throws leaves the member empty.
void with_timestamp_scan(SignatureValidationCache& cache,
                         const std::function<void(std::optional<TimestampScan>&)>& search);

}  // namespace ts::sign
