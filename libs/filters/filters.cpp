/*
 * Decodes data through a chain of filters, feeding each step's output to the next. apply_filters
 * first refuses a chain with a type that is_decodable rejects, then calls run_step for each entry,
 * which picks the decoder and, for Flate and LZW, passes the result through with_predictor.
 * Corrupt steps carry their partial output along, so a lenient caller can go on from it.
 */
#include "filters/filters.hpp"

#include "filters/ascii85.hpp"
#include "filters/asciihex.hpp"
#include "filters/lzw.hpp"
#include "filters/runlength.hpp"

namespace ts::filters {

namespace {

// Must list the same types as the switch in run_step: a type missing here is refused even if
// run_step can decode it.
bool is_decodable(FilterType type) {
    switch (type) {
        case FilterType::FlateDecode:
        case FilterType::LZWDecode:
        case FilterType::ASCIIHexDecode:
        case FilterType::ASCII85Decode:
        case FilterType::RunLengthDecode:
            return true;
        default:
            return false;
    }
}

// The predictor runs over a step's output, or over its partial output when
// the step failed; the step keeps its own error either way.
StepResult with_predictor(StepResult decoded, const FilterSpec& spec, std::string_view name) {
    if (decoded) return apply_predictor(spec, std::move(*decoded), name);
    StepFailure& failure = decoded.error();
    // Other failures, such as a passed limit, go back untouched.
    if (failure.error.kind == FilterError::Kind::Corrupt) {
        auto predicted = apply_predictor(spec, std::move(failure.partial), name);
        // If the predictor fails as well, the rows it finished become the partial output and its
        // own error is dropped.
        failure.partial = predicted ? std::move(*predicted) : std::move(predicted.error().partial);
    }
    return decoded;
}

StepResult run_step(const FilterSpec& spec, ByteSpan input, std::size_t limit) {
    const std::string_view name = canonical_name(spec.kind.type);
    switch (spec.kind.type) {
        case FilterType::FlateDecode:
            return with_predictor(flate_decode(input, limit), spec, name);
        case FilterType::LZWDecode:
            return with_predictor(lzw_decode(input, limit, spec.early_change != 0), spec, name);
        case FilterType::ASCIIHexDecode:
            return asciihex_decode(input, limit);
        case FilterType::ASCII85Decode:
            return ascii85_decode(input, limit);
        case FilterType::RunLengthDecode:
            return runlength_decode(input, limit);
        default:
            return step_failed(FilterError::unsupported(filter_kind_name(spec.kind)));
    }
}

}  // namespace

std::expected<FilterOutput, FilterError> apply_filters(std::span<const FilterSpec> chain,
                                                       ByteSpan input, std::size_t limit,
                                                       bool strict) {
    for (const auto& spec : chain) {
        if (!is_decodable(spec.kind.type)) {
            return std::unexpected(FilterError::unsupported(filter_kind_name(spec.kind)));
        }
    }

    FilterOutput output;
    if (chain.empty()) {
        // No step runs here, so `limit` is not applied to the copy.
        output.bytes.assign(input.begin(), input.end());
        return output;
    }
    ByteSpan current = input;  // the first step reads the caller's bytes, uncopied
    for (const auto& spec : chain) {
        auto step = run_step(spec, current, limit);
        if (step) {
            // `current` may still point into the old output.bytes, so that buffer is replaced only
            // now, when run_step has finished reading it.
            output.bytes = std::move(*step);
        } else {
            StepFailure& failure = step.error();
            if (strict || failure.error.kind != FilterError::Kind::Corrupt) {
                return std::unexpected(std::move(failure.error));
            }
            output.bytes = std::move(failure.partial);
            // Stays set even if later steps succeed.
            output.damaged = true;
        }
        // Set again after each step, since the assignment above leaves the old view dangling.
        current = output.bytes;
    }
    return output;
}

}  // namespace ts::filters
