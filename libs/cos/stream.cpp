/*
 * Turns a stream's /Filter and /DecodeParms into a list of filter steps and runs the raw bytes
 * through all or some of them. stream_filters builds the list from the dictionary, or from the
 * resolved entries while they still match it. The decode operations shorten that list where needed
 * and pass it to decode_with, which refuses unresolved references and applies the limit. The scan
 * feeds a sink directly where it can and otherwise falls back on decode_with.
 */
#include "cos/stream.hpp"

#include <algorithm>
#include <span>

#include "filters/filters.hpp"

namespace ts::cos {

namespace {

// The /Filter and /DecodeParms values that name the chain: the resolved
// ones while the dictionary still holds what was resolved.
struct ChainEntries {
    // Null when there is no such entry. Both pointers borrow from the stream, so they hold only
    // while its dictionary and resolved entries stay unchanged.
    const Object* filter = nullptr;
    const Object* decode_parms = nullptr;
};

bool same_entry(const Object* entry, const Object& written) {
    // An absent entry was recorded as Null when resolved, so the two count as equal.
    return entry ? objects_equal(*entry, written) : written.is_null();
}

ChainEntries chain_entries(const Stream& stream) {
    ChainEntries entries{dict_get(stream.dict, "Filter"), dict_get(stream.dict, "DecodeParms")};
    const ResolvedFilterEntries* resolved = stream.resolved_filters.get();
    // Both entries must match. If only /DecodeParms was replaced, the resolved /Filter is dropped
    // too, so old and new halves are never mixed.
    if (resolved && same_entry(entries.filter, resolved->written_filter) &&
        same_entry(entries.decode_parms, resolved->written_decode_parms)) {
        // The pointers are now set even for absent entries. The Null objects they then point to
        // match none of the kinds tested later, so they act like no entry.
        entries = {&resolved->filter, &resolved->decode_parms};
    }
    return entries;
}

// The /Filter names in order; entries of other kinds are skipped.
std::vector<std::string_view> filter_names(const Object* filter) {
    // The views point into the Name objects and must not outlive them.
    std::vector<std::string_view> names;
    if (!filter) return names;
    if (const Name* name = filter->as_name()) {
        names.push_back(name->bytes);
    } else if (const Array* array = filter->as_array()) {
        for (const auto& element : *array) {
            if (const Name* name = element.as_name()) names.push_back(name->bytes);
        }
    }
    return names;
}

// The /DecodeParms dictionary of the filter at `position`, if any.
const Dictionary* decode_parms_at(const Object* parms, std::size_t position) {
    if (!parms) return nullptr;
    // A lone dictionary belongs to the first filter; later ones keep their defaults.
    if (const Dictionary* dict = parms->as_dict()) return position == 0 ? dict : nullptr;
    const Array* array = parms->as_array();
    if (!array || position >= array->size()) return nullptr;
    const Object& element = (*array)[position];
    if (const Dictionary* dict = element.as_dict()) return dict;
    if (const Stream* stream = element.as_stream()) return &stream->dict;
    return nullptr;
}

void read_param(const Dictionary* parms, std::string_view key, std::int64_t& field) {
    if (!parms) return;
    // A missing or non-integer value leaves the default already in `field`.
    if (auto value = dict_get_int(*parms, key)) field = *value;
}

bool is_or_holds_reference(const Object* value) {
    if (!value) return false;
    if (value->as_ref()) return true;
    const Array* array = value->as_array();
    return array && std::any_of(array->begin(), array->end(),
                                [](const Object& element) { return element.as_ref() != nullptr; });
}

bool has_unresolved_chain(const Stream& stream) {
    // Looks at the entries in effect, so a stream whose references have been resolved passes,
    // though has_indirect_filter_entries is still true for its dictionary.
    const ChainEntries entries = chain_entries(stream);
    return is_or_holds_reference(entries.filter) || is_or_holds_reference(entries.decode_parms);
}

PdfResult<Bytes> decode_with(const Stream& stream, std::span<const filters::FilterSpec> chain,
                             std::size_t limit, bool strict) {
    // Must come first: stream_filters skips a reference as it is not a name, so the chain may be
    // empty and the raw bytes would be returned as decoded.
    if (has_unresolved_chain(stream)) {
        return std::unexpected(
            PdfError::decode("/Filter or /DecodeParms refers to an object that was not resolved"));
    }
    const auto raw = stream.raw_bytes();
    // With no step to enforce the limit it is checked here. Data of exactly `limit` bytes passes.
    if (chain.empty() && raw.size() > limit) {
        return std::unexpected(
            PdfError::decode(filters::FilterError::limit_exceeded(limit).message()));
    }
    auto output = filters::apply_filters(chain, raw, limit, strict);
    if (!output) return std::unexpected(PdfError::decode(output.error().message()));
    return std::move(output->bytes);
}

}  // namespace

bool has_indirect_filter_entries(const Dictionary& dict) {
    return is_or_holds_reference(dict_get(dict, "Filter")) ||
           is_or_holds_reference(dict_get(dict, "DecodeParms"));
}

std::vector<filters::FilterSpec> stream_filters(const Stream& stream) {
    const ChainEntries entries = chain_entries(stream);
    const auto names = filter_names(entries.filter);
    const Object* parms = entries.decode_parms;
    std::vector<filters::FilterSpec> chain;
    for (std::size_t position = 0; position < names.size(); ++position) {
        // Crypt is handled by decryption; it keeps its position for the
        // parameters of the filters after it.
        if (names[position] == "Crypt") continue;
        filters::FilterSpec spec;
        // An unknown name still makes a step, so the data is not passed on as if that filter had
        // been applied.
        spec.kind = filters::filter_kind_from_name(names[position]);
        const Dictionary* params = decode_parms_at(parms, position);
        read_param(params, "Predictor", spec.predictor);
        read_param(params, "Colors", spec.colors);
        read_param(params, "BitsPerComponent", spec.bits_per_component);
        read_param(params, "Columns", spec.columns);
        read_param(params, "EarlyChange", spec.early_change);
        chain.push_back(std::move(spec));
    }
    return chain;
}

PdfResult<Bytes> decode_stream(const Stream& stream, std::size_t limit) {
    const auto chain = stream_filters(stream);
    return decode_with(stream, chain, std::min(limit, kMaxDecodeLimit), false);
}

PdfResult<Bytes> decode_stream_strict(const Stream& stream) {
    const auto chain = stream_filters(stream);
    return decode_with(stream, chain, kMaxDecodeLimit, true);
}

PdfResult<Bytes> decode_to_image_filter(const Stream& stream, std::size_t limit) {
    const auto chain = stream_filters(stream);
    std::span<const filters::FilterSpec> steps(chain);
    // Only the last step is dropped; an image filter earlier in the chain stays.
    if (!steps.empty() && filters::is_image_filter(steps.back().kind.type))
        steps = steps.first(steps.size() - 1);
    return decode_with(stream, steps, std::min(limit, kMaxDecodeLimit), true);
}

PdfResult<Bytes> decode_first_filter(const Stream& stream, std::size_t limit) {
    const auto chain = stream_filters(stream);
    // first(1) on an empty span is undefined, hence the minimum.
    const auto first = std::span(chain).first(std::min<std::size_t>(chain.size(), 1));
    return decode_with(stream, first, std::min(limit, kMaxDecodeLimit), true);
}

bool scan_decoded_stream(const Stream& stream, std::size_t limit, const DecodedPieceSink& sink) {
    limit = std::min(limit, kMaxDecodeLimit);
    const auto chain = stream_filters(stream);
    // False covers a refused chain and a failed decode as well as a sink that read to the end, so
    // it does not prove that all the data was seen.
    if (has_unresolved_chain(stream)) return false;
    const auto raw = stream.raw_bytes();
    // Cuts at the limit where decode_with would fail: 11 bytes with a limit of 10 give the sink
    // the first 10.
    if (chain.empty()) return !sink(raw.first(std::min(raw.size(), limit)));
    // Predictor 1 means none. Any other value needs a further pass over the inflated rows, so it
    // takes the whole decode below.
    if (chain.size() == 1 && chain.front().kind.type == filters::FilterType::FlateDecode &&
        chain.front().predictor == 1) {
        return filters::scan_flate(raw, limit, sink);
    }
    // Other chains are decoded whole, within the limit, as they are rare
    // where a search through decoded data is wanted.
    const PdfResult<Bytes> decoded = decode_with(stream, chain, limit, false);
    return decoded && !sink(*decoded);
}

Stream new_flate_stream(Dictionary dict, std::span<const std::uint8_t> bytes, int level) {
    // Both entries change together, as parameters left from the old chain would be applied to the
    // new Flate step.
    dict_set(dict, "Filter", name_object("FlateDecode"));
    dict_remove(dict, "DecodeParms");
    return new_stream(std::move(dict), filters::flate_encode(bytes, level));
}

}  // namespace ts::cos
