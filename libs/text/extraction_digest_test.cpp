// The complete extraction of the benchmark pages and of a capture that mixes
// every kind of text assembly meets, pinned as one digest per page: text,
// boxes, quads, directions, line ids, space flags and search text, bit for
// bit. A change to assembly or capture that is meant to be faster only must
// leave every digest as it is.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "text/testing/benchmark_pages.hpp"
#include "text/testing/glyph_fixtures.hpp"
#include "text/testing/page_digest.hpp"
#include "text/testing/random_pages.hpp"
#include "text/testing/text_page_runner.hpp"

namespace ts::text {
namespace {

using fixtures::digest_of;

using fixtures::Lcg;

Vec2 turned(double degrees) {
    const double a = degrees * 3.14159265358979 / 180;
    return {std::cos(a), std::sin(a)};
}

// Glyphs as pages draw them, in one capture: two columns of word lines, some
// glyphs drawn twice (fake bold), some lines drawn twice in full (shadow) or
// out of order, accents without width, a line of Arabic with digits, tilted
// lines, a curved run, sideways and upside-down text, scattered lone glyphs,
// and a glyph with an undefined edge.
CapturedText mixed_capture() {
    CapturedText captured;
    std::vector<TextGlyph>& out = captured.glyphs;
    Lcg rng;
    const char* words[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"};
    for (int column = 0; column < 2; ++column) {
        for (int l = 0; l < 30; ++l) {
            std::vector<TextGlyph> line;
            double x = 30 + 280.0 * column;
            const double y = 60 + 12.0 * l;
            for (int w = 0; w < 6; ++w) {
                const std::string word = words[(l * 3 + w + column) % 8];
                for (char c : word) {
                    line.push_back(fixtures::placed_glyph(std::string(1, c), {x, y}, {1, 0}));
                    if (rng.chance(3)) line.push_back(line.back());
                    if (rng.chance(4))
                        line.push_back(fixtures::placed_glyph("\u0301", {x + 3, y}, {1, 0}, 0));
                    x += 6;
                }
                x += 4 + (rng.chance(20) ? 3 : 0);
            }
            if (l % 7 == 3)
                for (std::size_t i = line.size(); i > 1; --i) std::swap(line[i - 1], line[rng.next() % i]);
            out.insert(out.end(), line.begin(), line.end());
            if (l % 9 == 4)
                for (TextGlyph g : line) {
                    for (TextPoint& p : g.quad) p.x += 0.3f;
                    g.bbox[0] += 0.3f;
                    g.bbox[2] += 0.3f;
                    out.push_back(g);
                }
        }
    }
    const std::u32string arabic = U"\u0645\u0631\u062D\u0628\u0627 123.5 \u0628\u0643\u0645 ok";
    double x = 40;
    for (char32_t c : arabic) {
        std::string utf8;
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
        if (c != U' ') out.push_back(fixtures::placed_glyph(utf8, {x, 450}, {1, 0}));
        x += 6;
    }
    for (int l = 0; l < 4; ++l) {
        const Vec2 d = turned(l % 2 ? 30 : 210);
        for (int i = 0; i < 12; ++i)
            out.push_back(fixtures::placed_glyph(std::string(1, static_cast<char>('k' + i)),
                                                 {300 + 20.0 * l + 6 * i * d.x, 500 + 6 * i * d.y},
                                                 d));
    }
    for (int i = 0; i < 16; ++i) {
        const Vec2 d = turned(10.0 * i);
        out.push_back(fixtures::placed_glyph(std::string(1, static_cast<char>('A' + i)),
                                             {100 + 40 * std::sin(0.17 * i), 600 - 40 * std::cos(0.17 * i)},
                                             d));
    }
    for (int i = 0; i < 10; ++i) {
        out.push_back(fixtures::placed_glyph(std::string(1, static_cast<char>('a' + i)),
                                             {580, 100 + 6.0 * i}, {0, 1}));
        out.push_back(fixtures::placed_glyph(std::string(1, static_cast<char>('a' + i)),
                                             {500 - 6.0 * i, 700}, {-1, 0}));
    }
    for (int i = 0; i < 300; ++i)
        out.push_back(fixtures::placed_glyph(std::string(1, static_cast<char>('0' + i % 10)),
                                             {600 * rng.unit(), 800 * rng.unit()}, {1, 0}, 5,
                                             6 + 10 * rng.unit()));
    TextGlyph odd = fixtures::placed_glyph("?", {200, 200}, {1, 0});
    odd.bbox[2] = std::numeric_limits<float>::quiet_NaN();
    odd.quad[1].x = odd.quad[2].x = std::numeric_limits<float>::quiet_NaN();
    out.push_back(odd);
    return captured;
}

std::uint64_t digest_of_page(const std::vector<std::uint8_t>& pdf) {
    fixtures::TextPageRunner runner(pdf);
    auto text = runner.extract(0);
    EXPECT_TRUE(text.has_value()) << text.error();
    return text ? digest_of(*text) : 0;
}

struct PinnedPage {
    const char* name;
    std::function<std::uint64_t()> digest;
    std::uint64_t expected;
};

TEST(ExtractionDigest, PagesReadExactlyAsPinned) {
    const PinnedPage pages[] = {
        {"latin lines", [] { return digest_of_page(fixtures::dense_page()); }, 0xe54be59815929cf5},
        {"words", [] { return digest_of_page(fixtures::word_page(false)); }, 0x7ec827401054d9d1},
        {"tagged words", [] { return digest_of_page(fixtures::word_page(true)); }, 0x7ec827401054d9d1},
        {"small fragments", [] { return digest_of_page(fixtures::scattered_page()); }, 0xb70810b08b3d0f2e},
        {"rotated", [] { return digest_of_page(fixtures::rotated_page()); }, 0x76a88903febb289d},
        {"arabic", [] { return digest_of_page(fixtures::arabic_page()); }, 0x93b483866120580},
        {"mixed capture",
         [] {
             auto text = page_text_from_capture(mixed_capture(), {620, 820});
             EXPECT_TRUE(text.has_value()) << text.error();
             return text ? digest_of(*text) : 0;
         },
         0x2eab90814ab6c057},
    };
    for (const PinnedPage& page : pages)
        EXPECT_EQ(page.digest(), page.expected) << page.name << ": 0x" << std::hex << page.digest();
}

}  // namespace
}  // namespace ts::text
