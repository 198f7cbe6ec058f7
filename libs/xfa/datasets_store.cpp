/*
 * Applies changes to a form's datasets text and stores the result in the PDF. store_datasets finds
 * the XFA entry, decodes its text, runs the operations in order, checks that the result parses,
 * writes a stream and links it back into the form dictionary. The entry is either an array of
 * named packets or one stream with the whole XDP, and `whole_xdp` carries that difference through.
 * All checks come before the first write, so an outcome with `written` false means an unchanged
 * document. Obstacles in the data give warnings; an error is returned when the catalog cannot take
 * the form.
 */
#include "xfa/datasets_store.hpp"

#include <fmt/format.h>

#include <limits>

#include "base/utf8.hpp"
#include "cos/object_dictionary.hpp"
#include "cos/stream.hpp"
#include "xfa/acroform_store.hpp"
#include "xfa/datasets.hpp"
#include "xfa/form_access.hpp"
#include "xfa/packets.hpp"
#include "xfa/xml_edit.hpp"
#include "xfa/xml_reader.hpp"

namespace ts::xfa {

namespace {

// The item may be a reference or the string itself, so it is resolved first. The decoded text is
// compared, not the raw bytes, and an item of another type is no match.
bool is_text_string(const cos::Document& document, const cos::Object& item, std::string_view text) {
    const cos::SharedObject resolved = cos::resolve_object(document, item);
    const cos::PdfString* string = resolved->as_string();
    return string != nullptr && cos::decode_text_string(string->bytes) == text;
}

// Ignores the reader's events, because check_datasets_text needs just the result of the read.
struct WellFormedSink final : XmlEventSink {
    void start_element(std::string_view, std::string_view) override {}
    void end_element() override {}
    void text(std::string_view) override {}
    void other() override {}
};

// Borrows the bytes without copying, so the text must stay alive while the stream is built from
// it.
std::span<const std::uint8_t> byte_span(std::string_view bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// Byte order is set here by hand, independent of the machine: 0xFEFF is written as FE FF for
// big-endian and FF FE for little-endian.
void append_utf16(std::string& out, char16_t unit, bool big_endian) {
    const auto high = static_cast<char>(unit >> 8);
    const auto low = static_cast<char>(unit & 0xFF);
    out += big_endian ? high : low;
    out += big_endian ? low : high;
}

// The text as stored; plain UTF-8 needs no copy of a large packet.
std::string packet_bytes(std::string text, XfaTextEncoding encoding) {
    if (encoding == XfaTextEncoding::Utf8) return text;
    return encode_xfa_text(text, encoding);
}

}  // namespace

// Names and packets alternate, so the search moves in steps of two. The bound makes sure that a
// packet follows the returned index: callers read `at + 1` without a check, and a last name
// without a packet is not found. The first match wins.
std::optional<std::size_t> find_datasets_entry(const cos::Document& document,
                                               const cos::Array& items) {
    for (std::size_t at = 0; at + 1 < items.size(); at += 2) {
        if (is_text_string(document, items[at], "datasets")) return at;
    }
    return std::nullopt;
}

std::string encode_xfa_text(std::string_view text, XfaTextEncoding encoding) {
    const bool utf8 = encoding == XfaTextEncoding::Utf8 || encoding == XfaTextEncoding::Utf8Bom;
    if (utf8) {
        std::string out = encoding == XfaTextEncoding::Utf8Bom ? "\xEF\xBB\xBF" : "";
        out += text;
        return out;
    }
    const bool big_endian =
        encoding == XfaTextEncoding::Utf16Be || encoding == XfaTextEncoding::Utf16BeBom;
    std::string out;
    // A UTF-8 byte gives at most one 16-bit unit, so two bytes for each input byte are enough,
    // plus two for the byte-order mark.
    out.reserve(text.size() * 2 + 2);
    if (encoding == XfaTextEncoding::Utf16BeBom || encoding == XfaTextEncoding::Utf16LeBom) {
        append_utf16(out, 0xFEFF, big_endian);
    }
    std::size_t at = 0;
    while (at < text.size()) {
        // The call moves `at` past the character it reads; the loop has no other step.
        const char32_t c = base::next_code_point(text, at);
        // Characters above U+FFFF need a surrogate pair. For U+1F600 the rest is 0xF600: its upper
        // ten bits, 0x3D, give 0xD83D and its lower ten, 0x200, give 0xDE00.
        if (c >= 0x10000) {
            append_utf16(out, static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)), big_endian);
            append_utf16(out, static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)), big_endian);
        } else {
            append_utf16(out, static_cast<char16_t>(c), big_endian);
        }
    }
    return out;
}

// Overwrites the old object in place when the caller named that very reference as reusable.
// Otherwise, and for a value that is no reference, it adds a new object and leaves the old stream
// as it is. Callers must link the returned reference, since it may differ from the old one.
cos::Reference store_datasets_stream(cos::Document& document, const cos::Object& old_value,
                                     std::optional<cos::Reference> reusable,
                                     std::string_view bytes) {
    cos::Stream stream = cos::new_flate_stream(cos::Dictionary{}, byte_span(bytes));
    const cos::Reference* old = old_value.as_ref();
    if (old != nullptr && reusable && *old == *reusable) {
        cos::set_object(document, old->number, old->generation, cos::Object(std::move(stream)));
        return *old;
    }
    return {cos::add_object(document, cos::Object(std::move(stream))), 0};
}

// Each way to fail adds its own warning and gives nothing. The encoding found comes back with the
// text, so the store can write the packet in the encoding it had.
std::optional<XfaText> read_datasets_text(const cos::Document& document, const cos::Object& packet,
                                          std::vector<std::string>& warnings) {
    const cos::SharedObject resolved = cos::resolve_object(document, packet);
    const cos::Stream* stream = resolved->as_stream();
    if (stream == nullptr) {
        warnings.emplace_back(
            "The XFA data packet is not a stream; the field values were not written to it");
        return std::nullopt;
    }
    auto bytes = decode_whole_packet(*stream);
    if (!bytes) {
        warnings.push_back(fmt::format(
            "The XFA data could not be decoded ({}); the field values were not written to it",
            cos::pdf_error_text(bytes.error())));
        return std::nullopt;
    }
    std::optional<XfaText> text = decode_xfa_text(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!text) {
        warnings.emplace_back(
            "The XFA data is neither UTF-8 nor UTF-16; the field values were not written to it, "
            "so it stays as it was");
    }
    return text;
}

bool check_datasets_text(std::string_view text, bool whole_xdp,
                         std::vector<std::string>& warnings) {
    // Tested before parsing, so an oversized text costs no read. A text of exactly the limit
    // passes.
    if (text.size() > kDatasetsTextLimit) {
        warnings.push_back(
            fmt::format("The XFA data would be larger than {} MB; it was not written",
                        kDatasetsTextLimit / 1'048'576));
        return false;
    }
    // Only whether it parses matters: no tree is built.
    WellFormedSink sink;
    // Depth is not limited in this check, while the node limit still holds.
    const std::size_t any_depth = std::numeric_limits<std::size_t>::max();
    if (read_xml_events(text, kDatasetsNodeLimit, any_depth, sink)) return true;
    // A packet in an array may be a fragment that uses prefixes declared outside it, so it gets a
    // second try between the wrapper's tags. A whole XDP has to parse as it stands.
    if (!whole_xdp) {
        const std::string wrapped =
            wrapper_start_tag() + std::string(text) + std::string(kWrapperEndTag);
        if (read_xml_events(wrapped, kDatasetsNodeLimit, any_depth, sink)) return true;
    }
    warnings.emplace_back(
        "The XFA data would not be well-formed XML after this change; it was not written");
    return false;
}

// Each operation sees the text left by the ones before it. Nothing is returned when no operation
// changed the text, which tells the caller that there is nothing to write.
std::optional<std::string> apply_datasets_ops(std::string_view text, bool whole_xdp,
                                              const std::vector<DatasetsOp>& ops,
                                              std::vector<std::string>& warnings) {
    std::optional<std::string> current;
    for (const DatasetsOp& op : ops) {
        // Kept apart from `current`, so an operation that gives nothing does not wipe out the
        // earlier changes.
        std::optional<std::string> next =
            apply_datasets_op(current ? std::string_view(*current) : text, whole_xdp, op, warnings);
        if (next) current = std::move(next);
    }
    return current;
}

std::expected<StoreOutcome, XfaError> store_datasets(cos::Document& document,
                                                     const std::vector<DatasetsOp>& ops,
                                                     std::optional<cos::Reference> reusable) {
    StoreOutcome outcome;
    // Without operations, a form dictionary or an XFA entry there is nothing to store, and the
    // outcome comes back unwritten and without a warning.
    if (ops.empty()) return outcome;
    std::optional<AcroFormRef> acroform = acroform_dictionary(document);
    if (!acroform) return outcome;
    cos::Dictionary& form = acroform->dictionary;
    const cos::Object* xfa_entry = cos::dict_get(form, "XFA");
    if (xfa_entry == nullptr) return outcome;
    // Kept unresolved, because store_datasets_stream compares its reference with the reusable one
    // and a resolved stream no longer tells its number. It is a copy, since the entry in `form` is
    // replaced later.
    const cos::Object xfa_value = *xfa_entry;
    const cos::SharedObject xfa = cos::resolve_object(document, xfa_value);

    if (const cos::Array* array = xfa->as_array()) {
        // Changes go to a copy, which ends up directly in the form dictionary. An array stored as
        // an object of its own is not altered.
        cos::Array items = *array;
        if (const std::optional<std::size_t> name_at = find_datasets_entry(document, items)) {
            const cos::Object packet = items[*name_at + 1];
            std::optional<XfaText> text = read_datasets_text(document, packet, outcome.warnings);
            if (!text) return outcome;
            std::optional<std::string> changed =
                apply_datasets_ops(text->text, false, ops, outcome.warnings);
            if (!changed || !check_datasets_text(*changed, false, outcome.warnings)) return outcome;
            const cos::Reference written = store_datasets_stream(
                document, packet, reusable, packet_bytes(std::move(*changed), text->encoding));
            // The reference alone is swapped; the name before it and the other packets keep their
            // places.
            items[*name_at + 1] = cos::Object(written);
            outcome.datasets_ref = written;
        } else {
            // With no datasets packet, one is built from the first DatasetsBatch, and the
            // operations after it run on that new text. When there is no batch, as with a lone
            // DatasetsImport, nothing is written.
            const auto batch = std::ranges::find_if(ops, [](const DatasetsOp& op) {
                return std::holds_alternative<DatasetsBatch>(op);
            });
            if (batch == ops.end()) return outcome;
            std::string text = new_datasets_packet(
                new_data_xml(std::get<DatasetsBatch>(*batch).values, outcome.warnings));
            const std::vector<DatasetsOp> rest(batch + 1, ops.end());
            // No result here means that the later operations changed nothing; the packet built
            // from the batch is still stored.
            if (std::optional<std::string> changed =
                    apply_datasets_ops(text, false, rest, outcome.warnings)) {
                text = std::move(*changed);
            }
            if (!check_datasets_text(text, false, outcome.warnings)) return outcome;
            const cos::Reference written = {
                cos::add_object(document, cos::Object(cos::new_flate_stream(cos::Dictionary{},
                                                                            byte_span(text)))),
                0};
            // The packets in array order make up one XDP, so the new pair must stand before the
            // postamble that closes it. Without a postamble it goes to the end.
            const auto postamble = std::ranges::find_if(items, [&](const cos::Object& item) {
                return is_text_string(document, item, "postamble");
            });
            // The insertion may move the array's storage, so the returned iterator is used to put
            // the reference directly after its name.
            const auto at =
                items.insert(postamble, cos::Object(cos::text_string_object("datasets")));
            items.insert(at + 1, cos::Object(written));
            outcome.datasets_ref = written;
        }
        cos::dict_set(form, "XFA", cos::Object(std::move(items)));
    } else if (xfa->as_stream() != nullptr) {
        // The single stream holds the template and other packets too, so the operations and the
        // check are told that this is a whole XDP.
        std::optional<XfaText> text = read_datasets_text(document, xfa_value, outcome.warnings);
        if (!text) return outcome;
        std::optional<std::string> changed =
            apply_datasets_ops(text->text, true, ops, outcome.warnings);
        if (!changed || !check_datasets_text(*changed, true, outcome.warnings)) return outcome;
        const cos::Reference written = store_datasets_stream(
            document, xfa_value, reusable, packet_bytes(std::move(*changed), text->encoding));
        cos::dict_set(form, "XFA", cos::Object(written));
        outcome.datasets_ref = written;
    } else {
        return outcome;
    }

    // A form dictionary with its own object is replaced under the same number, so references to it
    // stay valid. A direct one lies inside the catalog, which has to be stored again and can fail.
    if (acroform->indirect) {
        cos::set_object(document, acroform->reference.number, acroform->reference.generation,
                        cos::Object(std::move(form)));
    } else if (auto stored = store_acroform_in_catalog(
                   document, *cos::trailer_root_ref(document.trailer), std::move(form));
               !stored) {
        return std::unexpected(XfaError(XfaError::Pdf{std::move(stored.error())}));
    }
    // Set after the form is linked, so each early return above reports that nothing was written.
    outcome.written = true;
    return outcome;
}

}  // namespace ts::xfa
