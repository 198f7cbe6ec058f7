/*
 * Checks join_reason_codes on small made-up sets, then on the built-in ones, whose ids, labels and
 * sizes are fixed here too. A change to a built-in list has to be matched in these numbers and in
 * the full joined text.
 */
#include "redact/reason_codes.hpp"

#include <gtest/gtest.h>

namespace ts::redact {
namespace {

TEST(JoinReasonCodes, WritesChosenCodesInTheSetsOrderOnce) {
    const ReasonCodeSet abc{"t", "Test", {"A", "B", "C"}};
    const ReasonCodeSet none{"e", "Empty", {}};
    struct Case {
        // A reference, so both sets above have to outlive the table.
        const ReasonCodeSet& set;
        std::vector<std::string> chosen;
        std::expected<std::string, std::string_view> result;
    };
    // Codes compare with case, so "a" is rejected by a set holding "A". The error names the first
    // code that fails: X after a valid A, but A for the empty set.
    const std::vector<Case> cases = {
        {abc, {"C", "A"}, "A, C"},
        {abc, {"A", "A"}, "A"},
        {abc, {"A", "X"}, std::unexpected("X")},
        {abc, {"a"}, std::unexpected("a")},
        {abc, {}, ""},
        {none, {}, ""},
        {none, {"A", "B"}, std::unexpected("A")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.empty() ? "(none)" : c.chosen.front());
        EXPECT_EQ(join_reason_codes(c.set, c.chosen), c.result);
    }
}

TEST(JoinReasonCodes, BuiltInSets) {
    auto sets = builtin_reason_code_sets();
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].id, "foia");
    EXPECT_EQ(sets[0].label, "U.S. FOIA");
    EXPECT_EQ(sets[0].codes.size(), 16u);
    EXPECT_EQ(sets[1].id, "privacy-act");
    EXPECT_EQ(sets[1].label, "U.S. Privacy Act");
    EXPECT_EQ(sets[1].codes.size(), 10u);
    EXPECT_EQ(sets[1].codes.back(), "(k)(7)");
    const std::vector<std::string> chosen = {"(b)(6)", "(b)(1)(A)"};
    EXPECT_EQ(join_reason_codes(sets[0], chosen), "(b)(1)(A), (b)(6)");
    // The choice is the set reversed, so the expected text shows that the order comes from the
    // set.
    const std::vector<std::string> all(sets[0].codes.rbegin(), sets[0].codes.rend());
    EXPECT_EQ(join_reason_codes(sets[0], all),
              "(b)(1)(A), (b)(1)(B), (b)(2), (b)(3)(A), (b)(3)(B), (b)(4), (b)(5), (b)(6), "
              "(b)(7)(A), (b)(7)(B), (b)(7)(C), (b)(7)(D), (b)(7)(E), (b)(7)(F), (b)(8), (b)(9)");
}

}  // namespace
}  // namespace ts::redact
