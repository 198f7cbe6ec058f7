#include "cos/incremental_save.hpp"

#include <map>
#include <optional>
#include <utility>
#include <vector>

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

// MuPDF finds an object by going through a section's runs of numbers one by
// one: an update whose changed numbers are scattered (every tenth object of a
// long outline) costs it runs × objects on every open. Short gaps between the
// runs are bridged with the entries the file already holds for their
// numbers, which every reader resolves as before.
constexpr std::size_t kRunsBeforeBridging = 64;
constexpr std::uint32_t kLongestBridgedGap = 16;

// The entries that bridge the gaps between the numbers of `table`; none when
// the runs are few. A table cannot hold an entry into an object stream.
std::vector<std::pair<std::uint32_t, XrefEntry>> bridging_entries(
    const Document& document, const std::map<std::uint32_t, TableEntry>& table, bool stream) {
    std::vector<std::pair<std::uint32_t, XrefEntry>> bridges;
    // Offsets read leniently or past a header that is not at the start may
    // not be the ones the file's own sections give.
    if (document.header_offset != 0 || document.repaired_on_load) return bridges;
    std::size_t runs = 0;
    std::optional<std::uint32_t> last;
    for (const auto& [number, entry] : table) {
        if (!last || *last + 1 != number) ++runs;
        last = number;
    }
    if (runs <= kRunsBeforeBridging) return bridges;
    std::vector<std::pair<std::uint32_t, XrefEntry>> gap;
    last.reset();
    for (const auto& [number, entry] : table) {
        if (last && number - *last - 1 <= kLongestBridgedGap) {
            gap.clear();
            for (std::uint32_t n = *last + 1; n < number; ++n) {
                const std::optional<XrefEntry> held = document_xref_entry(document, n);
                const bool usable = held && (held->kind == XrefEntry::Kind::InUse ||
                                             (stream && held->kind == XrefEntry::Kind::Compressed &&
                                              !document.changed_objects.contains(held->stream)));
                if (!usable) break;
                gap.emplace_back(n, *held);
            }
            if (gap.size() == number - *last - 1)
                bridges.insert(bridges.end(), gap.begin(), gap.end());
        }
        last = number;
    }
    return bridges;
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

    const std::vector<std::pair<std::uint32_t, XrefEntry>> bridges =
        bridging_entries(copy, table, newest.is_stream);
    if (newest.is_stream) {
        std::map<std::uint32_t, XrefEntry> entries(bridges.begin(), bridges.end());
        for (const auto& [number, entry] : table) {
            entries.emplace(number, entry.in_use ? XrefEntry::in_use(entry.offset, entry.generation)
                                                 : XrefEntry::free(entry.generation));
        }
        if (auto written = write_xref_stream(appended, base, trailer, entries, size); !written) {
            return std::unexpected(written.error());
        }
    } else {
        dict_set(trailer, "Size", Object::integer(size));
        const std::uint64_t xref_offset = base + appended.size();
        for (const auto& [number, entry] : bridges)
            table.emplace(number, TableEntry{entry.offset, entry.generation, true});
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
