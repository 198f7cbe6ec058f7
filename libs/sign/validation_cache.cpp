/*
 * Answers repeated questions about a signed file (its range digests, signed versions, their facts
 * and change verdicts) from a shared SignatureValidationCache and computes what it cannot answer.
 * The lookups for versions and digests copy an entry out under its mutex, then let same_prefix
 * decide, unlocked, whether the entry's bytes match the file asked about. On a miss the work also
 * runs unlocked and the result is inserted under the mutex again. Digests can resume from a kept
 * hashing state of a shorter prefix. Change verdicts are matched by the identity of the document's
 * parts instead of by bytes.
 */
#include "sign/validation_cache.hpp"

#include <algorithm>
#include <cstring>

#include "base/cancel_scope.hpp"
#include "cos/snapshot.hpp"
#include "sign/change_helpers.hpp"

namespace ts::sign {

namespace {

// Two pointers are the same when neither orders before the other, which compares control blocks.
// This still works after the object is gone, and a held weak_ptr keeps its control block from
// being reused, so a new buffer at an old address does not match. Two empty pointers count as the
// same.
template <class T>
bool same_owner(const std::weak_ptr<T>& a, const std::weak_ptr<T>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// How many leading bytes two views share, compared a block at a time.
std::size_t common_prefix_length(ByteView a, ByteView b) {
    constexpr std::size_t kBlock = 1 << 16;
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t at = 0;
    // Equal blocks cost one memcmp each, and only the first differing block is searched byte by
    // byte. With a first difference at 70000, block one passes, at becomes 65536, and the mismatch
    // at 4464 in block two gives 70000.
    while (at < n) {
        const ByteView x = a.subspan(at, std::min(kBlock, n - at));
        const ByteView y = b.subspan(at, x.size());
        if (std::memcmp(x.data(), y.data(), x.size()) != 0) {
            return at + static_cast<std::size_t>(std::ranges::mismatch(x, y).in1 - x.begin());
        }
        at += x.size();
    }
    return n;
}

// Whether the first `length` bytes of `source` are those of `file`. The
// same memory in a buffer the entry keeps alive is the same bytes, as a
// shared buffer is never written; two shared buffers are compared once and
// the finding kept.
bool same_prefix(SignatureValidationCache& cache, const cos::SharedBytes& source, ByteView file,
                 const cos::SharedBytes& file_owner, std::size_t length) {
    // Must come first, as the memcmp below reads length bytes from both sides.
    if (source->size() < length || file.size() < length) return false;
    if (source->data() == file.data()) return true;
    // Without a shared buffer there is no owner to name in a proof, so just the bytes needed are
    // compared and nothing is remembered.
    if (!file_owner || file_owner->data() != file.data()) {
        return std::memcmp(source->data(), file.data(), length) == 0;
    }
    const std::weak_ptr<const cos::Bytes> a = source;
    const std::weak_ptr<const cos::Bytes> b = file_owner;
    {
        std::lock_guard lock(cache.prefix_proofs_lock);
        for (const PrefixProof& proof : cache.prefix_proofs) {
            // A proof answers both ways, since it holds the exact shared length: one of 1000 bytes
            // gives true for 800 and false for 1200. The pair is matched in this order only, so
            // the same buffers the other way round are compared anew.
            if (same_owner(proof.a, a) && same_owner(proof.b, b)) return proof.length >= length;
        }
    }
    // Compares the whole buffers and not just length bytes, so that this one pass settles later
    // questions about any other length. The lock is not held meanwhile; two threads may add the
    // same proof twice, which changes no answer.
    const std::size_t shared = common_prefix_length(*source, ByteView(*file_owner));
    std::lock_guard lock(cache.prefix_proofs_lock);
    if (cache.prefix_proofs.size() >= kMaxPrefixProofs) cache.prefix_proofs.clear();
    cache.prefix_proofs.push_back({a, b, shared});
    return shared >= length;
}

// Builds an entry before the caller takes the digests lock, so copying a long prefix does not hold
// up other threads. The copy is named twice in the result: weakly as the source that lookups lock,
// and strongly to keep it alive.
RangeDigest digest_entry(ByteBuffer digest, ByteView prefix, ByteView file,
                         const cos::SharedBytes& file_owner) {
    if (file_owner && file_owner->data() == file.data()) return {std::move(digest), file_owner, {}};
    auto copy = std::make_shared<const cos::Bytes>(prefix.begin(), prefix.end());
    return {std::move(digest), copy, copy};
}

// How much is hashed between two looks at the stop flag: a stopped check
// ends within a millisecond or so.
constexpr std::size_t kHashPiece = std::size_t{1} << 20;

// Feeds bytes [from, to) of `file` in pieces; false when stopped before the
// last, with `from` at the end of what was fed.
bool feed(DigestStream& stream, SignatureValidationCache& cache, ByteView file, std::uint64_t& from,
          std::uint64_t to) {
    // The stop flag is read only between pieces, so a range fed to its end reports true even if a
    // stop came during the last piece. A range of 2.5 MiB goes in as 1, 1 and 0.5 MiB with two
    // looks at the flag; an empty range returns true at once.
    while (from < to) {
        const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(kHashPiece, to - from));
        stream.update(file.subspan(static_cast<std::size_t>(from), piece));
        cache.bytes_hashed.fetch_add(piece, std::memory_order_relaxed);
        from += piece;
        if (from < to && base::cancel_requested()) return false;
    }
    return true;
}

// The longest kept state of at most `length` bytes hashed from bytes
// shown to be those of `file`.
std::optional<PrefixState> longest_prefix_state(SignatureValidationCache& cache,
                                                DigestAlgorithm algorithm, ByteView file,
                                                const cos::SharedBytes& file_owner,
                                                std::uint64_t length) {
    // Candidates are copied out so that the byte comparisons, and the proofs lock they may take,
    // happen after this lock is released. A copy is cheap, as the hashing state itself is shared.
    std::vector<PrefixState> candidates;
    {
        std::lock_guard lock(cache.prefix_states_lock);
        for (const PrefixState& kept : cache.prefix_states) {
            if (kept.algorithm == algorithm && kept.length <= length) candidates.push_back(kept);
        }
    }
    // Longest first, so the first candidate whose bytes match is the one that saves the most
    // hashing.
    std::ranges::sort(candidates, std::ranges::greater{}, &PrefixState::length);
    for (PrefixState& candidate : candidates) {
        // A null source means the buffer is gone and its bytes can no longer be compared, so the
        // state is passed over.
        const cos::SharedBytes source = candidate.source.lock();
        if (source && same_prefix(cache, source, file, file_owner,
                                  static_cast<std::size_t>(candidate.length))) {
            return std::move(candidate);
        }
    }
    return std::nullopt;
}

void keep_prefix_state(SignatureValidationCache& cache, DigestAlgorithm algorithm,
                       std::uint64_t length, const DigestStream& stream,
                       const cos::SharedBytes& source) {
    // The stream is copied because the caller goes on feeding the original; the kept state has to
    // stay at exactly length bytes.
    PrefixState kept{algorithm, length, std::make_shared<const DigestStream>(stream), source};
    std::lock_guard lock(cache.prefix_states_lock);
    if (cache.prefix_states.size() >= kMaxPrefixStates) cache.prefix_states.clear();
    cache.prefix_states.push_back(std::move(kept));
}

// Both the start and the size must match: a view of only part of the document's file, or an equal
// copy elsewhere in memory, does not count as its own bytes.
bool own_unchanged_bytes(const cos::Document& document, ByteView file) {
    const cos::FileSpan own = cos::document_file(document);
    return document.changed_objects.empty() && !document.security_changed &&
           file.data() == own.data() && file.size() == own.size();
}

// The shared parts are compared by owner, so a part that was replaced by an equal one still counts
// as a change. The length is checked as well as the buffer, because a document may cover only a
// prefix of it. The trailer is held by value and is compared entry by entry.
bool same_state(const DocumentVerdicts& remembered, const cos::Document& document) {
    return same_owner(remembered.identity, std::weak_ptr(document.identity)) &&
           same_owner(remembered.file_bytes, std::weak_ptr(document.file_bytes)) &&
           remembered.file_length == document.file_length &&
           same_owner(remembered.index, std::weak_ptr(document.xref_index)) &&
           same_owner(remembered.security, std::weak_ptr(document.security)) &&
           remembered.decode_limit == document.decode_limit &&
           entries_equal(remembered.trailer.entries, document.trailer.entries);
}

}  // namespace

std::size_t CacheKeyHash::operator()(const RangeDigestKey& key) const {
    std::size_t h = 0;
    // Multiplying before each part is mixed in makes the order count, so b = 1, c = 2 and b = 2, c
    // = 1 normally hash apart. A field added to the key's equality may be left out here at the
    // cost of collisions, but a field ignored by equality must not be hashed.
    for (std::uint64_t part : {key.b, key.c, key.e, std::uint64_t(key.algorithm)}) {
        h = h * 1099511628211ULL ^ std::hash<std::uint64_t>{}(part);
    }
    return h;
}

std::size_t CacheKeyHash::operator()(const ChangeVerdictKey& key) const {
    // The shifts bind tighter than the xor, leaving the low three bits for level and certifying:
    // length 1000, level 2 and certifying give 8000 ^ 4 ^ 1 = 8005. A level above 3 would overlap
    // the length's bits, which only risks a collision, since equality compares the fields.
    return std::hash<std::uint64_t>{}(key.signed_length << 3 ^ std::uint64_t{key.level} << 1 ^
                                      std::uint64_t{key.certifying});
}

std::optional<cos::Document> cached_signed_version(SignatureValidationCache& cache,
                                                   const cos::Document& current, ByteView file,
                                                   std::uint64_t signed_length,
                                                   const cos::SharedBytes& file_owner) {
    const ByteView prefix = file.first(static_cast<std::size_t>(signed_length));
    std::optional<cos::Document> found;
    {
        std::lock_guard lock(cache.signed_versions_lock);
        if (const auto at = cache.signed_versions.find(signed_length);
            at != cache.signed_versions.end()) {
            // Copied under the lock, because another thread may replace the entry or empty the map
            // as soon as it is released.
            found = cos::copy_document(at->second.document);
        }
    }
    // The copy keeps the version's bytes alive while they are compared.
    if (found && same_prefix(cache, found->file_bytes, file, file_owner, prefix.size())) {
        return found;
    }
    // The counters only tally work and order no other memory access, so relaxed increments are
    // enough.
    cache.signed_version_loads.fetch_add(1, std::memory_order_relaxed);
    // The document's own bytes, and a shared buffer they were written to,
    // are read in place; others are copied first.
    const cos::FileSpan own = cos::document_file(current);
    cos::PdfResult<cos::Document> loaded =
        file.data() == own.data() && file.size() == own.size()
            ? cos::reopen_file_prefix(current, prefix.size())
        : file_owner && file_owner->data() == file.data()
            ? cos::reopen_shared_prefix(current, file_owner, prefix.size())
            : cos::reopen_with_bytes(
                  current, std::make_shared<const cos::Bytes>(prefix.begin(), prefix.end()));
    // What was signed is read as written: a version that only a repair can
    // read is not the version a signer saw.
    if (!loaded || loaded->repaired_on_load) return std::nullopt;
    // One copy goes to the cache and the loaded document to the caller. A failed or repaired load
    // has already returned, so an older entry under this length is left in place.
    cos::Document stored = cos::copy_document(*loaded);
    std::lock_guard lock(cache.signed_versions_lock);
    // The size is tested before inserting and with a strict comparison, so the map can reach nine
    // entries before the next insert empties it.
    if (cache.signed_versions.size() > kMaxSignedVersions) cache.signed_versions.clear();
    // Replaces any entry of the same length along with its facts, which were read from other
    // bytes.
    cache.signed_versions.insert_or_assign(signed_length, SignedVersion{std::move(stored), {}});
    return std::move(*loaded);
}

std::shared_ptr<const SignedVersionFacts> cached_signed_version_facts(
    SignatureValidationCache& cache, const cos::Document& signed_version,
    std::uint64_t signed_length) {
    // A copy of a kept version shares its index, bytes, security and limit.
    const auto kept = [&](const SignedVersion& entry) {
        return entry.document.xref_index == signed_version.xref_index &&
               entry.document.file_bytes == signed_version.file_bytes &&
               entry.document.file_length == signed_version.file_length &&
               entry.document.security == signed_version.security &&
               entry.document.decode_limit == signed_version.decode_limit;
    };
    // Call this only with signed_versions_lock held, and drop the pointer before releasing it: an
    // insert by another thread can replace or erase the entry.
    const auto at_length = [&] {
        const auto at = cache.signed_versions.find(signed_length);
        return at != cache.signed_versions.end() && kept(at->second) ? &at->second : nullptr;
    };
    {
        std::lock_guard lock(cache.signed_versions_lock);
        if (const SignedVersion* entry = at_length(); entry && entry->facts) return entry->facts;
    }
    cache.signed_version_fact_reads.fetch_add(1, std::memory_order_relaxed);
    // Read from a clone and outside the lock, so lookups of other versions go on meanwhile.
    auto facts = std::make_shared<const SignedVersionFacts>(
        signed_version_facts(cos::clone_document(signed_version).document));
    std::lock_guard lock(cache.signed_versions_lock);
    // Looked up again, since the entry may have been replaced during the read. In that case the
    // facts still go to the caller but are not attached to a version they do not describe.
    if (SignedVersion* entry = at_length()) entry->facts = facts;
    return facts;
}

std::optional<ByteBuffer> cached_range_digest(SignatureValidationCache& cache,
                                              DigestAlgorithm algorithm, ByteView file,
                                              std::uint64_t b, std::uint64_t c, std::uint64_t e,
                                              const cos::SharedBytes& file_owner) {
    const ByteView prefix = file.first(static_cast<std::size_t>(e));
    const RangeDigestKey key{b, c, e, algorithm};
    std::optional<RangeDigest> found;
    {
        std::lock_guard lock(cache.range_digests_lock);
        if (const auto at = cache.range_digests.find(key); at != cache.range_digests.end()) {
            found = at->second;
        }
    }
    if (found) {
        // All of the first e bytes must match, including the gap between b and c that is not
        // hashed. A file that differs only in the gap is therefore digested again.
        if (const cos::SharedBytes source = found->source.lock();
            source && same_prefix(cache, source, file, file_owner, prefix.size())) {
            return found->digest;
        }
    }
    cache.range_digest_computations.fetch_add(1, std::memory_order_relaxed);
    // States are kept only of a shared buffer, which they can name.
    const bool shared = file_owner && file_owner->data() == file.data();
    std::optional<PrefixState> start;
    if (shared) start = longest_prefix_state(cache, algorithm, file, file_owner, b);
    // Continues on a copy, as the kept state is shared and may be the start of other digests. With
    // b at 5 MiB and a state kept at 3 MiB, only the 2 MiB between them are fed before the tail.
    DigestStream stream = start ? DigestStream(*start->state) : DigestStream(algorithm);
    std::uint64_t at = start ? start->length : 0;
    const std::uint64_t from = at;
    const bool whole_start = feed(stream, cache, file, at, b);
    // Comes before the check for a stop, so a stopped run still leaves its progress, with at short
    // of b. When nothing new was fed, the state used as the start is already kept and is not added
    // again.
    if (shared && at > from) keep_prefix_state(cache, algorithm, at, stream, file_owner);
    std::uint64_t tail = c;
    // A stop in either part gives no digest and stores none. The state after the tail is not kept,
    // because it may have skipped the gap and then stands for no prefix of the file.
    if (!whole_start || !feed(stream, cache, file, tail, e)) return std::nullopt;
    ByteBuffer digest = std::move(stream).finish();
    RangeDigest stored = digest_entry(digest, prefix, file, file_owner);
    std::lock_guard lock(cache.range_digests_lock);
    if (cache.range_digests.size() > kMaxRangeDigests) cache.range_digests.clear();
    cache.range_digests.insert_or_assign(key, std::move(stored));
    return digest;
}

ChangeVerdict cached_change_verdict(SignatureValidationCache& cache, const cos::Document& current,
                                    ByteView file, const ChangeVerdictKey& key,
                                    const std::function<ChangeVerdict()>& classify) {
    // Decides both whether to look up and whether to store. Verdicts over other bytes, or with
    // changes in memory, bypass the map entirely and are classified on each call.
    const bool keepable = own_unchanged_bytes(current, file);
    if (keepable) {
        std::lock_guard lock(cache.change_verdicts_lock);
        if (cache.change_verdicts && same_state(*cache.change_verdicts, current)) {
            const auto found = cache.change_verdicts->verdicts.find(key);
            if (found != cache.change_verdicts->verdicts.end()) return found->second;
        }
    }
    cache.change_classifications.fetch_add(1, std::memory_order_relaxed);
    // Runs with no cache lock held, so the callback may itself use the cache's other lookups.
    ChangeVerdict verdict = classify();
    if (!keepable) return verdict;
    std::lock_guard lock(cache.change_verdicts_lock);
    std::optional<DocumentVerdicts>& kept = cache.change_verdicts;
    // Checked afresh, as another thread may have stored verdicts during the classification.
    // Verdicts of a different document or state are dropped as a whole, so two documents used in
    // turn would keep displacing each other.
    if (!kept || !same_state(*kept, current) || kept->verdicts.size() > kMaxChangeVerdicts) {
        kept = DocumentVerdicts{
            current.identity, current.file_bytes,   current.file_length, current.xref_index,
            current.security, current.decode_limit, current.trailer,     {}};
    }
    kept->verdicts.insert_or_assign(key, verdict);
    return verdict;
}

void with_timestamp_scan(SignatureValidationCache& cache,
                         const std::function<void(std::optional<TimestampScan>&)>& search) {
    std::lock_guard lock(cache.timestamp_scan_lock);
    // Moving out of an optional leaves it engaged, so the exchange is what really empties the
    // member while the search runs. The callback must not call this function on the same cache, as
    // the mutex is held and not recursive.
    std::optional<TimestampScan> scan = std::exchange(cache.timestamp_scan, std::nullopt);
    search(scan);
    cache.timestamp_scan = std::move(scan);
}

}  // namespace ts::sign
