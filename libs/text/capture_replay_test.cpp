// Text capture with our content reader beside MuPDF's interpreter: the
// contents our reader takes are captured exactly as MuPDF's interpreter
// captures them, and what it declines, or fails on part-way, goes to MuPDF's
// interpreter whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/content_ops.hpp"
#include "text/testing/benchmark_pages.hpp"
#include "text/testing/content_pages.hpp"
#include "text/testing/page_digest.hpp"
#include "text/testing/random_pages.hpp"
#include "text/testing/text_page_runner.hpp"

namespace ts::text::capture_replay_test {
namespace {

using fixtures::digest_of;
using fixtures::Lcg;

bool reads(std::string_view content) {
    render::ContentOperations ops;
    return render::read_content_operations(
        {reinterpret_cast<const std::uint8_t*>(content.data()), content.size()}, ops);
}

// The first page's decoded content, as MuPDF joins it.
std::string first_page_content(const std::vector<std::uint8_t>& pdf) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    std::string out;
    fz_stream* file = nullptr;
    pdf_document* doc = nullptr;
    pdf_page* page = nullptr;
    fz_stream* content = nullptr;
    fz_buffer* bytes = nullptr;
    fz_try(ctx) {
        file = fz_open_memory(ctx, pdf.data(), pdf.size());
        doc = pdf_open_document_with_stream(ctx, file);
        page = pdf_load_page(ctx, doc, 0);
        content = pdf_open_contents_stream(ctx, doc, pdf_page_contents(ctx, page));
        bytes = fz_read_all(ctx, content, 0);
        out.assign(reinterpret_cast<const char*>(bytes->data), bytes->len);
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, bytes);
        fz_drop_stream(ctx, content);
        fz_drop_page(ctx, page ? &page->super : nullptr);
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, file);
    }
    fz_catch(ctx) { out.clear(); }
    fz_drop_context(ctx);
    return out;
}

std::string some_number(Lcg& rng, double lo, double hi) {
    const double value = rng.between(lo, hi);
    char text[48];
    switch (rng.below(4)) {
        case 0:
            std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
            break;
        case 1:
            std::snprintf(text, sizeof text, "%.2f", value);
            break;
        case 2:
            std::snprintf(text, sizeof text, "%.6f", value);
            break;
        default:
            std::snprintf(text, sizeof text, "%.9g", value);
    }
    std::string out = text;
    // Strip a leading zero now and then: ".5" as producers write it.
    if (out.size() > 2 && out[0] == '0' && out[1] == '.' && rng.chance(30)) out.erase(0, 1);
    return out;
}

std::string some_string(Lcg& rng) {
    static const char* const kPieces[] = {"a",    "Wo",    "rd",    " ",   "fi",  "\\(",  "\\)",
                                          "\\\\", "\\101", "\\351", "\\t", "(x)", "\xe9", "Tj"};
    std::string out;
    if (rng.chance(20)) {
        static const char kHex[] = "0123456789ABCDEF";
        out = "<";
        for (std::size_t k = 1 + rng.below(6); k > 0; --k) {
            const std::size_t byte = 0x20 + rng.below(0xDF);
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
            if (rng.chance(20)) out += ' ';
        }
        return out + ">";
    }
    out = "(";
    for (std::size_t k = 1 + rng.below(5); k > 0; --k)
        out += kPieces[rng.below(std::size(kPieces))];
    return out + ")";
}

// One operator of a text object.
std::string text_operator(Lcg& rng) {
    const auto n = [&](double lo, double hi) { return some_number(rng, lo, hi) + " "; };
    switch (rng.below(14)) {
        case 0:
            return (rng.chance(50) ? "/F1 " : "/F2 ") + n(-2, 30) + "Tf";
        case 1:
            return n(-50, 50) + n(-50, 50) + (rng.chance(50) ? "Td" : "TD");
        case 2:
            return n(-2, 2) + n(-2, 2) + n(-2, 2) + n(-2, 2) + n(0, 400) + n(0, 300) + "Tm";
        case 3:
            return "T*";
        case 4: {
            std::string array = "[";
            for (std::size_t k = 1 + rng.below(5); k > 0; --k)
                array += rng.chance(60) ? some_string(rng) : " " + n(-900, 900);
            return array + "] TJ";
        }
        case 5:
            return some_string(rng) + " '";
        case 6:
            return n(-3, 3) + n(-3, 3) + some_string(rng) + " \"";
        case 7:
            return std::vector<std::string>{"Tc", "Tw", "TL", "Ts"}[rng.below(4)] == "Tc"
                       ? n(-2, 5) + "Tc"
                       : n(-10, 20) + std::vector<std::string>{"Tw", "TL", "Ts"}[rng.below(3)];
        case 8:
            return n(-50, 200) + "Tz";
        case 9:
            return std::to_string(rng.below(8)) + " Tr";
        case 10:
            return n(0, 1) + n(0, 1) + n(0, 1) + (rng.chance(50) ? "rg" : "RG");
        case 11:
            return rng.chance(50) ? "/CS0 cs " + n(0, 1) + n(0, 1) + n(0, 1) + "sc"
                                  : "/CS1 CS " + n(0, 1) + "SCN";
        case 12:
            return "/Span << /MCID " + std::to_string(rng.below(5)) + " >> BDC " +
                   some_string(rng) + " Tj EMC";
        default:
            return some_string(rng) + " Tj";
    }
}

// Operators outside text objects: the graphics state, paths and clips.
std::string graphics_operator(Lcg& rng) {
    const auto n = [&](double lo, double hi) { return some_number(rng, lo, hi) + " "; };
    switch (rng.below(8)) {
        case 0:
            return n(-2, 2) + n(-2, 2) + n(-2, 2) + n(-2, 2) + n(-100, 100) + n(-100, 100) + "cm";
        case 1:
            return n(0, 300) + n(0, 200) + n(1, 100) + n(1, 100) + "re " +
                   (rng.chance(50) ? "W n" : "f");
        case 2:
            return n(0, 300) + n(0, 200) + "m " + n(0, 300) + n(0, 200) + "l S";
        case 3:
            return "[" + n(1, 5) + n(1, 5) + "] " + n(0, 3) + "d " + n(0, 4) + "w";
        case 4:
            return std::to_string(rng.below(3)) + " J " + std::to_string(rng.below(3)) + " j";
        case 5:
            return n(0, 1) + "g " + n(0, 1) + n(0, 1) + n(0, 1) + n(0, 1) + "K";
        case 6:
            return "/Perceptual ri " + n(0, 50) + "i " + n(1, 20) + "M";
        default:
            return std::to_string(rng.below(8)) + " Tr";
    }
}

// A content of a few text objects among saves, clips and marked content;
// `foreign` puts in an operator that our reader leaves to MuPDF.
std::string random_content(Lcg& rng, bool foreign) {
    std::string out;
    int open_saves = 0, open_marks = 0;
    const std::size_t foreign_at = foreign ? rng.below(6) : 99;
    for (std::size_t part = 0; part < 6; ++part) {
        if (part == foreign_at) out += rng.chance(50) ? "/GS1 gs\n" : "BX /X 1 foo EX\n";
        switch (rng.below(6)) {
            case 0:
                out += "q\n";
                ++open_saves;
                break;
            case 1:
                if (open_saves > 0) {
                    out += "Q\n";
                    --open_saves;
                }
                break;
            case 2:
                out += rng.chance(50)
                           ? "/Table << /MCID " + std::to_string(rng.below(9)) + " >> BDC\n"
                           : "/P << /ActualText " + some_string(rng) + " >> BDC\n";
                ++open_marks;
                break;
            case 3:
                if (open_marks > 0) {
                    out += "EMC\n";
                    --open_marks;
                }
                break;
            default:
                out += graphics_operator(rng) + "\n";
        }
        out +=
            "BT /F1 10 Tf " + some_number(rng, 10, 300) + " " + some_number(rng, 10, 250) + " Td\n";
        for (std::size_t k = 1 + rng.below(12); k > 0; --k) out += text_operator(rng) + "\n";
        out += "ET\n";
    }
    for (; open_marks > 0; --open_marks) out += "EMC\n";
    for (; open_saves > 0; --open_saves) out += "Q\n";
    return out;
}

TEST(ContentReplay, CapturesExactlyAsMupdfsInterpreter) {
    Lcg rng;
    for (int seed = 0; seed < 300; ++seed) {
        const bool foreign = seed % 5 == 4;
        const std::string content = random_content(rng, foreign);
        // Without a foreign operator, our reader takes every content made.
        ASSERT_EQ(reads(content), !foreign) << "seed " << seed << ":\n" << content;
        TextExclusions exclusions;
        if (seed % 3 == 1) exclusions.excluded_mcids = {1, 3};
        if (seed % 3 == 2) exclusions.exclude_tables = true;
        fixtures::TextPageRunner runner(fixtures::content_page(content));
        const CapturedText ours = runner.capture(0, exclusions);
        const CapturedText mupdf = runner.capture(0, exclusions, nullptr, true);
        ASSERT_EQ(digest_of(ours), digest_of(mupdf)) << "seed " << seed << ":\n" << content;
        ASSERT_EQ(ours.glyphs, mupdf.glyphs);
    }
}

TEST(ContentReplay, AFailurePartWayGoesToMupdfWhole) {
    // Our reader takes these; the first names a font the resources lack and
    // the second a colour space, which fail only when run.
    const char* const contents[] = {
        "BT /F1 12 Tf 10 10 Td (ab) Tj /F9 12 Tf (cd) Tj ET",
        "BT /F1 12 Tf 10 10 Td (ab) Tj /CS9 cs 1 sc (cd) Tj ET",
    };
    for (const char* content : contents) {
        ASSERT_TRUE(reads(content)) << content;
        fixtures::TextPageRunner runner(fixtures::content_page(content));
        const CapturedText ours = runner.capture(0);
        const CapturedText mupdf = runner.capture(0, {}, nullptr, true);
        EXPECT_EQ(ours.glyphs, mupdf.glyphs) << content;
        EXPECT_GE(ours.glyphs.size(), 2u) << content;  // nothing lost of what came before
    }
}

TEST(ContentReplay, TakesTheBenchmarkPages) {
    const std::vector<std::uint8_t> pages[] = {
        fixtures::dense_page(),     fixtures::word_page(false), fixtures::word_page(true),
        fixtures::scattered_page(), fixtures::rotated_page(),   fixtures::arabic_page()};
    for (const auto& pdf : pages) {
        const std::string content = first_page_content(pdf);
        ASSERT_FALSE(content.empty());
        EXPECT_TRUE(reads(content)) << content.substr(0, 200);
    }
}

}  // namespace
}  // namespace ts::text::capture_replay_test
