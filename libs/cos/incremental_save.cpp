#include "cos/incremental_save.hpp"

#include <map>
#include <optional>

#include "cos/crypt_object.hpp"
#include "cos/full_save.hpp"
#include "cos/save_xref.hpp"
#include "cos/writer.hpp"

namespace ts::cos {

namespace {

bool ends_with_line_break(FileSpan file) {
    return !file.empty() && (file.back() == '\n' || file.back() == '\r');
}

// The number of the cross-reference stream and /Size bound: the next free
// number, or the old /Size when that is higher.
std::uint32_t next_size(const Document& copy, const Dictionary& trailer) {
    std::uint32_t size = copy.next_number;
    if (auto old = dict_get_int(trailer, "Size")) {
        auto low_bits = static_cast<std::uint32_t>(static_cast<std::uint64_t>(*old));
        size = std::max(size, low_bits);
    }
    return size;
}

}  // namespace

PdfResult<Bytes> save_update(const Document& document, const SaveOptions& options) {
    if (document.decode_limit < kFullDecodeLimit) return std::unexpected(PdfError::read_only());
    if (document.xref_sections->empty() || document.security_changed || document.rewrite_required) {
        return save_document(document, options);
    }
    // Copied only to set the date: a copy of a document with many changed
    // objects costs as much as writing them.
    std::optional<Document> dated;
    if (options.mod_date) {
        dated = copy_document(document);
        set_mod_date(*dated, options);
    }
    const Document& copy = dated ? *dated : document;

    const FileSpan file = document_file(copy);
    const XrefSectionInfo& newest = copy.xref_sections->back();
    const bool insert_line_break = !ends_with_line_break(file);
    std::uint64_t base = file.size() + (insert_line_break ? 1 : 0);
    if (newest.read_relative_to_header) base -= std::min(base, copy.header_offset);

    Bytes appended;
    std::map<std::uint32_t, TableEntry> table;
    for (const auto& [number, change] : copy.changed_objects) {
        if (change.kind == ChangedEntry::Kind::Deleted) {
            table[number] = TableEntry{0, change.generation, false};
            continue;
        }
        table[number] = TableEntry{base + appended.size(), change.generation, true};
        const bool encrypts = copy.security && copy.encrypt_object != number;
        const Object encrypted = encrypts ? crypt_object(*change.object, *copy.security, number,
                                                         change.generation, false)
                                          : Object();
        auto written = write_indirect_object(number, change.generation,
                                             encrypts ? encrypted : *change.object, appended);
        if (!written) return std::unexpected(std::move(written.error()));
    }

    Dictionary trailer = copy.trailer;
    if (!copy.security) ensure_file_id(trailer, options.id_seed, file);
    dict_set(trailer, "Prev", Object::integer(newest.offset));
    const std::uint32_t size = next_size(copy, trailer);

    if (newest.is_stream) {
        std::map<std::uint32_t, XrefEntry> entries;
        for (const auto& [number, entry] : table) {
            entries.emplace_hint(entries.end(), number,
                                 entry.in_use ? XrefEntry::in_use(entry.offset, entry.generation)
                                              : XrefEntry::free(entry.generation));
        }
        if (auto written = write_xref_stream(appended, base, trailer, entries, size); !written) {
            return std::unexpected(written.error());
        }
    } else {
        dict_set(trailer, "Size", Object::integer(size));
        const std::uint64_t xref_offset = base + appended.size();
        write_xref_table(appended, table, false);
        append(appended, "trailer\n");
        if (auto written = write_dictionary(trailer, appended); !written) {
            return std::unexpected(std::move(written.error()));
        }
        write_file_tail(appended, xref_offset);
    }

    Bytes result;
    result.reserve(file.size() + 1 + appended.size());
    result.insert(result.end(), file.begin(), file.end());
    if (insert_line_break) result.push_back('\n');
    result.insert(result.end(), appended.begin(), appended.end());
    return result;
}

}  // namespace ts::cos
