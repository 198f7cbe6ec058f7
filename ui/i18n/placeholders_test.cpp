/*
 * Checks filling with a table of texts, values and results, and checks name listing and comparison
 * on short texts with repeated, empty and unclosed placeholders.
 */
#include "ui/i18n/placeholders.hpp"

#include <gtest/gtest.h>

namespace ts::ui {
namespace {

TEST(FillPlaceholders, Table) {
    struct Case {
        std::string_view text;
        // Being a vector, this selects the vector overload of fill_placeholders.
        std::vector<PlaceholderValue> values;
        std::string_view expected;
    };
    const Case cases[] = {
        {"Remove {name} from Recent", {{"name", "a.pdf"}}, "Remove a.pdf from Recent"},
        {"{a} and {b}", {{"a", "1"}}, "1 and {b}"},
        {"{ {n}", {{"n", "5"}}, "{ {n}"},  // one unknown name " {n"
        {"open { without close", {{"", "x"}}, "open { without close"},
        {"empty {} name", {{"", "E"}}, "empty E name"},
        {"empty {} name", {{"x", "E"}}, "empty {} name"},
        {"{n}{n}", {{"n", "2"}, {"n", "3"}}, "22"},
        {"value {v}", {{"v", "{v}"}}, "value {v}"},  // not filled again
        {"no values {x}", {}, "no values {x}"},
        {"", {{"x", "y"}}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fill_placeholders(c.text, c.values), c.expected) << c.text;
}

TEST(PlaceholderNames, SortedWithRepeats) {
    using Names = std::vector<std::string_view>;
    EXPECT_EQ(placeholder_names("{b} {a} {b}"), (Names{"a", "b", "b"}));
    // The first span runs to the nearest "}", which gives "x{y"; the empty name from "{}" sorts
    // before it.
    EXPECT_EQ(placeholder_names("{x{y} {}"), (Names{"", "x{y"}));
    EXPECT_EQ(placeholder_names("{ok} {open"), (Names{"ok"}));
    EXPECT_TRUE(same_placeholders(placeholder_names("{a}{b}"), placeholder_names("{b} {a}")));
    // Both lists have two names, so only comparing them with their repeats tells them apart.
    EXPECT_FALSE(same_placeholders(placeholder_names("{a}{a}"), placeholder_names("{a}{b}")));
}

}  // namespace
}  // namespace ts::ui
