#pragma once
// The one JSON reader of the settings and the recovery metadata: a small tree
// that keeps members in their order, duplicates included, with the byte range
// of every value, so readers can refuse a member named twice and report where
// reading stopped. Nesting is bounded at 128 arrays or objects.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ts::ui {

inline constexpr std::size_t kJsonMaxDepth = 128;
// Bounds the tree's memory (about 50 bytes a value) whatever the text holds.
inline constexpr std::size_t kJsonMaxValues = 1'000'000;

struct JsonMember;

struct JsonValue {
    using Array = std::vector<JsonValue>;
    using Object = std::vector<JsonMember>;
    // Integers that fit keep their kind; larger ones arrive as doubles.
    std::variant<std::nullptr_t, bool, std::int64_t, std::uint64_t, double, std::string, Array,
                 Object>
        data;
    std::size_t end = 0;  // byte offset just past the value's last character

    bool is_null() const { return std::holds_alternative<std::nullptr_t>(data); }
    const bool* as_bool() const { return std::get_if<bool>(&data); }
    const std::string* as_string() const { return std::get_if<std::string>(&data); }
    const Array* as_array() const { return std::get_if<Array>(&data); }
    const Object* as_object() const { return std::get_if<Object>(&data); }
    bool is_number() const;
    // Any number as a 64-bit float.
    std::optional<double> as_double() const;
    // A non-negative integer written without fraction or exponent.
    std::optional<std::uint64_t> as_unsigned() const;
};

struct JsonMember {
    std::string name;
    std::size_t name_end = 0;  // byte offset just past the name's closing quote
    JsonValue value;
};

// The last member of that name (the settings record's own lookup).
const JsonValue* find_member(const JsonValue& object, std::string_view name);

enum class JsonErrorKind : std::uint8_t {
    Syntax,      // with the reader's own description
    EndOfInput,  // the text ended inside a value
    TrailingCharacters,
    RecursionLimit,
    TooManyValues,
};

struct JsonReadError {
    JsonErrorKind kind = JsonErrorKind::Syntax;
    std::size_t offset = 0;  // where reading stopped
    std::string detail;      // for syntax errors
};

// The whole text as one value; after it only spaces, tabs, line feeds and
// carriage returns may follow.
std::expected<JsonValue, JsonReadError> parse_json_tree(std::string_view text);

// 1-based line and column of the character before `offset` (column 0 at a
// line's start), as the recovery metadata errors give them.
struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 0;
};
TextPosition position_at(std::string_view text, std::size_t offset);

// The value as nlohmann JSON (a member named twice keeps its last value).
nlohmann::json to_nlohmann(const JsonValue& value);

}  // namespace ts::ui
