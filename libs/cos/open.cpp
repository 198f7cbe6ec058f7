/*
 * Opens a PDF in stages that depend on each other: header, cross-reference data, security, catalog
 * check, and a rebuild from object headers when the index is unreadable or leads to no usable
 * catalog. Security comes before the catalog check because the catalog may lie in encrypted data.
 * Warnings gather in one local list that the stages append to, and it is stored in the Document at
 * the end. Object numbers are settled last, on whichever index won, so that new objects get unused
 * numbers.
 */
#include "cos/open.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <string_view>

#include "base/utf8.hpp"
#include "cos/repair.hpp"
#include "cos/xref_read.hpp"

namespace ts::cos {

namespace {

constexpr std::string_view kHeader = "%PDF-";

struct Header {
    // Where the marker starts, counted from the first byte of the file. The cross-reference reader
    // receives it to allow for junk in front.
    std::uint64_t offset = 0;
    std::string version;
};

// Looks into the buffer without copying, so the result must not outlive it. The caller has to keep
// from <= to <= size; nothing is checked here.
std::string_view view(FileSpan bytes, std::size_t from, std::size_t to) {
    return {reinterpret_cast<const char*>(bytes.data()) + from, to - from};
}

std::string trimmed(std::string text) {
    auto is_space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    auto first = std::find_if_not(text.begin(), text.end(), is_space);
    // base() turns the reverse position into one just past the last non-space character. If the
    // text is all spaces, first is the end and last is the beginning, so the comparison below
    // gives an empty string.
    auto last = std::find_if_not(text.rbegin(), text.rend(), is_space).base();
    return first < last ? std::string(first, last) : std::string();
}

std::optional<Header> find_header(FileSpan file) {
    // The whole five-byte marker has to lie in the first 1024 bytes, so 1019 is the last offset at
    // which it is found.
    const std::size_t window = std::min<std::size_t>(file.size(), 1024);
    if (window < kHeader.size()) return std::nullopt;
    for (std::size_t h = 0; h + kHeader.size() <= window; ++h) {
        if (view(file, h, h + kHeader.size()) != kHeader) continue;
        std::size_t from = h + kHeader.size();
        // The version may reach past the search window and is bounded by the file alone. Three
        // bytes are taken and trimmed: "1.10" gives "1.1", and " 1" with a line break gives "1".
        std::size_t to = std::min(from + 3, file.size());
        return Header{h, trimmed(base::utf8_lossy(view(file, from, to)))};
    }
    return std::nullopt;
}

// Fallback for a file without a header. An empty file gives an empty window and thus false, which
// is how empty input ends up refused.
bool looks_like_objects(FileSpan file) {
    const std::size_t window = std::min<std::size_t>(file.size(), 4096);
    return view(file, 0, window).find(" obj") != std::string_view::npos;
}

// Both other results lead to a repair, but PageTreeUnreadable also keeps the document as read, to
// return to if the repair finds nothing.
enum class CatalogCheck { Valid, PageTreeUnreadable, Invalid };

// The catalog is a dictionary typed /Catalog or, failing that, holding
// /Pages; some writers put it directly into the trailer. A /Pages reference
// that leads to no dictionary loses the page tree unless the repair finds it.
CatalogCheck check_catalog(const Document& document) {
    const Object* root = dict_get(document.trailer, "Root");
    if (!root) return CatalogCheck::Invalid;
    SharedObject object;
    if (const Reference* ref = root->as_ref()) {
        auto loaded = load_object(document, ref->number);
        if (!loaded) return CatalogCheck::Invalid;
        object = std::move(*loaded);
    } else {
        // A direct catalog belongs to the trailer, so it is copied into a shared object of its own
        // and both cases go on alike.
        object = std::make_shared<const Object>(clone_object(*root));
    }
    const Dictionary* dict = object->as_dict();
    if (!dict || dict->empty()) return CatalogCheck::Invalid;
    if (dict_get_name(*dict, "Type") != "Catalog" && !dict_contains(*dict, "Pages")) {
        return CatalogCheck::Invalid;
    }
    auto pages = dict_get_ref(*dict, "Pages");
    // A catalog without a /Pages reference passes: the type or the mere presence of /Pages was
    // enough above. An unreadable page tree is reported just for a reference that was followed.
    if (!pages) return CatalogCheck::Valid;
    auto tree = load_object(document, pages->number);
    const bool readable = tree && ((*tree)->as_dict() || (*tree)->as_stream());
    return readable ? CatalogCheck::Valid : CatalogCheck::PageTreeUnreadable;
}

// Runs the security step with the warnings collected so far in place, so
// that its own warning lands after them.
PdfResult<void> open_security(Document& document, const Object& encrypt,
                              const OpenCredentials& credentials,
                              std::vector<std::string>& warnings) {
    // The argument may point into the document's own trailer, which the security step can change,
    // for instance by dropping /Encrypt. The copy stays valid through that.
    Object value = clone_object(encrypt);
    document.warnings = std::make_shared<const std::vector<std::string>>(std::move(warnings));
    auto opened = open_document_security(document, value, credentials);
    // The list was moved into the document above, so it has to be taken back before returning, on
    // failure as well. It is copied because the document holds it as shared and const.
    warnings = *document.warnings;
    return opened;
}

PdfResult<void> open_trailer_security(Document& document, const OpenCredentials& credentials,
                                      std::vector<std::string>& warnings) {
    const Object* encrypt = dict_get(document.trailer, "Encrypt");
    if (!encrypt) return {};
    return open_security(document, *encrypt, credentials, warnings);
}

// Picks the number the next new object gets, after dropping an entry under the largest 32-bit
// number, which has no successor.
void settle_object_numbers(Document& document, std::vector<std::string>& warnings) {
    constexpr std::uint32_t kExhausted = 4294967295u;
    // A catalog under the dropped number would be lost by every save; it
    // moves to a number of its own below.
    std::optional<Object> exhausted_catalog;
    if (const auto* map = std::get_if<XrefMap>(document.xref_index.get());
        map && !map->empty() && map->last_number() == kExhausted) {
        auto root = trailer_root_ref(document.trailer);
        if (root && root->number == kExhausted) {
            // Has to be read before the index is replaced and the cache cleared below; afterwards
            // the number no longer resolves.
            exhausted_catalog = clone_object(*get_object(document, kExhausted));
        }
        // The index is shared and const, so a copy is edited and put in its place. The rows and
        // the stored-entries memo are replaced with it, as they belong to the old index.
        XrefMap trimmed_map = *map;
        trimmed_map.pop_last();
        document.xref_index = std::make_shared<const XrefIndex>(std::move(trimmed_map));
        document.xref_rows = std::make_shared<XrefRows>();
        // What was read under that number must not outlive its entry.
        document.object_cache->clear();
        document.stored_entries_memo = std::make_shared<StoredEntriesMemo>();
        warnings.push_back("skipped exhausted xref object number 4294967295");
    }
    std::uint32_t highest = xref_highest_number(*document.xref_index);
    // A missing, fractional or negative /Size counts as 0, which leaves the choice to the highest
    // number in the index.
    std::int64_t size =
        std::max<std::int64_t>(dict_get_int(document.trailer, "Size").value_or(0), 0);
    if (size >= 4294967295) {
        warnings.push_back("exhausted trailer /Size; new objects use unused object numbers");
        size = 4294967295;
    }
    // Adding one to 4294967295 would wrap to 0, so that value stays as it is. Otherwise the larger
    // of the two wins: /Size 3 with highest number 4 gives 5, and /Size 40 gives 40.
    std::uint32_t after_highest = highest == 4294967295u ? highest : highest + 1;
    document.next_number = std::max(static_cast<std::uint32_t>(size), after_highest);
    if (exhausted_catalog && !exhausted_catalog->is_null()) {
        // Needs next_number to be set already, since the new number comes from it. /Root is then
        // pointed at the new object with generation 0.
        std::uint32_t catalog = add_object(document, std::move(*exhausted_catalog));
        dict_set(document.trailer, "Root", Object(Reference{catalog, 0}));
        warnings.push_back(fmt::format("the catalog moved from object 4294967295 to {}", catalog));
    }
}

}  // namespace

PdfResult<Document> load_document(SharedBytes bytes, OpenCredentials credentials,
                                  std::uint64_t decode_limit) {
    // The largest possible length is cut to the buffer's size, so the whole buffer is read.
    return load_document_prefix(std::move(bytes), std::numeric_limits<std::size_t>::max(),
                                std::move(credentials), decode_limit);
}

PdfResult<Document> load_document_prefix(SharedBytes bytes, std::size_t length,
                                         OpenCredentials credentials, std::uint64_t decode_limit) {
    // A null buffer is treated as an empty file and ends as not_pdf below.
    if (!bytes) bytes = std::make_shared<const Bytes>();
    std::vector<std::string> warnings;
    Document document;
    document.file_bytes = std::move(bytes);
    document.file_length = std::min(length, document.file_bytes->size());
    const FileSpan file = document_file(document);
    if (auto header = find_header(file)) {
        document.header_offset = header->offset;
        document.version = std::move(header->version);
    } else if (looks_like_objects(file)) {
        document.version = "1.4";
        warnings.push_back("the %PDF- header is missing; reading the file as PDF 1.4");
    } else {
        return std::unexpected(PdfError::not_pdf());
    }
    document.decode_limit = std::min(decode_limit, kFullDecodeLimit);

    // Starts as true so that unreadable cross-reference data goes straight to the rebuild; a valid
    // catalog is what clears it.
    bool repair = true;
    // What the cross-reference data gave when only the page tree was
    // unreadable; kept for a repair that finds nothing at all.
    std::optional<Document> as_read;
    auto xref = read_cross_reference(shared_document_file(document), document.decode_limit,
                                     document.header_offset, warnings);
    if (!xref) {
        warnings.push_back("cross-reference data unreadable (" + pdf_error_text(xref.error()) +
                           "); rebuilding from object headers");
    } else {
        document.trailer = std::move(xref->trailer);
        // The fresh document's rows follow the new index: placed from the
        // rows the reader decoded, or else built on the first look-up.
        document.xref_index = std::make_shared<const XrefIndex>(std::move(xref->index));
        document.xref_rows =
            std::make_shared<XrefRows>(document.xref_index, file, xref->rows_as_read);
        document.xref_sections =
            std::make_shared<const std::vector<XrefSectionInfo>>(std::move(xref->sections));
        document.xref_dropped =
            std::make_shared<const std::vector<DroppedEntry>>(std::move(xref->dropped));
        // A failure here ends the load instead of starting a repair: a refused password is not
        // damage that a rebuild could mend.
        if (auto opened = open_trailer_security(document, credentials, warnings); !opened) {
            return std::unexpected(std::move(opened.error()));
        }
        const CatalogCheck catalog = check_catalog(document);
        repair = catalog != CatalogCheck::Valid;
        if (catalog == CatalogCheck::PageTreeUnreadable) {
            // Copied before the rebuild changes the document, and after security was opened, so
            // the copy needs no second opening.
            as_read = clone_document(document).document;
        }
        // An index without entries is rebuilt without this warning.
        if (repair && xref_index_has_entries(*document.xref_index)) {
            warnings.push_back(
                "cross-reference data does not lead to a valid catalog; rebuilding from object "
                "headers");
        }
    }
    if (repair) {
        // Gives the rebuild the same credentials and the same warning list, so its messages keep
        // their order.
        auto open_encryption = [&](Document& d, const Object& encrypt) {
            return open_security(d, encrypt, credentials, warnings);
        };
        auto rebuilt = rebuild_cross_reference(document, warnings, open_encryption);
        // The copy is used only when the rebuild failed. Warnings gathered meanwhile stay, because
        // the list lives outside the document.
        if (!rebuilt && as_read) {
            document = std::move(*as_read);
        } else if (!rebuilt) {
            return std::unexpected(std::move(rebuilt.error()));
        } else if (auto opened = open_trailer_security(document, credentials, warnings); !opened) {
            return std::unexpected(std::move(opened.error()));
        }
    }
    settle_object_numbers(document, warnings);
    // Any warning sets this, even without a rebuild, as an oversized /Size does. Settling the
    // numbers must come first, since it can add warnings.
    document.repaired_on_load = !warnings.empty();
    if (document.repaired_on_load) {
        document.warnings = std::make_shared<const std::vector<std::string>>(std::move(warnings));
    }
    return document;
}

Document new_document() {
    Document document;
    document.version = "1.7";
    Dictionary pages;
    dict_set(pages, "Type", name_object("Pages"));
    dict_set(pages, "Kids", Object(Array{}));
    dict_set(pages, "Count", Object::integer(0));
    // The page tree is added first because the catalog has to name its number.
    std::uint32_t pages_number = add_object(document, std::move(pages));
    Dictionary catalog;
    dict_set(catalog, "Type", name_object("Catalog"));
    dict_set(catalog, "Pages", Object(Reference{pages_number, 0}));
    std::uint32_t catalog_number = add_object(document, std::move(catalog));
    dict_set(document.trailer, "Root", Object(Reference{catalog_number, 0}));
    return document;
}

}  // namespace ts::cos
