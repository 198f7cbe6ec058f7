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
#include "render/testing/random_content.hpp"
#include "text/testing/benchmark_pages.hpp"
#include "text/testing/page_digest.hpp"
#include "text/testing/text_page_runner.hpp"

namespace ts::text::capture_replay_test {
namespace {

using fixtures::digest_of;
using render::fixtures::Lcg;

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

TEST(CaptureReplay, CapturesExactlyAsMupdfsInterpreter) {
    // A form's text, with its rendering mode and marked content around it,
    // once for certain; then random contents.
    const std::vector<std::string> fixed = {
        "/P << /MCID 1 >> BDC q 2 0 0 2 50 50 cm 3 Tr /Fm0 Do Q EMC BT /F1 10 Tf 10 10 Td (after) "
        "Tj ET q 40 0 0 40 200 100 cm /Im0 Do Q",
    };
    Lcg rng;
    for (int seed = 0; seed < 300 + static_cast<int>(fixed.size()); ++seed) {
        const bool is_fixed = seed < static_cast<int>(fixed.size());
        const bool foreign = !is_fixed && seed % 5 == 4;
        const std::string content = is_fixed ? fixed[static_cast<std::size_t>(seed)]
                                             : render::fixtures::random_content(rng, foreign);
        // Without a foreign operator, our reader takes every content made.
        if (!foreign) {
            ASSERT_TRUE(reads(content)) << "seed " << seed << ":\n" << content;
        }
        TextExclusions exclusions;
        if (seed % 3 == 1) exclusions.excluded_mcids = {1, 3};
        if (seed % 3 == 2) exclusions.exclude_tables = true;
        fixtures::TextPageRunner runner(render::fixtures::content_page(content));
        const CapturedText ours = runner.capture(0, exclusions);
        const CapturedText mupdf = runner.capture(0, exclusions, nullptr, true);
        ASSERT_EQ(digest_of(ours), digest_of(mupdf)) << "seed " << seed << ":\n" << content;
        ASSERT_EQ(ours.glyphs, mupdf.glyphs);
    }
}

TEST(CaptureReplay, AMissingFontOrColourSpaceLeavesThePageToMupdf) {
    // Our reader takes these; the first names a font the resources lack and
    // the second a colour space, which MuPDF's interpreter reports and goes
    // on past.
    const char* const contents[] = {
        "BT /F1 12 Tf 10 10 Td (ab) Tj /F9 12 Tf (cd) Tj ET",
        "BT /F1 12 Tf 10 10 Td (ab) Tj /CS9 cs 1 sc (cd) Tj ET",
    };
    for (const char* content : contents) {
        ASSERT_TRUE(reads(content)) << content;
        fixtures::TextPageRunner runner(render::fixtures::content_page(content));
        const CapturedText ours = runner.capture(0);
        const CapturedText mupdf = runner.capture(0, {}, nullptr, true);
        EXPECT_EQ(ours.glyphs, mupdf.glyphs) << content;
        EXPECT_GE(ours.glyphs.size(), 2u) << content;  // nothing lost of what came before
    }
}

TEST(CaptureReplay, TakesTheBenchmarkPages) {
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
