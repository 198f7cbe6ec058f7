/*
 * Writes the metadata of a snapshot as JSON and reads it back, with errors placed by line and
 * column. Reading first parses the bytes into a tree, then MetaReader fills a RecoveryMeta from an
 * object or from an array of values in field order. A failure carries a byte offset, which is
 * turned into a position at the end. The order of the field table ties the parts together: an
 * index into it selects the case in `take`, the place in the array form and the fields an object
 * must have.
 */
#include "ui/recovery/recovery_meta.hpp"

#include <fmt/format.h>

#include <array>

#include "ui/settings/json_describe.hpp"
#include "ui/settings/json_tree.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kExpected = "struct RecoveryMeta";
// A change of order or a new field also touches the cases of `take`, the list of required indexes
// in read_object and recovery_meta_to_json.
constexpr std::array<std::string_view, 6> kFields = {"key",      "name",      "path",
                                                     "saved_at", "encrypted", "instance"};

// A field's value check; the error text names what was expected.
struct Failure {
    std::string text;
    std::size_t offset = 0;
};

// Fills `meta` field by field, so after a failure it is only partly set and must not be used. It
// keeps a view of the text, which has to outlive it.
class MetaReader {
  public:
    explicit MetaReader(std::string_view text) : text_(text) {}

    // Field `index` of the table from `value`.
    std::optional<Failure> take(std::size_t index, const JsonValue& value) {
        switch (index) {
            case 0:
                return take_text(value, meta.key);
            case 1:
                return take_text(value, meta.name);
            case 2:
                return take_optional_text(value, meta.path);
            case 3:
                // Negative integers get a text of their own: -5 reads "invalid value: integer
                // `-5`, expected u64", while a string in the same place is an invalid type.
                if (const auto* i = std::get_if<std::int64_t>(&value.data); i && *i < 0) {
                    return Failure{fmt::format("invalid value: integer `{}`, expected u64", *i),
                                   value.end};
                }
                if (auto number = value.as_unsigned()) {
                    meta.saved_at = *number;
                    return std::nullopt;
                }
                return invalid_type(value, "u64");
            case 4:
                if (const bool* flag = value.as_bool()) {
                    meta.encrypted = *flag;
                    return std::nullopt;
                }
                return invalid_type(value, "a boolean");
            // Index 5, the instance: both callers stay below the size of the table.
            default:
                return take_optional_text(value, meta.instance);
        }
    }

    // The value must be an object, as the pointer is used unchecked. Members are read in the order
    // of the text and the first failure ends the reading; missing fields are looked for only after
    // that.
    std::optional<Failure> read_object(const JsonValue& object) {
        std::array<bool, kFields.size()> seen{};
        for (const JsonMember& member : *object.as_object()) {
            std::size_t index = 0;
            while (index < kFields.size() && kFields[index] != member.name) ++index;
            // Unknown names are passed over, so metadata with additional fields can still be read.
            if (index == kFields.size()) continue;
            // Checked before the value is read: a repeated field is reported as a duplicate even
            // if its second value is of the wrong type.
            if (seen[index]) {
                return Failure{fmt::format("duplicate field `{}`", member.name), member.name_end};
            }
            seen[index] = true;
            if (auto failure = take(index, member.value)) return failure;
        }
        // Path and instance, 2 and 5, may be left out. If several others are missing, the first in
        // table order is named.
        for (std::size_t index : {0, 1, 3, 4}) {
            if (!seen[index]) {
                return Failure{fmt::format("missing field `{}`", kFields[index]), object.end};
            }
        }
        return std::nullopt;
    }

    // Stricter than the object form: all six places must be there, with null for an absent path or
    // instance. Values are checked before the length, so ["k", "n"] fails with "invalid length 2,
    // expected struct RecoveryMeta with 6 elements", but [1] fails on the type of its first value.
    std::optional<Failure> read_array(const JsonValue& array) {
        const auto& items = *array.as_array();
        for (std::size_t index = 0; index < items.size() && index < kFields.size(); ++index) {
            if (auto failure = take(index, items[index])) return failure;
        }
        if (items.size() < kFields.size()) {
            return Failure{fmt::format("invalid length {}, expected {} with {} elements",
                                       items.size(), kExpected, kFields.size()),
                           array.end};
        }
        if (items.size() > kFields.size()) {
            // The error points at the seventh element, found from the end of the sixth.
            return Failure{"trailing characters", start_after_comma(items[kFields.size() - 1].end)};
        }
        return std::nullopt;
    }

    RecoveryMeta meta;

  private:
    static std::optional<Failure> invalid_type(const JsonValue& value, std::string_view expected) {
        return Failure{
            fmt::format("invalid type: {}, expected {}", describe_json_value(value), expected),
            value.end};
    }
    static std::optional<Failure> take_text(const JsonValue& value, std::string& out) {
        const std::string* text = value.as_string();
        if (!text) return invalid_type(value, "a string");
        out = *text;
        return std::nullopt;
    }
    static std::optional<Failure> take_optional_text(const JsonValue& value,
                                                     std::optional<std::string>& out) {
        if (value.is_null()) {
            out.reset();
            return std::nullopt;
        }
        // take_text needs a string to write into. If the value is not text, an empty one is left
        // behind, but the whole read fails then.
        out.emplace();
        return take_text(value, *out);
    }
    // Where the element after the one ending at `end` begins (reported as
    // the offset just past its first character).
    std::size_t start_after_comma(std::size_t end) const {
        // In `null, 7]` with `end` at 4, the comma is passed to 5, the space to 6, and the result
        // is 7, just past the digit. A comma must follow, which holds because the caller has seen
        // a further element. The result is capped at the end of the text.
        std::size_t at = end;
        const auto skip_space = [&] {
            while (at < text_.size() && (text_[at] == ' ' || text_[at] == '\t' ||
                                         text_[at] == '\n' || text_[at] == '\r')) {
                ++at;
            }
        };
        skip_space();
        ++at;  // the comma
        skip_space();
        return std::min(at + 1, text_.size());
    }

    std::string_view text_;
};

}  // namespace

std::string RecoveryMetaError::message() const {
    return fmt::format("{} at line {} column {}", text, line, column);
}

std::string recovery_meta_to_json(const RecoveryMeta& meta) {
    // An absent text becomes a bare null, which take_optional_text reads back as none; a file
    // actually called null is quoted and stays a text.
    const auto optional_text = [](const std::optional<std::string>& text) {
        return text ? json_quoted(*text) : std::string("null");
    };
    // The doubled braces are fmt's escape for single ones. The flag is printed as true or false,
    // which is valid JSON as it stands.
    return fmt::format(
        "{{\n  \"key\": {},\n  \"name\": {},\n  \"path\": {},\n  \"saved_at\": {},\n"
        "  \"encrypted\": {},\n  \"instance\": {}\n}}",
        json_quoted(meta.key), json_quoted(meta.name), optional_text(meta.path), meta.saved_at,
        meta.encrypted, optional_text(meta.instance));
}

std::expected<RecoveryMeta, RecoveryMetaError> recovery_meta_from_json(std::string_view bytes) {
    // Offsets count from the start of `bytes`, so the parser's errors and those of MetaReader can
    // share this conversion.
    const auto fail = [&](std::string text, std::size_t offset) {
        const TextPosition at = position_at(bytes, offset);
        return std::unexpected(RecoveryMetaError{std::move(text), at.line, at.column});
    };
    auto tree = parse_json_tree(bytes);
    // Malformed JSON ends here, so what follows deals only with the shape and the types of the
    // values.
    if (!tree) return fail(json_read_error_text(tree.error()), tree.error().offset);

    MetaReader reader(bytes);
    std::optional<Failure> failure;
    if (tree->as_object()) {
        failure = reader.read_object(*tree);
    } else if (tree->as_array()) {
        failure = reader.read_array(*tree);
    } else {
        // A bare number, string, boolean or null at the top is neither form.
        failure = Failure{
            fmt::format("invalid type: {}, expected {}", describe_json_value(*tree), kExpected),
            tree->end};
    }
    if (failure) return fail(std::move(failure->text), failure->offset);
    // The explicit move is needed: a member of a local object would otherwise be copied on return.
    return std::move(reader.meta);
}

}  // namespace ts::ui
