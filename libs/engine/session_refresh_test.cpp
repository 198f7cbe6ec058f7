/*
 * Runs update_field_values over one hand-built listing and compares each resulting value by
 * position, with two small builders making the document's fields and the listed entries.
 */
#include "engine/session_refresh.hpp"

#include <gtest/gtest.h>

namespace ts::engine {
namespace {

using forms::FieldKind;

forms::FormField field(std::string name, FieldKind kind, std::vector<std::string> values) {
    forms::FormField f;
    f.name = std::move(name);
    f.kind = kind;
    f.value = std::move(values);
    return f;
}

// A `value` of nullopt makes an entry listed without any value, distinct from an empty string.
inspect::InspectField listed(std::string name, std::optional<std::string> value) {
    inspect::InspectField f;
    f.full_name = std::move(name);
    f.value = std::move(value);
    return f;
}

TEST(UpdateFieldValues, ListedFieldsTakeTheirFieldsValues) {
    const std::vector<forms::FormField> fields = {
        field("box", FieldKind::CheckBox, {}),
        field("radio", FieldKind::Radio, {"Yes", "No"}),
        field("text", FieldKind::Text, {"new"}),
        field("choice", FieldKind::List, {"a", "b", "c"}),
        field("empty", FieldKind::Text, {}),
        field("twice", FieldKind::Text, {"first"}),
        field("twice", FieldKind::Text, {"second"}),
    };
    // Entries are compared by index, so their order must match `expected`.
    std::vector<inspect::InspectField> summary = {
        listed("box", "Yes"),   listed("radio", std::nullopt), listed("text", "old"),
        listed("choice", "a"),  listed("empty", "stale"),      listed("twice", std::nullopt),
        listed("other", "kept")};
    update_field_values(summary, fields);
    // "box" has no values and gives "Off", while "empty" gives an empty string in place of
    // "stale". Of the two fields named "twice" the first wins, and "other" matches no field, so it
    // keeps "kept".
    const std::vector<std::optional<std::string>> expected = {"Off", "Yes",   "new", "a, b, c",
                                                              "",    "first", "kept"};
    ASSERT_EQ(summary.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(summary[i].value, expected[i]) << summary[i].full_name;
}

}  // namespace
}  // namespace ts::engine
