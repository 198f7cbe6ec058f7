/*
 * Builds a complete PDF file in one memory buffer: header, indirect objects in ascending order,
 * cross-reference table, trailer. Objects are read through a clone of the document, while numbers,
 * generations and the trailer come from the document itself. The position of each object is noted
 * just before it is written, because the table that follows them all points back to it.
 */
#include "cos/decrypted_copy.hpp"

#include <map>

#include "cos/save_xref.hpp"
#include "cos/writer.hpp"

namespace ts::cos {

namespace {

// Object streams and cross-reference streams belong to the file's layout,
// not its content.
bool is_layout_stream(const Object& object) {
    const Stream* stream = object.as_stream();
    if (!stream) return false;
    const Object* type = dict_get(stream->dict, "Type");
    return type && (type->is_name("ObjStm") || type->is_name("XRef"));
}

}  // namespace

PdfResult<Bytes> decrypted_copy(const Document& document) {
    Bytes out;
    // A document without a version gets 1.7. The second line is a comment of four bytes above 127,
    // the customary sign that a PDF holds binary data.
    append(out, "%PDF-" + (document.version.empty() ? std::string("1.7") : document.version) +
                    "\n%\xE2\xE3\xCF\xD3\n");
    std::map<std::uint32_t, TableEntry> entries;
    std::uint32_t highest = 0;
    // A copy whose caches stay small: the walk reads every object once.
    DocumentCopy copy = clone_document(document);
    for (const std::uint32_t number : object_numbers(document)) {
        if (number == 0 || number == document.encrypt_object) continue;
        PdfResult<SharedObject> object = load_object_trimming_cache(copy, number);
        if (!object) return std::unexpected(std::move(object.error()));
        // A skipped object gets no table entry either, so its number is absent from the copy.
        if ((*object)->is_null() || is_layout_stream(**object)) continue;
        const std::uint16_t generation = object_generation(document, number);
        const std::uint64_t offset = out.size();
        if (auto written = write_indirect_object(number, generation, **object, out); !written)
            return std::unexpected(std::move(written.error()));
        entries[number] = TableEntry{offset, generation, true};
        // The numbers come in ascending order, so the last one written is the highest.
        highest = number;
    }
    const std::uint64_t xref_offset = out.size();
    write_xref_table(out, entries, true);
    // These keys describe encryption, earlier sections or a trailer stored as a stream. The copy
    // has one plain table, so keeping them would send a reader to things that are not there.
    Dictionary trailer = document.trailer;
    for (const std::string_view key :
         {"Encrypt", "Prev", "XRefStm", "Type", "Index", "W", "Filter", "DecodeParms", "Length"})
        dict_remove(trailer, key);
    // One more than the highest number written: 8 when the last object is 7, and 1 when none was
    // written.
    dict_set(trailer, "Size", Object::integer(static_cast<std::int64_t>(highest) + 1));
    append(out, "trailer\n");
    if (auto written = write_dictionary(trailer, out); !written)
        return std::unexpected(std::move(written.error()));
    write_file_tail(out, xref_offset);
    return out;
}

}  // namespace ts::cos
