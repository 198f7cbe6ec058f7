#pragma once
// Looking at a document across time: cheap snapshots that tell whether it is
// still in the state it was in, where the file's incremental revisions end,
// recording the differences between two documents as changes, reading
// objects as the file has them, re-reading new bytes with the security of an
// open document, and checking that an index entry leads to its object.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "cos/document.hpp"

namespace ts::cos {

struct DocumentSnapshot {
    Dictionary trailer;
    // Compared by owner, never by address: it keeps the marker's control
    // block alive, so a later document can never take its place.
    std::weak_ptr<const DocumentIdentity> identity;
    // Ascending numbers; objects shared. A flat list: a snapshot is taken
    // after many edits, and copying a map's nodes showed.
    std::vector<std::pair<std::uint32_t, ChangedEntry>> changed_objects;
};

DocumentSnapshot snapshot_state(const Document& document);

// True while the document is the same document (or a copy of it) with an
// equal trailer and the very same changes: storing even an equal object ends
// the match.
bool same_as_snapshot(const DocumentSnapshot& snapshot, const Document& document);

// The numbers whose changes differ between a snapshot and the document now
// (ascending), and the document's snapshot now, found in one pass.
struct ChangesSince {
    std::vector<std::uint32_t> numbers;
    DocumentSnapshot now;
};
// Nothing when it is another document or its trailer differs.
std::optional<ChangesSince> changes_since(const DocumentSnapshot& snapshot,
                                          const Document& document);

// Ascending byte positions just after each revision's "%%EOF" (and up to two
// line-end bytes); empty for a new or repaired document.
std::vector<std::uint64_t> revision_ends(const Document& document);

// Makes `document` (freshly loaded from the bytes `other` was opened from)
// describe `other` as changes of its own: numbers missing from `other` are
// deleted, numbers new or different in it are set, and the trailer becomes
// other's. A load error during the comparison leaves the document unchanged.
PdfResult<void> record_changes_from(Document& document, const Document& other);

struct OriginalObjectsWalk {
    DocumentCopy copy;  // reads objects as the file has them, without changes
    std::vector<std::uint32_t> numbers;
};

OriginalObjectsWalk original_objects_walk(const Document& document,
                                          std::vector<std::uint32_t> numbers);

// Loads new bytes with the document's security handler (re-used when they
// carry the same protection and first file identifier) and decode limit.
PdfResult<Document> reopen_with_bytes(const Document& document, SharedBytes bytes);
// As reopen_with_bytes, with the first `length` bytes of the document's own
// file, shared in place (an earlier revision of it).
PdfResult<Document> reopen_file_prefix(const Document& document, std::size_t length);
// The same with the first `length` bytes of `bytes`, shared in place (bytes
// the document was written to, whose earlier revisions are its own).
PdfResult<Document> reopen_shared_prefix(const Document& document, SharedBytes bytes,
                                         std::size_t length);

// Whether the index entry of `number` leads to that object in the file; free
// and unlisted numbers pass.
bool object_header_matches(const Document& document, std::uint32_t number);

}  // namespace ts::cos
