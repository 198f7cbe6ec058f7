/*
 * Checks the address rules mostly through tables, whose rows hold an input and the expected
 * answer. The first tests cover the full link check, its length limit and the repeated decoding of
 * mailto text. The later ones cover the pieces below it: authority and host as typed, the
 * normalised host with its script flags, and the URL parser's own answers to difficult hosts.
 */
#include "engine/link_address.hpp"

#include <gtest/gtest.h>

#include "engine/url_parser.hpp"

namespace ts::engine {
namespace {

using LinkKind = LinkAddressError::Kind;

TEST(CheckWebLinkAddress, Table) {
    struct Case {
        std::string address;
        // One column serves both outcomes, so a row passes only when the returned address or the
        // exact message matches.
        std::string result;  // the trimmed address, or the error text
    };
    const std::string incomplete = "the address isn't a complete web or email address";
    const std::string hidden = "the address contains hidden or invisible characters";
    const std::string attach =
        "it asks your email app to attach or insert a file from your computer";
    const std::string encoded =
        "it contains encoded text that some email apps turn into other instructions";
    const Case cases[] = {
        {"  https://example.com/a?b#c \t", "https://example.com/a?b#c"},
        {"HTTP://Example.COM", "HTTP://Example.COM"},
        {"", "the address is empty"},
        {" \u3000 ", "the address is empty"},
        {"https://exa\u200Bmple.com", hidden},
        {"https://exa mple.com", incomplete},
        {"https://a\x01.com", hidden},
        {"ftp://example.com", "it is a \u201cftp:\u201d address"},
        {"JavaScript:alert(1)", "it is a \u201cjavascript:\u201d address"},
        {"example.com", incomplete},
        {"1http://x.com", incomplete},
        {"http:example.com", incomplete},
        {"http://", incomplete},
        {"http://user@", incomplete},
        {"http://example.com:99999/", incomplete},
        {"http://example.com:8080/", "http://example.com:8080/"},
        {"http://0x7f.1/", "http://0x7f.1/"},
        {"http://[::1]/", "http://[::1]/"},
        {"http://[::1/", incomplete},
        {"http://a<b.com/", incomplete},
        {"http://09.com.1/", incomplete},  // ends in a number, yet no IPv4 address
        {"http://256.256.256.256/", incomplete},
        {"mailto:", incomplete},
        {"mailto:ann@example.com?subject=hi", "mailto:ann@example.com?subject=hi"},
        {"mailto:a@b.c?attach=/etc/passwd", attach},
        {"mailto:a@b.c?%61ttach=/etc/passwd", attach},
        {"mailto:a@b.c?%2561ttach=x", attach},
        {"mailto:a@b.c?attachment \"'+=x", attach},
        {"mailto:a@b.c?x-insert=x", "mailto:a@b.c?x-insert=x"},
        {"mailto:a@b.c?my_attach=x", "mailto:a@b.c?my_attach=x"},
        {"mailto:a@b.c?Insertion=x", attach},
        {"mailto:a@b.c?subject==?utf-8?B?SGk=?=", encoded},
        {"mailto:a@b.c?body=\\x41", encoded},
        {"mailto:a@b.c?body=%5C1", encoded},
    };
    for (const Case& c : cases) {
        const auto checked = check_web_link_address(c.address);
        EXPECT_EQ(checked ? *checked : checked.error().message(), c.result) << c.address;
    }
}

TEST(CheckWebLinkAddress, LengthCountsCharacters) {
    const std::string base = "https://example.com/";
    // The base is 20 characters long, so 2028 letters reach the limit exactly and one more exceeds
    // it.
    const std::string at_limit = base + std::string(2048 - base.size(), 'a');
    EXPECT_TRUE(check_web_link_address(at_limit).has_value());
    EXPECT_EQ(check_web_link_address(at_limit + "a").error(), LinkAddressError::too_long(2049));
    EXPECT_EQ(LinkAddressError::too_long(2049).message(), "the address is 2049 characters long");
    // Two-byte characters count once.
    std::string accented = base;
    while (accented.size() < base.size() + 2 * (2048 - base.size())) accented += "\xC3\xA9";
    // The text holds 20 + 2028 = 2048 characters in 4076 bytes, so a limit counted in bytes would
    // refuse it.
    EXPECT_TRUE(check_web_link_address(accented).has_value());
}

TEST(CheckMailtoBody, DecodesAtMostEightTimes) {
    // "a" written with eight layers of "%25" still is found; nine hide it.
    std::string eight = "%61ttach=x";
    // Each pass puts "25" behind the first percent sign, which costs one more decoding. Seven
    // passes on top of "%61" need eight decodings, and the eighth produces "attach=x" just in time
    // to be examined.
    for (int i = 0; i < 7; ++i) eight = "%25" + eight.substr(1);
    EXPECT_EQ(check_mailto_body(eight).error().kind(), LinkKind::AttachFile);
    // After eight decodings this one still reads "%61ttach=x", where the word found is "61ttach".
    EXPECT_TRUE(check_mailto_body("%25" + eight.substr(1)).has_value());
    // Percent signs without two hex digits stay as they are, so the first decoding changes nothing
    // and ends the loop.
    EXPECT_TRUE(check_mailto_body("%%%zz").has_value());
    EXPECT_EQ(check_mailto_body("?attachment\t=x").error().kind(), LinkKind::AttachFile);
}

TEST(HttpParts, AuthorityAndHost) {
    struct Case {
        const char* address;
        std::optional<std::string> authority;
        std::optional<std::string> host;
    };
    // Authority and host can differ in whether they exist: ":80" and "[::1" are authorities
    // without a usable host. With a single slash, or with another scheme, there is neither.
    const Case cases[] = {
        {"https://u:p@Example.com:81/x", "u:p@Example.com:81", "Example.com"},
        {"HTTP://a.b\\c", "a.b", "a.b"},
        {"http://[::1]:80/", "[::1]:80", "[::1]"},
        {"http://[::1", "[::1", std::nullopt},
        {"http://:80/", ":80", std::nullopt},
        {"http:/a.b", std::nullopt, std::nullopt},
        {"mailto://a.b", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(http_authority(c.address), c.authority) << c.address;
        EXPECT_EQ(http_host(c.address), c.host) << c.address;
    }
}

TEST(WebAddressInfo, HostsAndScripts) {
    struct Case {
        const char* address;
        std::optional<WebAddressInfo> info;
    };
    // The expected hosts are normalised. In a short IPv4 form the last number fills the remaining
    // bytes: octal 0300 and 0250 are 192 and 168, and the final 1 becomes "0.1". Of two equally
    // long zero runs in an IPv6 address, the first is shortened. The literal before "cher.de" is
    // split because a hex escape would otherwise take in the "c" as another digit.
    const Case cases[] = {
        {"https://Example.COM/", WebAddressInfo{"example.com", false, false}},
        {"https://xn--pypal-4ve.com/", WebAddressInfo{"xn--pypal-4ve.com", true, true}},
        {"https://xn--fiq228c.com/", WebAddressInfo{"xn--fiq228c.com", true, false}},
        {"https://b\xC3\xBC"
         "cher.de/",
         WebAddressInfo{"xn--bcher-kva.de", true, false}},
        // Latin with Japanese kana passes; Latin with Greek does not.
        {"https://abc\xE3\x81\x82.jp/", WebAddressInfo{"xn--abc-m63b.jp", true, false}},
        {"https://ab\xCE\xB1.com/", WebAddressInfo{"xn--ab-d9b.com", true, true}},
        {"https://xn--zz.com/", std::nullopt},
        {"http://0x7f.1/", WebAddressInfo{"127.0.0.1", false, false}},
        {"http://0300.0250.1/", WebAddressInfo{"192.168.0.1", false, false}},
        {"http://[2001:db8:0:0:1:0:0:1]/", WebAddressInfo{"[2001:db8::1:0:0:1]", false, false}},
        {"http://[::ffff:192.168.0.1]/", WebAddressInfo{"[::ffff:c0a8:1]", false, false}},
        {"http://%65xample.com/", WebAddressInfo{"example.com", false, false}},
        {"mailto:a@b.c", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto info = web_address_info(c.address);
        // This must be an ASSERT: it leaves the test on a mismatch, so c.info is dereferenced
        // below only when it holds a value.
        ASSERT_EQ(info.has_value(), c.info.has_value()) << c.address;
        if (info) {
            EXPECT_EQ(info->host, c.info->host) << c.address;
            EXPECT_EQ(info->international, c.info->international) << c.address;
            EXPECT_EQ(info->mixed_scripts, c.info->mixed_scripts) << c.address;
        }
    }
}

TEST(UrlParser, HostileHostsEndInAnAnswer) {
    EXPECT_FALSE(parse_special_host(std::string(5000, 'a')).has_value());
    // A long run of colons must end in a refusal, as must the nine groups below, one more than an
    // IPv6 address has.
    EXPECT_FALSE(parse_special_host("[" + std::string(3000, ':') + "]").has_value());
    EXPECT_FALSE(parse_special_host("[1:2:3:4:5:6:7:8:9]").has_value());
    EXPECT_FALSE(parse_special_host("\xFF\xFE").has_value());
    EXPECT_EQ(parse_special_host("[0:0:0:0:0:0:0:0]"), "[::]");
    // 4294967295 is the largest 32-bit value and so the last IPv4 address; the next number no
    // longer fits and is refused.
    EXPECT_EQ(parse_special_host("4294967295"), "255.255.255.255");
    EXPECT_FALSE(parse_special_host("4294967296").has_value());
}

}  // namespace
}  // namespace ts::engine
