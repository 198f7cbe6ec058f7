/*
 * Checks find_web_addresses on short texts, comparing range and target of every match, and then
 * times it on a long input made of address prefixes alone. Each short case pins one rule, with an
 * empty list where nothing may match.
 */
#include "annot/web_addresses.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "base/utf8.hpp"

namespace ts::annot {
namespace {

using Matches = std::vector<WebAddressMatch>;

Matches find(std::string_view utf8) {
    const std::vector<char32_t> chars = base::code_points(utf8);
    return find_web_addresses(chars);
}

struct Case {
    std::string text;
    Matches expected;
};

TEST(FindWebAddresses, FindsWebAndMailAddressesByTheirRules) {
    // The two sides of the local part's limit: 64 characters match, ending at 64 + 7 = 71, and 65
    // do not.
    const std::string local64(64, 'a');
    const std::string local65(65, 'a');
    const Case cases[] = {
        {"see www.example.com today", {{4, 19, "http://www.example.com"}}},
        {"WWW.Example.com.x end", {{0, 17, "http://WWW.Example.com.x"}}},
        {"go https://Ex.org/A?b=1.", {{3, 23, "https://Ex.org/A?b=1"}}},
        {"(http://a.bc/d) x", {{1, 14, "http://a.bc/d"}}},
        {"wordhttp://a.bc/d", {}},
        {"http://a.b,", {{0, 10, "http://a.b"}}},
        {"http://abc", {}},  // no full stop
        {"www.ab", {}},      // six bytes
        {"www.a", {}},
        {"www.ex.org\xC3\xA9 y", {{0, 11, "http://www.ex.org\xC3\xA9"}}},
        {"mail ann@example.org.", {{5, 20, "mailto:ann@example.org"}}},
        {local64 + "@ex.com", {{0, 71, "mailto:" + local64 + "@ex.com"}}},
        {local65 + "@ex.com", {}},
        {".ann@ex.com", {}},  // and no address starts right after a full stop
        {"a..b@ex.com", {}},
        {"ann@ex.c", {}},
        {"ann@localhost", {}},
        {"ann@ex.com...", {{0, 10, "mailto:ann@ex.com"}}},
        {"ann@ex.com_x", {}},
        {"ann@-ex.com", {}},
        {"help@ex.com", {{0, 11, "mailto:help@ex.com"}}},  // starts with h, tried as mail
        {"www@ex.com", {{0, 10, "mailto:www@ex.com"}}},
        {"x@ex.com and http://y.z", {{0, 8, "mailto:x@ex.com"}, {13, 23, "http://y.z"}}},
        {"\xC3\xA9http://a.bc", {}},  // after a letter outside ASCII
        {"1http://a.bc", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(find(c.text), c.expected) << c.text;
    }
}

TEST(FindWebAddresses, RepeatedPrefixesWithoutStopsStayLinear) {
    std::string text;
    while (text.size() < 1'000'000) text += "http://";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(find(text).empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace
}  // namespace ts::annot
