/*
 * Rewrites a document into a fresh byte buffer, numbering objects from 1 in the order they are
 * reached from the trailer; what is not reached is dropped. FullSave works on a clone: it numbers
 * the objects, checks that the catalog survived, writes the header and the top-level objects,
 * packs the others into object streams, and ends with the trailer and cross-reference data.
 * numbering_ leads from old references to new numbers and order_ leads back. Both must be complete
 * before the first object is written, because remapping looks up targets that may come later in
 * the file.
 */
#include "cos/full_save.hpp"

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <deque>
#include <map>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/utf8.hpp"
#include "cos/crypt_object.hpp"
#include "cos/object_references.hpp"
#include "cos/save_xref.hpp"
#include "cos/stream.hpp"
#include "cos/writer.hpp"

namespace ts::cos {

namespace {

// Trailer keys never copied from the old trailer: written anew below, or
// describing the old file's own cross-reference data.
constexpr std::array<std::string_view, 13> kReservedTrailerKeys = {
    "W",     "ID",     "Info",   "Prev",    "Root",    "Size",       "Type",
    "Index", "Length", "Filter", "Encrypt", "XRefStm", "DecodeParms"};

// Used both when numbering and when copying the trailer, so that the extra keys whose references
// get numbers are the same ones new_trailer remaps.
bool is_reserved_trailer_key(std::string_view key) {
    for (std::string_view reserved : kReservedTrailerKeys) {
        if (key == reserved) return true;
    }
    return false;
}

// Object streams are flushed at 100 objects or about 8 MiB of object data.
constexpr std::uint32_t kObjectsPerStream = 100;
constexpr std::size_t kStreamDataLimit = 8388608;

// The first three characters of the version; at least 1.5 with object
// streams.
std::string header_version(std::string_view version, bool compress) {
    std::string head;
    std::size_t pos = 0;
    // Steps by code points, not bytes, so three characters with a multi-byte one among them exceed
    // three bytes and fail the size test below. "1.7" stays as it is and "1.10" gives "1.1".
    for (int i = 0; i < 3 && pos < version.size(); ++i) {
        std::size_t start = pos;
        base::next_code_point(version, pos);
        head.append(version.substr(start, pos - start));
    }
    // A header without a usable version ("%PDF-" alone) is read as 1.4.
    const bool usable = head.size() == 3 && std::isdigit(static_cast<unsigned char>(head[0])) &&
                        head[1] == '.' && std::isdigit(static_cast<unsigned char>(head[2]));
    if (!usable) head = "1.4";
    // Both sides are digit, dot, digit here, so text order is version order: "1.4" is raised,
    // "2.0" is kept.
    if (compress && head < "1.5") return "1.5";
    return head;
}

// A reachable object under its old identity. is_stream is noted while numbering and decides where
// the object is written; load_for_save compares it with what the second load gives.
struct NumberedObject {
    std::uint32_t number = 0;  // old number
    std::uint16_t generation = 0;
    bool is_stream = false;
};

// Meant for one run() per instance: the output is moved out and the tables stay filled. options_
// is held by reference, so the caller's options must outlive the object.
class FullSave {
  public:
    FullSave(const Document& document, const SaveOptions& options)
        : copy_(clone_document(document)), options_(options) {
        set_mod_date(copy_.document, options_);
        give_direct_catalog_a_number(copy_.document);
        // Taken after the two edits above so that it carries them; later changes to the copy's
        // trailer would not reach the output.
        trailer_ = copy_.document.trailer;
        const Document& doc = copy_.document;
        // The handler and the number of its dictionary are chosen by the same flag, since
        // encrypts() uses the number to leave that dictionary unencrypted.
        handler_ = doc.security_changed ? doc.new_security : doc.security;
        encrypt_number_ = doc.security_changed ? doc.new_encrypt_object : doc.encrypt_object;
    }

    PdfResult<Bytes> run() {
        if (auto numbered = number_objects(); !numbered) return std::unexpected(numbered.error());
        if (auto kept = check_catalog_kept(); !kept) return std::unexpected(kept.error());
        // Encrypted objects are unreadable without the dictionary that says
        // how; a repaired trailer may lack it although a handler was opened.
        if (!saved_trailer_names_encryption()) handler_ = nullptr;
        write_header();
        // This set and catalog_ must be ready before the loop, because goes_into_object_stream
        // reads both.
        collect_encrypt_reachable();
        if (handler_) catalog_ = dict_get_ref(trailer_, "Root");
        // Holds positions in order_, not objects; each object is loaded again when it is packed.
        // Without compression the list stays empty.
        std::vector<std::uint32_t> deferred;
        for (std::uint32_t i = 0; i < order_.size(); ++i) {
            if (goes_into_object_stream(order_[i])) {
                deferred.push_back(i);
            } else if (auto written = write_top_level(i); !written) {
                return std::unexpected(written.error());
            }
        }
        if (auto packed = write_object_streams(deferred); !packed) {
            return std::unexpected(packed.error());
        }
        if (auto tail = write_trailer_and_xref(); !tail) return std::unexpected(tail.error());
        return std::move(out_);
    }

  private:
    // Breadth-first from the trailer; each reachable object that is not null
    // gets the next number.
    PdfResult<void> number_objects() {
        std::deque<Reference> queue;
        std::vector<Reference> found;
        // Root comes first, so a catalog that does not read as null becomes object 1.
        for (std::string_view key : {"Root", "Info", "Encrypt"}) {
            if (auto ref = dict_get_ref(trailer_, key)) found.push_back(*ref);
        }
        // An /Info written in place is kept so, with what it refers to.
        if (const Object* info = dict_get(trailer_, "Info"); info && info->as_dict()) {
            collect_references(*info, found);
        }
        for (const DictEntry& entry : trailer_.entries) {
            if (!is_reserved_trailer_key(entry.key)) collect_references(entry.value, found);
        }
        enqueue(queue, found);
        // Null objects get no number; remembering them spares reloading them
        // for every reference.
        std::unordered_set<std::uint64_t> skipped;
        while (!queue.empty()) {
            Reference ref = queue.front();
            queue.pop_front();
            const std::uint64_t key = reference_key(ref);
            // An object can be queued several times before its turn, as enqueue drops only those
            // already numbered. This test gives it a single number and ends the walk when objects
            // refer to each other in a cycle.
            if (numbering_.contains(key) || skipped.contains(key)) continue;
            SharedObject object = get_object_trimming_cache(copy_, ref.number);
            if (object->is_null()) {
                skipped.insert(key);
                continue;
            }
            // Tested before the push, so kMaxSavedObjectNumber itself is the highest number that
            // can be given.
            if (order_.size() >= kMaxSavedObjectNumber) {
                return std::unexpected(too_many_objects_error());
            }
            order_.push_back(
                NumberedObject{ref.number, ref.generation, object->as_stream() != nullptr});
            // The size after the push is the new number: the first object gets 1, and 0, which the
            // format reserves, is not given out.
            numbering_.emplace(key, static_cast<std::uint32_t>(order_.size()));
            found.clear();
            collect_references(*object, found);
            enqueue(queue, found);
        }
        return {};
    }

    // A catalog written directly into the trailer becomes an object of its
    // own, as every reader expects it.
    static void give_direct_catalog_a_number(Document& document) {
        const Object* root = dict_get(document.trailer, "Root");
        // A Root that is already a reference stays. Turning a dictionary into one lets the later
        // steps find the catalog through dict_get_ref.
        if (!root || !root->as_dict()) return;
        std::uint32_t number = add_object(document, clone_object(*root));
        dict_set(document.trailer, "Root", Object(Reference{number, 0}));
    }

    // A file without its catalog, or with /Pages null over a page tree that
    // could not be read, would lose the document; nothing is written then.
    PdfResult<void> check_catalog_kept() const {
        auto root = dict_get_ref(trailer_, "Root");
        if (!root) return {};
        // number_objects gives no number to what reads as null, so a referenced catalog or page
        // tree missing from numbering_ is one that had no content.
        auto numbered = numbering_.find(reference_key(*root));
        if (numbered == numbering_.end()) {
            return std::unexpected(PdfError::syntax(
                fmt::format("the catalog (object {}) could not be read; nothing was written",
                            root->number),
                0));
        }
        const SharedObject object = get_object(copy_.document, root->number);
        const Dictionary* catalog = object->as_dict();
        auto pages = catalog ? dict_get_ref(*catalog, "Pages") : std::nullopt;
        if (pages && !numbering_.contains(reference_key(*pages))) {
            return std::unexpected(PdfError::syntax(
                fmt::format("the page tree (object {}) could not be read; nothing was written",
                            pages->number),
                0));
        }
        return {};
    }

    void enqueue(std::deque<Reference>& queue, const std::vector<Reference>& refs) const {
        for (const Reference& ref : refs) {
            if (!numbering_.contains(reference_key(ref))) queue.push_back(ref);
        }
    }

    // Must agree with new_trailer: true when that will write an Encrypt entry, either a reference
    // whose target was numbered or a dictionary in place. It is meaningful only after
    // number_objects has run.
    bool saved_trailer_names_encryption() const {
        const Object* encrypt = dict_get(trailer_, "Encrypt");
        if (!encrypt) return false;
        if (const Reference* ref = encrypt->as_ref())
            return numbering_.contains(reference_key(*ref));
        return encrypt->as_dict() != nullptr;
    }

    void write_header() {
        // A rewrite is seldom larger than the file it comes from; reserving
        // that much spares the copies of a growing buffer.
        out_.reserve(copy_.document.file_bytes->size());
        append(out_,
               fmt::format("%PDF-{}\n", header_version(copy_.document.version, options_.compress)));
        // The four bytes above 127 in this comment line mark the file as binary for programs that
        // would otherwise treat it as text.
        append(out_, "%\xE2\xE3\xCF\xD3\n");
    }

    // What the encryption dictionary reaches is written as it is, outside
    // object streams.
    void collect_encrypt_reachable() {
        auto encrypt = dict_get_ref(trailer_, "Encrypt");
        if (!encrypt) return;
        std::vector<Reference> stack{*encrypt};
        while (!stack.empty()) {
            Reference ref = stack.back();
            stack.pop_back();
            // insert tells whether the key was new; stopping at known keys ends the walk on
            // cycles.
            if (!encrypt_reachable_.insert(reference_key(ref)).second) continue;
            collect_references(*get_object_trimming_cache(copy_, ref.number), stack);
        }
    }

    bool goes_into_object_stream(const NumberedObject& item) const {
        // The format does not allow a stream inside an object stream.
        if (!options_.compress || item.is_stream) return false;
        const Reference ref{item.number, item.generation};
        if (encrypt_reachable_.contains(reference_key(ref))) return false;
        // catalog_ is set only when there is a handler; without one the catalog is packed like
        // other objects.
        return !(catalog_ && *catalog_ == ref);
    }

    // Takes the old number, because encrypt_number_ comes from the source document; a new number
    // could exempt the wrong object. When encrypt_number_ is empty the comparison holds for each
    // number, and nothing is exempt.
    bool encrypts(std::uint32_t old_number) const {
        return handler_ && encrypt_number_ != old_number;
    }

    // The result already carries new numbers in its references, so it must not be remapped again.
    PdfResult<Object> load_remapped(std::uint32_t index) {
        const NumberedObject& item = order_[index];
        auto object = load_for_save(copy_, item.number, item.is_stream);
        if (!object) return std::unexpected(object.error());
        return remap_references(**object, numbering_);
    }

    PdfResult<void> write_top_level(std::uint32_t index) {
        auto object = load_remapped(index);
        if (!object) return std::unexpected(object.error());
        const std::uint32_t number = index + 1;
        // The offset is the buffer size before the object is appended, so this has to precede the
        // write.
        entries_[number] = XrefEntry::in_use(out_.size(), 0);
        // The object is encrypted under its new number and generation 0, since a reader derives a
        // per-object key from the numbers it finds in the saved file.
        if (encrypts(order_[index].number)) {
            *object = crypt_object(*object, *handler_, number, 0, false);
        }
        return write_indirect_object(number, 0, *object, out_);
    }

    PdfResult<void> write_object_streams(const std::vector<std::uint32_t>& deferred) {
        // Object streams are numbered after the last ordinary object: with 250 objects the first
        // is 251. This is set even when nothing is deferred, because write_xref_stream receives it
        // too.
        next_stream_number_ = static_cast<std::uint64_t>(order_.size()) + 1;
        Bytes serialized;
        for (std::uint32_t index : deferred) {
            auto object = load_remapped(index);
            if (!object) return std::unexpected(object.error());
            serialized.clear();
            if (auto written = write_object(*object, serialized); !written) return written;
            // Flushes first when the object and its newline would pass the limit; the 1 subtracted
            // stands for that newline. An object too large for the limit still goes into an empty
            // stream, and the test after the append then flushes it alone.
            if (stream_count_ > 0 &&
                stream_data_.size() + serialized.size() > kStreamDataLimit - 1) {
                if (auto flushed = flush_object_stream(); !flushed) return flushed;
            }
            // Comes after the possible flush, so it tests the number of the stream this object
            // will really sit in, before that number is narrowed to 32 bits.
            if (next_stream_number_ > kMaxSavedObjectNumber) {
                return std::unexpected(too_many_objects_error());
            }
            const std::uint32_t number = index + 1;
            // Pairs the new number with the offset before the append. If object 7 takes 20 bytes
            // and object 9 follows, the header reads "7 0 9 21 ", the newline being counted.
            append(stream_header_, fmt::format("{} {} ", number, stream_data_.size()));
            stream_data_.insert(stream_data_.end(), serialized.begin(), serialized.end());
            stream_data_.push_back('\n');
            // Records the containing stream and the index within it, counted from 0, hence before
            // the increment.
            entries_[number] = XrefEntry::compressed(
                static_cast<std::uint32_t>(next_stream_number_), stream_count_);
            ++stream_count_;
            if (stream_count_ == kObjectsPerStream || stream_data_.size() >= kStreamDataLimit) {
                if (auto flushed = flush_object_stream(); !flushed) return flushed;
            }
        }
        // Writes the partly filled last stream; with nothing pending it does nothing.
        return flush_object_stream();
    }

    PdfResult<void> flush_object_stream() {
        if (stream_count_ == 0) return {};
        if (next_stream_number_ > kMaxSavedObjectNumber) {
            return std::unexpected(too_many_objects_error());
        }
        const auto number = static_cast<std::uint32_t>(next_stream_number_);
        Dictionary dict;
        dict_set(dict, "Type", name_object("ObjStm"));
        dict_set(dict, "N", Object::integer(stream_count_));
        // The offsets in the header count from First, which is the header's length, so it is read
        // before the header is moved into the body.
        dict_set(dict, "First", Object::integer(static_cast<std::int64_t>(stream_header_.size())));
        Bytes body = std::move(stream_header_);
        body.insert(body.end(), stream_data_.begin(), stream_data_.end());
        Object stream(new_flate_stream(std::move(dict), body));
        entries_[number] = XrefEntry::in_use(out_.size(), 0);
        // The packed objects were serialized unencrypted, and encrypting the container covers them
        // once. It has no old number, so handler_ is tested directly instead of through
        // encrypts().
        if (handler_) stream = crypt_object(stream, *handler_, number, 0, false);
        if (auto written = write_indirect_object(number, 0, stream, out_); !written) return written;
        // The header was moved from; clear() puts it in a known empty state before the next stream
        // uses it.
        stream_header_.clear();
        stream_data_.clear();
        stream_count_ = 0;
        ++next_stream_number_;
        return {};
    }

    Dictionary new_trailer() const {
        Dictionary trailer;
        for (std::string_view key : {"Root", "Info", "Encrypt"}) {
            const Object* value = dict_get(trailer_, key);
            if (!value) continue;
            if (const Reference* ref = value->as_ref()) {
                auto found = numbering_.find(reference_key(*ref));
                // A target without a number read as null, so its key is left out instead of
                // keeping an old number that may now belong to another object.
                if (found != numbering_.end())
                    dict_set(trailer, key, Object(Reference{found->second, 0}));
            } else if (key == "Encrypt" && value->as_dict()) {
                dict_set(trailer, key, clone_object(*value));
            } else if (key == "Info" && value->as_dict()) {
                dict_set(trailer, key, remap_references(*value, numbering_));
            }
        }
        if (const Object* id = dict_get(trailer_, "ID")) dict_set(trailer, "ID", clone_object(*id));
        for (const DictEntry& entry : trailer_.entries) {
            if (is_reserved_trailer_key(entry.key)) continue;
            trailer.entries.push_back(
                DictEntry{entry.key, remap_references(entry.value, numbering_)});
        }
        // With a handler the identifier took part in the key derivation and
        // stays exactly as it was.
        if (!handler_) ensure_file_id(trailer, options_.id_seed, document_file(copy_.document));
        return trailer;
    }

    PdfResult<void> write_trailer_and_xref() {
        Dictionary trailer = new_trailer();
        // A classic table has no kind of entry for an object inside an object stream, so
        // compressed output needs a cross-reference stream.
        if (options_.compress) {
            return write_xref_stream(out_, 0, trailer, entries_, next_stream_number_);
        }
        // Size is the highest number plus one. No object streams exist on this path, so the
        // highest number is order_.size().
        dict_set(trailer, "Size", Object::integer(static_cast<std::int64_t>(order_.size()) + 1));
        std::map<std::uint32_t, TableEntry> table;
        for (const auto& [number, entry] : entries_) {
            // Without compression the entries all come from write_top_level and hold real offsets.
            // entries_ iterates in ascending order, which makes end() the right hint.
            table.emplace_hint(table.end(), number, TableEntry{entry.offset, 0, true});
        }
        // Taken before the table is appended, because the file tail has to name where the table
        // starts.
        const std::uint64_t xref_offset = out_.size();
        write_xref_table(out_, table, true);
        append(out_, "trailer\n");
        if (auto written = write_dictionary(trailer, out_); !written) return written;
        write_file_tail(out_, xref_offset);
        return {};
    }

    DocumentCopy copy_;
    const SaveOptions& options_;
    Dictionary trailer_;  // the copy's trailer after the date was set
    SharedSecurityHandler handler_;
    std::optional<std::uint32_t> encrypt_number_;
    std::optional<Reference> catalog_;  // kept out of object streams when encrypting

    ObjectNumbering numbering_;
    std::vector<NumberedObject> order_;  // new number = position + 1
    std::unordered_set<std::uint64_t> encrypt_reachable_;
    // Keyed by new number; the offsets count from the start of out_, so nothing may be inserted
    // before bytes already written.
    std::map<std::uint32_t, XrefEntry> entries_;

    Bytes stream_header_;
    Bytes stream_data_;
    std::uint32_t stream_count_ = 0;
    // Wider than an object number, so a value past the maximum is caught by comparison and does
    // not wrap.
    std::uint64_t next_stream_number_ = 0;

    Bytes out_;
};

}  // namespace

// Loads an object a second time, after numbering. Only objects that were not null got a number,
// and is_stream has already decided their place, so a null or a change between stream and
// non-stream stops the save.
PdfResult<SharedObject> load_for_save(DocumentCopy& copy, std::uint32_t number, bool was_stream) {
    auto object = load_object_trimming_cache(copy, number);
    if (!object) return object;
    if ((*object)->is_null() || ((*object)->as_stream() != nullptr) != was_stream) {
        return std::unexpected(PdfError::syntax(
            fmt::format("object {} read differently while saving; nothing was written", number),
            0));
    }
    return object;
}

PdfResult<Bytes> save_document(const Document& document, const SaveOptions& options) {
    // The refusal comes before the document is cloned. The FullSave below is a temporary, so
    // options need only last for this call.
    if (document.decode_limit < kFullDecodeLimit) return std::unexpected(PdfError::read_only());
    return FullSave(document, options).run();
}

}  // namespace ts::cos
