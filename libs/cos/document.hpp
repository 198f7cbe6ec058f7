#pragma once
// A Document is one open PDF file: its bytes, cross-reference index and
// trailer, the objects changed since it was opened, and two caches of what
// was read from the file.
//
// Threads: any number of threads may call the reading operations on one
// Document at once (they take it const). Their only shared mutable state is
// the two caches, each behind its own mutex that is never held while
// parsing, plus a per-thread stack of the object numbers being loaded, which
// stops reference cycles. Changing operations need the Document exclusively.
// Objects handed out are shared and immutable and stay valid after the
// document changes or goes away; to change one, clone_object it and store the
// copy with set_object.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cos/header_scan.hpp"
#include "cos/lenient_reads.hpp"
#include "cos/object.hpp"
#include "cos/object_cache.hpp"
#include "cos/stored_entries_memo.hpp"
#include "cos/xref.hpp"
#include "cos/xref_rows.hpp"
#include "crypt/security_handler.hpp"

namespace ts::cos {

using SharedSecurityHandler = std::shared_ptr<const crypt::SecurityHandler>;

// Decoded streams never exceed 1 GiB; a document opened with less is
// read-only.
inline constexpr std::uint64_t kFullDecodeLimit = 1073741824;

// One object set or deleted since the document was opened.
struct ChangedEntry {
    enum class Kind { Set, Deleted };

    Kind kind = Kind::Set;
    std::uint16_t generation = 0;
    SharedObject object;  // Set only

    static ChangedEntry set(std::uint16_t generation, SharedObject object) {
        return {Kind::Set, generation, std::move(object)};
    }
    static ChangedEntry deleted(std::uint16_t generation) {
        return {Kind::Deleted, generation, {}};
    }
};

// A marker with no content; documents with the same marker are copies of
// one another.
struct DocumentIdentity {};

struct Document;

// Numbers a file's objects refer to without an object of that number depend
// only on its bytes and index, which a document's copies share: the first
// copy to need them finds them for all, so the whole-file read is not
// repeated by every later copy (one per edit).
class DanglingReferenceMemo {
  public:
    std::shared_ptr<const std::vector<std::uint32_t>> numbers_for(const Document& document);

  private:
    std::mutex mutex_;
    std::weak_ptr<const XrefIndex> index_;
    std::weak_ptr<const Bytes> bytes_;
    std::shared_ptr<const std::vector<std::uint32_t>> numbers_;
};

// The last page-tree walk of a document, shared by its copies: a copy whose
// page-tree objects are the same takes its pages instead of walking again
// (an open and each edit list the pages several times).
struct PageWalk;
class PageWalkMemo {
  public:
    std::shared_ptr<const PageWalk> last() const;
    void keep(std::shared_ptr<const PageWalk> walk);

  private:
    mutable std::mutex mutex_;
    std::shared_ptr<const PageWalk> last_;
};

// What a higher layer last built from a document (the form reader's
// fields), kept for the document's copies; the layer alone knows its type
// and when it still holds.
class LayerMemo {
  public:
    std::shared_ptr<const void> last() const {
        std::lock_guard lock(mutex_);
        return last_;
    }
    void keep(std::shared_ptr<const void> value) {
        std::lock_guard lock(mutex_);
        last_ = std::move(value);
    }

  private:
    mutable std::mutex mutex_;
    std::shared_ptr<const void> last_;
};

// The memos a document and all its copies share for good: none is ever
// replaced, so they live in one block, set up with one allocation.
struct DocumentMemos {
    // Where object headers stand in the file's bytes; built on first need.
    ObjectHeaderIndex header_index;
    // Objects of the file read only leniently; marked as they are loaded.
    LenientReads lenient_reads;
    DanglingReferenceMemo dangling;
    PageWalkMemo page_walk;
    LayerMemo form_reading;
};

// The one empty value of its kind that fresh records (documents, sessions)
// hold until they are given their own: read-only, so sharing it saves an
// allocation each.
template <class T>
const std::shared_ptr<const T>& shared_empty() {
    static const std::shared_ptr<const T> empty = std::make_shared<const T>();
    return empty;
}

struct Document {
    Dictionary trailer;
    std::string version;
    // Number of the /Encrypt dictionary when the trailer referred to it; read
    // without decryption.
    std::optional<std::uint32_t> encrypt_object;
    // Number of the /Encrypt dictionary written after a protection change.
    std::optional<std::uint32_t> new_encrypt_object;
    SharedBytes file_bytes = shared_empty<Bytes>();
    // How many of `file_bytes` belong to the document: fewer for an earlier
    // revision read in place from the whole file's buffer.
    std::size_t file_length = std::numeric_limits<std::size_t>::max();
    std::shared_ptr<const DocumentIdentity> identity = std::make_shared<const DocumentIdentity>();
    std::shared_ptr<const XrefIndex> xref_index = shared_empty<XrefIndex>();
    // The entries of `xref_index` by number; replaced with it.
    std::shared_ptr<XrefRows> xref_rows = std::make_shared<XrefRows>();
    std::shared_ptr<const std::vector<XrefSectionInfo>> xref_sections =
        shared_empty<std::vector<XrefSectionInfo>>();
    std::shared_ptr<const std::vector<DroppedEntry>> xref_dropped =
        shared_empty<std::vector<DroppedEntry>>();
    std::shared_ptr<const std::vector<std::string>> warnings =
        shared_empty<std::vector<std::string>>();
    std::shared_ptr<ObjectCache> object_cache = std::make_shared<ObjectCache>();
    std::shared_ptr<ObjectStreamCache> object_stream_cache = std::make_shared<ObjectStreamCache>();
    // What objects' stored bytes showed, read without building them;
    // replaced with `xref_index`.
    std::shared_ptr<StoredEntriesMemo> stored_entries_memo = std::make_shared<StoredEntriesMemo>();
    std::uint64_t decode_limit = kFullDecodeLimit;
    std::map<std::uint32_t, ChangedEntry> changed_objects;
    std::uint64_t header_offset = 0;     // position of "%PDF-"
    SharedSecurityHandler security;      // read at load; decrypts what is read
    SharedSecurityHandler new_security;  // what a save encrypts with after a change
    std::uint32_t next_number = 1;
    // Numbers the file's objects refer to without an object of that number,
    // ascending; found on the first allocation and never handed out.
    std::shared_ptr<const std::vector<std::uint32_t>> dangling_references;
    std::shared_ptr<DocumentMemos> memos = std::make_shared<DocumentMemos>();
    bool security_changed = false;
    bool rewrite_required = false;
    // The file could only be read with repairs (its load left warnings);
    // other readers may repair it otherwise, so an update to it is not
    // read alike everywhere.
    bool repaired_on_load = false;
};

// A working copy for walks over every object; it has caches of its own that
// the trimming loads keep small. Objects the original already holds parsed
// are taken from the original's cache, which the walk never adds to.
struct DocumentCopy {
    Document document;
    std::uint64_t stream_cache_seen = 0;
    std::shared_ptr<const ObjectCache> original_cache;
};

// Reading (any number of threads at once).

// The bytes the document was read from.
inline FileSpan document_file(const Document& document) {
    const Bytes& bytes = *document.file_bytes;
    return FileSpan(bytes).first(std::min(document.file_length, bytes.size()));
}
inline SharedFile shared_document_file(const Document& document) {
    return {document.file_bytes, document_file(document)};
}

// The object under `number`: a change first, then the cache, then the file
// (at its offset, in an object stream, or found by scanning), decrypted.
// Free and unlisted numbers give Null.
PdfResult<SharedObject> load_object(const Document& document, std::uint32_t number);
// Whether the object load_object gives for `number` was read from the file
// only leniently (see LenientReads); known once it was loaded. A changed
// object is never.
bool read_leniently(const Document& document, std::uint32_t number);
// As load_object; every failure gives a new Null.
SharedObject get_object(const Document& document, std::uint32_t number);
// A Reference is looked up with get_object (the generation is not checked);
// anything else is copied.
SharedObject resolve_object(const Document& document, const Object& object);
// The value resolved; a Dictionary or a Stream's dictionary, else nothing.
std::optional<Dictionary> resolve_dict(const Document& document, const Object& object);
std::optional<Reference> trailer_root_ref(const Dictionary& trailer);
// The bytes of the String stored (perhaps indirectly) under `key`; empty
// otherwise.
std::string dict_string_bytes(const Document& document, const Dictionary& dict,
                              std::string_view key);
PdfResult<SharedObjectStreamIndex> load_object_stream_index(const Document& document,
                                                            std::uint32_t stream_number);
// The generation in the changes, else of a free or in-use index entry, else 0.
std::uint16_t object_generation(const Document& document, std::uint32_t number);
// Every live number, ascending: listed by the index or set, and not deleted.
std::vector<std::uint32_t> object_numbers(const Document& document);
std::vector<std::uint32_t> changed_object_numbers(const Document& document);
// The entry the document's index holds for a number.
std::optional<XrefEntry> document_xref_entry(const Document& document, std::uint32_t number);

// Changing (exclusive access).

std::uint32_t allocate_object_number(Document& document);
std::uint32_t add_object(Document& document, Object value);
std::uint32_t add_object(Document& document, Dictionary value);
// Stores the shared object itself (a stream slice gets data of its own first).
std::uint32_t add_object(Document& document, SharedObject value);
void set_object(Document& document, std::uint32_t number, std::uint16_t generation, Object value);
void set_object(Document& document, std::uint32_t number, std::uint16_t generation,
                Dictionary value);
// A Stream whose data is a slice of a larger buffer other than the file gets
// a buffer of its own; anything else is returned as it is.
Object compact_stream_data(const Document& document, Object object);
void push_warning(Document& document, std::string text);

// Copying.

// Shares every shared field, the caches included.
Document copy_document(const Document& document);
// A copy with new, empty caches.
DocumentCopy clone_document(const Document& document);
// The unchanged object as the document has already read it, if it has.
SharedObject cached_unchanged(const Document& document, std::uint32_t number);
// Loads, then keeps the copy's caches within the walk limits.
PdfResult<SharedObject> load_object_trimming_cache(DocumentCopy& copy, std::uint32_t number);
SharedObject get_object_trimming_cache(DocumentCopy& copy, std::uint32_t number);

}  // namespace ts::cos
