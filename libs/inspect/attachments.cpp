/*
 * Lists a PDF's attachments and reads the bytes of one on demand. attachment_entry turns a file
 * specification into a row with name, size, description and a locator, without reading the
 * stream's contents. read_attachment later opens the file bytes again, follows only that locator
 * to the specification, through a page's /Annots or the /EmbeddedFiles name tree, and passes it to
 * embedded_bytes. Errors travel as plain messages through std::expected, and an exception is
 * turned into one at the outermost call. custom_info_entries stands apart and picks the
 * non-standard text entries of the information dictionary.
 */
#include "inspect/attachments.hpp"

#include <algorithm>
#include <array>
#include <exception>
#include <string_view>

#include "base/utf8.hpp"
#include "inspect/name_trees.hpp"
#include "inspect/object_readers.hpp"
#include "inspect/reader_source.hpp"
#include "inspect/stream_bytes.hpp"
#include "inspect/value_readers.hpp"
#include "render/page_renderer.hpp"

namespace ts::inspect {

namespace {

using Bytes = std::vector<std::uint8_t>;
using Read = std::expected<Bytes, std::string>;

// The file specification an annotation locator names, or the message.
std::expected<ObjectView, std::string> annotation_file(InspectContext& context,
                                                       const AttachmentLocator::Annotation& where) {
    fz_context* ctx = context.fz();
    // The page list holds each page once, so its position is its index.
    if (where.page_index >= context.page_ids.size()) return std::unexpected("page not found");
    const ObjectId page = context.page_ids[where.page_index];
    const SourceResult<ObjectView> dict = context.source().dictionary_by_id(page);
    if (!dict) return std::unexpected(dict.error().message());
    const std::optional<ObjectView> annots = dict_entry(context, *dict, "Annots");
    if (!annots) return std::unexpected(SourceError::missing_key("Annots").message());
    // /Annots may be a reference to a shared array, so it is resolved before its kind is checked.
    const ObjectView array = resolve_or_self(context, *annots);
    if (array.kind != ObjectKind::Array)
        return std::unexpected(
            SourceError::kind_mismatch("Array", std::string(kind_name(array.kind))).message());
    // The index is the raw position in /Annots, counting entries of every subtype, and must match
    // how the locator was made. In a list of two, index 2 ends here.
    if (where.annotation_index >= array_length(ctx, array))
        return std::unexpected("annotation not found");
    const std::optional<ObjectView> annotation =
        object_dictionary(context, array_element(ctx, array, where.annotation_index));
    const std::optional<ObjectView> file =
        annotation ? dict_entry(context, *annotation, "FS") : std::nullopt;
    // An entry that is no dictionary and one without /FS get the same message, as with a text
    // note.
    if (!file) return std::unexpected("annotation has no file");
    return *file;
}

// The file specification a named locator names, or the message. The pair
// at the locator's position is taken when its key still matches, else the
// first pair with that key.
std::expected<ObjectView, std::string> named_file(InspectContext& context,
                                                  const AttachmentLocator::Named& where) {
    const SourceResult<ObjectView> catalog = context.source().catalog();
    // A catalog that cannot be read is reported like one without /Names.
    const std::optional<ObjectView> names =
        catalog ? dictionary_entry(context, *catalog, "Names") : std::nullopt;
    if (!names) return std::unexpected("no /Names");
    const std::optional<ObjectView> files = dictionary_entry(context, *names, "EmbeddedFiles");
    if (!files) return std::unexpected("no /EmbeddedFiles");
    const std::vector<NameTreePair> pairs = flatten_name_tree(context, *files);
    // The position goes first because keys need not be unique: keys written as Names all read as
    // "", and only the position tells them apart. The bounds check must precede the indexing, as
    // the locator may be stale.
    if (where.position < pairs.size() && pairs[where.position].key == where.key)
        return pairs[where.position].value;
    // Reached when the position is past the end or holds another key. For key hex.txt at position
    // 99 this still finds the pair at position 2.
    for (const NameTreePair& pair : pairs) {
        if (pair.key == where.key) return pair.value;
    }
    return std::unexpected("attachment not found");
}

// Works for both locator kinds. The specification may still be a reference or not a dictionary at
// all, so it is resolved and checked here rather than by the callers.
Read embedded_bytes(InspectContext& context, ObjectView file_specification) {
    fz_context* ctx = context.fz();
    const std::optional<ObjectView> spec = object_dictionary(context, file_specification);
    if (!spec) return std::unexpected("bad file specification");
    const std::optional<ObjectView> embedded = dictionary_entry(context, *spec, "EF");
    // A specification without /EF only names a file outside the document, so there is nothing to
    // read.
    if (!embedded) return std::unexpected("the file is not embedded (external reference)");
    std::optional<ObjectView> file = dict_entry(context, *embedded, "UF");
    if (!file) file = dict_entry(context, *embedded, "F");
    if (!file) return std::unexpected("no embedded stream");
    const ObjectView stream = resolve_or_self(context, *file);
    if (stream.kind != ObjectKind::Stream)
        return std::unexpected(
            SourceError::kind_mismatch("Stream", std::string(kind_name(stream.kind))).message());
    const std::optional<ObjectView> dict = context.source().stream_dictionary(stream);
    // Only a stream with /Filter is decoded; one without it is read in its stored form. Both reads
    // are bounded by kAttachmentLimit.
    const bool filtered = dict && dict_get(ctx, *dict, "Filter").has_value();
    return read_stream_bytes(ctx, stream, filtered ? StreamForm::Decoded : StreamForm::Stored,
                             kAttachmentLimit);
}

// Opens a source of its own from the bytes, so it depends on no context the caller has open. The
// source is a local, and the result is a vector that owns its bytes and outlives it.
Read read_guarded(const cos::SharedBytes& bytes, const std::optional<std::string>& password,
                  const AttachmentEntry& entry) {
    SourceResult<std::unique_ptr<ReaderSource>> source = ReaderSource::load(bytes, password);
    if (!source) return std::unexpected(source.error().message());
    InspectContext context = build_inspect_context(**source);
    const std::expected<ObjectView, std::string> file =
        std::holds_alternative<AttachmentLocator::Annotation>(entry.locator.value)
            ? annotation_file(context, std::get<AttachmentLocator::Annotation>(entry.locator.value))
            : named_file(context, std::get<AttachmentLocator::Named>(entry.locator.value));
    if (!file) return std::unexpected(file.error());
    return embedded_bytes(context, *file);
}

// Keys left out of the custom entries whatever their value; they are compared byte for byte, so
// case matters.
constexpr std::array<std::string_view, 9> kStandardInfoKeys = {
    "Title",    "Author",       "Subject", "Keywords", "Creator",
    "Producer", "CreationDate", "ModDate", "Trapped"};

}  // namespace

// Gives an entry for any input: what cannot be read keeps its default, so a broken attachment
// still appears in the list. A specification that is just the number 7 gives the fallback name,
// the locator and nothing else.
AttachmentEntry attachment_entry(InspectContext& context, std::string fallback_name,
                                 ObjectView file_specification, AttachmentLocator locator) {
    fz_context* ctx = context.fz();
    AttachmentEntry entry{std::nullopt, std::move(fallback_name), std::nullopt, std::move(locator)};
    const ObjectView spec_object = resolve_or_self(context, file_specification);
    const std::optional<ObjectView> spec = object_dictionary(context, spec_object);
    if (!spec) return entry;

    if (const std::optional<ObjectView> embedded = dictionary_entry(context, *spec, "EF")) {
        std::optional<ObjectView> file = dict_entry(context, *embedded, "F");
        if (!file) file = dict_entry(context, *embedded, "UF");
        // With neither /F nor /UF the default view is no stream, so the size stays empty.
        const ObjectView stream = file ? resolve_or_self(context, *file) : ObjectView{};
        if (stream.kind == ObjectKind::Stream) {
            const std::optional<ObjectView> dict = context.source().stream_dictionary(stream);
            const std::optional<ObjectView> params =
                dict ? dictionary_entry(context, *dict, "Params") : std::nullopt;
            const std::optional<ObjectView> size =
                params ? dict_get(ctx, *params, "Size") : std::nullopt;
            // The declared /Size counts only as an Integer. For /Size (99), a string, on a 6-byte
            // stream the entry gets the stored length 6; a hex-encoded stream of 23 stored bytes
            // with /Size 11 gets 11.
            if (size && size->kind == ObjectKind::Integer)
                entry.size = static_cast<std::uint64_t>(integer_value(ctx, *size));
            else
                entry.size = context.stored_length(stream);
        }
    }
    // Runs even without /EF, so an external file is listed by its name with no size.
    if (std::optional<std::string> name = dict_text(context, *spec, "UF")) {
        entry.name = std::move(*name);
    } else if (std::optional<std::string> short_name = dict_text(context, *spec, "F")) {
        entry.name = std::move(*short_name);
    }
    entry.description = dict_text(context, *spec, "Desc");
    return entry;
}

std::expected<std::vector<std::uint8_t>, std::string> read_attachment(
    const cos::SharedBytes& bytes, const std::optional<std::string>& password,
    const AttachmentEntry& entry) {
    // The caller sees std::expected as the one way to fail, so anything thrown while parsing or
    // decoding has to be caught here.
    try {
        return read_guarded(bytes, password, entry);
    } catch (...) {
        return std::unexpected("reading the attachment crashed: " +
                               render::panic_message(std::current_exception()));
    }
}

std::vector<std::pair<std::string, std::string>> custom_info_entries(InspectContext& context,
                                                                     ObjectView info,
                                                                     std::size_t limit) {
    fz_context* ctx = context.fz();
    std::vector<std::pair<std::string, std::string>> entries;
    // The entries of a stream are in its dictionary, so that takes the stream's place; info is
    // passed by value and can be replaced.
    if (info.kind == ObjectKind::Stream) {
        const std::optional<ObjectView> dict = context.source().stream_dictionary(info);
        if (!dict) return entries;
        info = *dict;
    }
    // The limit counts entries kept, not keys looked at: skipped keys use none of it.
    for (std::size_t i = 0, n = dict_length(ctx, info); i < n && entries.size() < limit; ++i) {
        const std::string_view key = dict_key(ctx, info, i);
        if (std::find(kStandardInfoKeys.begin(), kStandardInfoKeys.end(), key) !=
            kStandardInfoKeys.end())
            continue;
        // Resolved before the kind check, so /Dept 4 0 R with object 4 as (Sales) counts as a
        // string.
        const ObjectView value = resolve_or_self(context, dict_value(ctx, info, i));
        if (value.kind != ObjectKind::String) continue;
        const std::optional<std::string_view> raw = context.text_bytes(value);
        if (!raw) continue;
        std::string text = trim_text(decode_text_bytes(*raw));
        // Tested after trimming, so a value of spaces alone is left out.
        if (text.empty()) continue;
        // A key may hold bytes that are not UTF-8; /Bad#FF becomes "Bad" followed by U+FFFD.
        entries.emplace_back(base::utf8_lossy(key), std::move(text));
    }
    return entries;
}

}  // namespace ts::inspect
