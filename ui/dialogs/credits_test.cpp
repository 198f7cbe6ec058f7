/*
 * Checks number grouping, sort order, name choice and the summary line on small hand-made records.
 * The records are filled by position: login, first and last commit, display name, real name, then
 * the counts in declaration order, so a field inserted in the struct shifts the values here. Order
 * is judged through a helper that reduces the sorted pointers to logins.
 */
#include "ui/dialogs/credits.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ts::ui {
namespace {

std::vector<std::string_view> logins(const std::vector<const ContributorRecord*>& sorted) {
    std::vector<std::string_view> out;
    for (const ContributorRecord* record : sorted) out.push_back(record->login);
    return out;
}

TEST(Credits, NumbersAreGroupedBySignAndThousands) {
    const std::pair<std::uint64_t, std::string_view> plain[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {std::numeric_limits<std::uint64_t>::max(), "18,446,744,073,709,551,615"}};
    for (const auto& [value, text] : plain) EXPECT_EQ(format_grouped_integer(value), text);
    // The largest negative delta a record can have is −(2^64 − 1), from no lines added and the
    // maximum deleted; zero pins the plus sign.
    const std::pair<__int128, std::string_view> signed_cases[] = {
        {0, "+0"},
        {-1234, "−1,234"},
        {1000, "+1,000"},
        {-static_cast<__int128>(std::numeric_limits<std::uint64_t>::max()),
         "−18,446,744,073,709,551,615"}};
    for (const auto& [value, text] : signed_cases) EXPECT_EQ(format_signed_grouped(value), text);
}

TEST(Credits, EmptyDatesGoLastAscendingAndFirstDescending) {
    const ContributorRecord records[] = {
        {"none", "", "", {}, {}},
        {"late", "2024-05-01T00:00:00Z", "2024-06-01T00:00:00Z", {}, {}},
        {"early", "2023-01-01T00:00:00Z", "2025-01-01T00:00:00Z", {}, {}}};
    // The two dated records swap places between the keys: "early" has the earlier first commit but
    // the later last commit. Only the end where "none" must stand is therefore checked for both.
    for (std::uint8_t key : {std::uint8_t{8}, std::uint8_t{9}}) {
        CreditsViewState view;
        view.sort_key = key;
        const auto ascending = logins(sorted_contributors(records, view));
        EXPECT_EQ(ascending.back(), "none") << int(key);
        view.ascending = false;
        EXPECT_EQ(logins(sorted_contributors(records, view)).front(), "none") << int(key);
    }
    CreditsViewState first;
    EXPECT_EQ(logins(sorted_contributors(records, first)),
              (std::vector<std::string_view>{"early", "late", "none"}))
        << "the default view: first commit, oldest first";
}

TEST(Credits, TiesGoByNameThenLoginAscendingInBothDirections) {
    // Equal commits; names differ in case and at signs, two share a name.
    const ContributorRecord records[] = {
        {"zed", "", "", std::string_view("beta"), std::nullopt, 0, 5},
        {"amy", "", "", std::string_view("@Alpha"), std::nullopt, 0, 5},
        {"bob", "", "", std::string_view("alpha"), std::nullopt, 0, 5},
        {"top", "", "", std::string_view("Zulu"), std::nullopt, 0, 9},
    };
    // The name keys are "beta", "alpha", "alpha" and "zulu". "top" alone has 9 commits, so it
    // changes ends with the direction while the three tied records keep their order.
    CreditsViewState view;
    view.name_display = 1;
    view.sort_key = 2;
    view.ascending = false;
    EXPECT_EQ(logins(sorted_contributors(records, view)),
              (std::vector<std::string_view>{"top", "amy", "bob", "zed"}));
    view.ascending = true;
    EXPECT_EQ(logins(sorted_contributors(records, view)),
              (std::vector<std::string_view>{"amy", "bob", "zed", "top"}));
    view.sort_key = 0;
    EXPECT_EQ(logins(sorted_contributors(records, view)),
              (std::vector<std::string_view>{"amy", "bob", "zed", "top"}));
    // Here the name is the key itself, so the direction turns it round. "amy" and "bob" share the
    // key "alpha" and still stand in ascending login order.
    view.ascending = false;
    EXPECT_EQ(logins(sorted_contributors(records, view)),
              (std::vector<std::string_view>{"top", "zed", "amy", "bob"}))
        << "reversed names, equal names still by login";
}

TEST(Credits, NameDisplayFallsBackToTheLogin) {
    const ContributorRecord record{"kim", "", "", std::nullopt, std::string_view("Kim Lee")};
    EXPECT_EQ(shown_contributor_name(record, 0), "@kim");
    EXPECT_EQ(shown_contributor_name(record, 1), "@kim") << "no display name";
    EXPECT_EQ(shown_contributor_name(record, 2), "Kim Lee");
}

TEST(Credits, LineDeltaComparesSignedWithoutOverflow) {
    // The extremes show why the delta needs more than 64 bits: reduced to signed 64 bits the two
    // would become 1 and −1, and their order would be reversed.
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    const ContributorRecord minus{"minus", "", "", {}, {}, 0, 0, 0, max};
    const ContributorRecord plus{"plus", "", "", {}, {}, 0, 0, max, 0};
    EXPECT_EQ(compare_contributors(minus, plus, 0, 5), std::strong_ordering::less);
    EXPECT_EQ(compare_contributors(plus, minus, 0, 5), std::strong_ordering::greater);
}

TEST(Credits, SummaryLineShowsDatesAndGroupedNumbers) {
    // The delta is 1,234,567 − 34 = 1,234,533. The second date has four bytes, fewer than a full
    // date, and is shown whole.
    const ContributorRecord record{
        "dev", "2023-04-05T06:07:08Z", "2023", {}, {}, 1200, 3, 1234567, 34, 5000, 2};
    EXPECT_EQ(contributor_summary_line(record),
              "@dev: 1,200 PRs, 3 commits, +1,234,567 / −34 lines (Δ +1,234,533), +5000 / −2 "
              "binary assets, 2023-04-05 – 2023");
    // An empty first date becomes "-", and a last date of exactly ten bytes passes unchanged.
    const ContributorRecord empty{"x", "", "2023-04-05", {}, {}};
    EXPECT_NE(contributor_summary_line(empty).find("assets, - – 2023-04-05"), std::string::npos);
    // The text is nine ASCII bytes and a two-byte character, so a cut after ten bytes would halve
    // it.
    EXPECT_EQ(commit_date("2023-04-0é"), "2023-04-0é") << "the tenth byte does not end a character";
    EXPECT_EQ(commit_total({}), 0u);
}

}  // namespace
}  // namespace ts::ui
