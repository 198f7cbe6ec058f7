/*
 * Checks what request tables rest on: which requests are equal, that equal ones hash alike, and
 * that the seed changes the hash. It also pins the tag bit that asks for plain colours. Several
 * cases set a request against an altered copy.
 */
#include "render/render_request.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <unordered_set>

namespace ts::render {
namespace {

TEST(RenderRequest, EveryFieldTakesPartInEquality) {
    const RenderRequest base{3, 1500, WholePage{}, 1.5f, false, false};
    // Each entry changes one field of base; the third swaps the whole page for an all-zero region,
    // another variant alternative.
    const RenderRequest differing[] = {
        {4, 1500, WholePage{}, 1.5f, false, false},  {3, 1501, WholePage{}, 1.5f, false, false},
        {3, 1500, PageRegion{}, 1.5f, false, false}, {3, 1500, WholePage{}, 1.25f, false, false},
        {3, 1500, WholePage{}, 1.5f, true, false},   {3, 1500, WholePage{}, 1.5f, false, true},
    };
    for (const RenderRequest& other : differing) EXPECT_FALSE(base == other);
    EXPECT_TRUE(base == RenderRequest(base));
}

TEST(RenderRequest, RegionsCompareByTheirRectangle) {
    const RenderRequest a{0, 0, PageRegion{10, 20, 30, 40}, 1.0f, false, false};
    RenderRequest b = a;
    EXPECT_TRUE(a == b);
    b.target = PageRegion{10, 20, 30, 41};
    EXPECT_FALSE(a == b);
}

TEST(RenderRequest, ScalesCompareByBitPattern) {
    RenderRequest a{0, 0, WholePage{}, NAN, false, false};
    EXPECT_TRUE(a == a);
    RenderRequest zero = a, negative_zero = a;
    zero.scale = 0.0f;
    negative_zero.scale = -0.0f;
    // Compared as floats the two would be equal; their sign bits differ.
    EXPECT_FALSE(zero == negative_zero);
}

TEST(RenderRequest, TablesKeepRequestsThatDifferOnlyInTag) {
    std::unordered_set<RenderRequest, RenderRequestHash> wanted(8, RenderRequestHash{0x1234});
    wanted.insert({0, 1000, WholePage{}, 1.0f, false, false});
    wanted.insert({0, 2000, WholePage{}, 1.0f, false, false});
    // Equal to the first insert, so the set stays at two.
    wanted.insert({0, 1000, WholePage{}, 1.0f, false, false});
    EXPECT_EQ(wanted.size(), 2u);
}

TEST(RenderRequest, HashFollowsEqualityAndSeed) {
    const RenderRequest r{7, 42, PageRegion{1, 2, 3, 4}, 2.0f, false, true};
    EXPECT_EQ(hash_render_request(r, 9), hash_render_request(RenderRequest(r), 9));
    // Each mixing step is reversible, so for one request different seeds give different 64-bit
    // hashes.
    EXPECT_NE(hash_render_request(r, 9), hash_render_request(r, 10));
}

TEST(RenderRequest, PlainColoursIsBit60OfTheTag) {
    RenderRequest r;
    r.tag = (std::uint64_t{1} << 60) | 12345;
    EXPECT_TRUE(r.plain_colours());
    // Bits 63 and 59 lie on either side of bit 60; a check by size instead of by mask would fail
    // here.
    r.tag = (std::uint64_t{1} << 63) | (std::uint64_t{1} << 59);
    EXPECT_FALSE(r.plain_colours());
}

}  // namespace
}  // namespace ts::render
