/*
 * Tests set_page_transitions on two-page documents in which page indices 0 and 1 are objects 3 and
 * 4. One test compares the written form of /Trans for a table of settings, one removes both
 * entries and has the saved file checked by qpdf, and one fixes the error messages and the order
 * of the checks. Entries are read back by object number, so the tests rely on pages keeping their
 * numbers.
 */
#include "organize/transitions.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "organize/testing/fixture.hpp"

namespace ts::organize {
namespace {

using testing::lettered_pages;

// The entry in its written form, or "(none)" when the page lacks the key. The number must belong
// to a dictionary object, since as_dict() is dereferenced directly.
std::string transition_entry(const cos::Document& document, std::uint32_t number,
                             std::string_view key) {
    const cos::Object* value = cos::dict_get(*cos::get_object(document, number)->as_dict(), key);
    return value ? cos::testing::written(*value) : "(none)";
}

PageTransition style(std::string name) {
    PageTransition t;
    t.style = std::move(name);
    return t;
}

TEST(SetPageTransitions, WritesEachStyleAsTabled) {
    struct Case {
        const char* name;
        PageTransition transition;
        std::string written;
    };
    // Starts from the defaults and lets the case change only what it is about.
    const auto with = [](std::string name, auto&& change) {
        PageTransition t = style(std::move(name));
        change(t);
        return t;
    };
    // The expected strings fix the order of the keys as well as their values, and that order
    // follows the dict_set calls in transition_dictionary. Several cases also set a flag their
    // style has no use for, such as inward for Blinds or horizontal for Box, to show that it
    // leaves no trace.
    const Case cases[] = {
        {"plain", style("Dissolve"), "<</Type /Trans/S /Dissolve>>"},
        {"duration", with("Fade", [](auto& t) { t.duration = 1.5f; }),
         "<</Type /Trans/S /Fade/D 1.5>>"},
        {"split vertical outward",
         with("Split", [](auto& t) { t.horizontal = false, t.inward = false; }),
         "<</Type /Trans/S /Split/Dm /V/M /O>>"},
        {"split defaults", style("Split"), "<</Type /Trans/S /Split>>"},
        {"blinds vertical", with("Blinds", [](auto& t) { t.horizontal = false, t.inward = false; }),
         "<</Type /Trans/S /Blinds/Dm /V>>"},
        {"box outward", with("Box", [](auto& t) { t.inward = false, t.horizontal = false; }),
         "<</Type /Trans/S /Box/M /O>>"},
        {"wipe 270", with("Wipe", [](auto& t) { t.direction = 270; }),
         "<</Type /Trans/S /Wipe/Di 270>>"},
        {"push 0", with("Push", [](auto& t) { t.direction = 0; }), "<</Type /Trans/S /Push>>"},
        {"dissolve ignores direction", with("Dissolve", [](auto& t) { t.direction = 315; }),
         "<</Type /Trans/S /Dissolve>>"},
        {"fly without direction", style("Fly"), "<</Type /Trans/S /Fly/Di /None>>"},
        {"fly direction 0", with("Fly", [](auto& t) { t.direction = 0; }),
         "<</Type /Trans/S /Fly>>"},
        {"fly everything",
         with("Fly",
              [](auto& t) { t.direction = 90, t.inward = false, t.scale = 0.5f, t.opaque = true; }),
         "<</Type /Trans/S /Fly/M /O/Di 90/SS 0.5/B true>>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cos::Document document = lettered_pages("AB");
        // Only the second page is listed, so object 4 must change while object 3 stays without
        // /Trans.
        const std::uint64_t pages[] = {1};
        ASSERT_TRUE(set_page_transitions(document, pages, c.transition, 2.5f));
        EXPECT_EQ(transition_entry(document, 4, "Trans"), c.written);
        EXPECT_EQ(transition_entry(document, 4, "Dur"), "2.5");
        EXPECT_EQ(transition_entry(document, 3, "Trans"), "(none)");
    }
}

TEST(SetPageTransitions, NothingGivenRemovesBoth) {
    cos::Document document =
        lettered_pages("AB", "/MediaBox [0 0 612 792]", "/Trans << /S /Fade >> /Dur 3");
    // Page 0 is listed twice to show that duplicates are accepted.
    const std::uint64_t pages[] = {0, 1, 0};
    ASSERT_TRUE(set_page_transitions(document, pages, std::nullopt, std::nullopt));
    for (std::uint32_t number : {3u, 4u}) {
        EXPECT_EQ(transition_entry(document, number, "Trans"), "(none)");
        EXPECT_EQ(transition_entry(document, number, "Dur"), "(none)");
    }
    testing::save_and_compare(document);
}

TEST(SetPageTransitions, ChecksEveryValueBeforeTheDocument) {
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        PageTransition transition;
        std::optional<float> display_time;
        std::vector<std::uint64_t> pages;
        std::string message;
    };
    PageTransition lower = style("wipe");
    PageTransition odd = style("We\"ird\\\t");
    PageTransition negative = style("Fade");
    negative.duration = -0.5f;
    PageTransition not_a_number = style("Fade");
    not_a_number.duration = nan;
    PageTransition diagonal = style("Wipe");
    diagonal.direction = 45;
    // Fade does not write a scale, yet a scale of 0 must still be refused.
    PageTransition flat = style("Fade");
    flat.scale = 0;
    // Infinity is more than zero, so only the finiteness test can refuse it.
    PageTransition endless = style("Fly");
    endless.scale = inf;
    // Negative zero is a valid duration, so these cases get past the transition check and reach
    // the later ones.
    PageTransition minus_zero = style("Fade");
    minus_zero.duration = -0.0f;
    const std::string list =
        "Split, Blinds, Box, Wipe, Dissolve, Glitter, R, Fly, Push, Cover, "
        "Uncover, Fade";
    // The case with display time -1 and page 9 is wrong twice and must report the time, which
    // shows that values are checked before indices. In the last case all values are valid and
    // index 9 is reported as page 10, because messages count pages from one.
    const Case cases[] = {
        {lower, 1, {0}, "unknown transition style \"wipe\"; one of " + list},
        {odd, 1, {0}, "unknown transition style \"We\\\"ird\\\\\\t\"; one of " + list},
        {negative, 1, {0}, "the transition duration must be zero or more seconds"},
        {not_a_number, 1, {0}, "the transition duration must be zero or more seconds"},
        {diagonal, 1, {0}, "the direction must be one of [0, 90, 180, 270, 315] degrees"},
        {flat, 1, {0}, "the Fly scale must be more than zero"},
        {endless, 1, {0}, "the Fly scale must be more than zero"},
        {minus_zero, -1, {9}, "the display time must be zero or more seconds"},
        {minus_zero, inf, {0}, "the display time must be zero or more seconds"},
        {minus_zero, 0, {0, 9}, "page 10 does not exist"},
    };
    for (const Case& c : cases) {
        cos::Document document = lettered_pages("AB");
        auto result = set_page_transitions(document, c.pages, c.transition, c.display_time);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message(), c.message);
        // This holds for the pages {0, 9} as well: the valid page 0 must not be edited before
        // index 9 is refused.
        EXPECT_TRUE(document.changed_objects.empty());
    }
}

}  // namespace
}  // namespace ts::organize
