#pragma once
// The value types shared by every decoder of the filters library: the kind of
// a filter step, its decode parameters and the ways a step can fail.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ts::filters {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

enum class FilterType {
    FlateDecode,
    LZWDecode,
    ASCIIHexDecode,
    ASCII85Decode,
    RunLengthDecode,
    DCTDecode,
    JPXDecode,
    JBIG2Decode,
    CCITTFaxDecode,
    Crypt,
    Other
};

struct FilterKind {
    FilterType type = FilterType::FlateDecode;
    std::string other;  // the filter's name as text when `type` is Other

    friend bool operator==(const FilterKind&, const FilterKind&) = default;
};

// Exact, case-sensitive match of a filter name (one leading "/" is dropped);
// an unknown name gives Other holding the name read as UTF-8.
FilterKind filter_kind_from_name(std::string_view name);
// The canonical name used in messages; Other gives its own text.
std::string filter_kind_name(const FilterKind& kind);
// Canonical name of every type but Other (which has none of its own).
std::string_view canonical_name(FilterType type);
// The codecs that decode to image samples (DCT, JPX, JBIG2, CCITT fax): they
// end a chain and only image readers decode them.
bool is_image_filter(FilterType type);

// One step of a filter chain with its decode parameters. Only Flate and LZW
// steps read the first four parameters; only LZW reads `early_change`.
struct FilterSpec {
    FilterKind kind;
    std::int64_t predictor = 1;
    std::int64_t colors = 1;
    std::int64_t bits_per_component = 8;
    std::int64_t columns = 1;
    std::int64_t early_change = 1;  // any non-zero value means early change

    friend bool operator==(const FilterSpec&, const FilterSpec&) = default;
};

struct FilterError {
    enum class Kind { Corrupt, LimitExceeded, Unsupported };

    Kind kind = Kind::Corrupt;
    std::string filter;       // Corrupt: canonical name of the failing filter
    std::string detail;       // Corrupt: what was wrong
    std::uint64_t limit = 0;  // LimitExceeded
    std::string name;         // Unsupported: the refused filter

    static FilterError corrupt(std::string_view filter, std::string detail) {
        return {Kind::Corrupt, std::string(filter), std::move(detail), 0, {}};
    }
    static FilterError limit_exceeded(std::uint64_t limit) {
        return {Kind::LimitExceeded, {}, {}, limit, {}};
    }
    static FilterError unsupported(std::string name) {
        return {Kind::Unsupported, {}, {}, 0, std::move(name)};
    }

    std::string message() const;
    friend bool operator==(const FilterError&, const FilterError&) = default;
};

// What a failed step leaves behind: the bytes produced before the failure.
struct StepFailure {
    Bytes partial;
    FilterError error;
};

using StepResult = std::expected<Bytes, StepFailure>;

inline std::unexpected<StepFailure> step_failed(FilterError error, Bytes partial = {}) {
    return std::unexpected(StepFailure{std::move(partial), std::move(error)});
}

inline std::unexpected<StepFailure> limit_failure(std::uint64_t limit) {
    return step_failed(FilterError::limit_exceeded(limit));
}

// "0x" followed by two lower-case hexadecimal digits, as messages show bytes.
std::string hex_byte(std::uint8_t byte);

}  // namespace ts::filters
