#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "render/mupdf_engine.hpp"
#include "renderpool/poll_render_pool.hpp"
#include "renderpool/render_pool.hpp"
#include "renderpool/testing/pool_fakes.hpp"

namespace ts::renderpool {
namespace {

using fixtures::poll_results;
using fixtures::raster;
using fixtures::small_document;
using fixtures::text;

std::shared_ptr<const std::string> password_of(const char* text) {
    return text ? std::make_shared<const std::string>(text) : nullptr;
}

// The pool's real renderer, with its own opens of the bytes counted.
RenderPoolHooks counting_hooks(const std::shared_ptr<std::atomic<int>>& opens) {
    RenderPoolHooks hooks;
    hooks.open_document = [opens](DocumentBytes bytes, const std::string* password) {
        ++*opens;
        return open_render_document(std::move(bytes), password);
    };
    return hooks;
}

// The bytes opened as an inspection leaves them: the page count not yet
// worked out, which the pool must do before its workers share the document.
OpenedDocument opened_elsewhere(const DocumentBytes& bytes, const char* password) {
    render::mupdf::ErrorText error;
    render::mupdf::Engine* engine =
        render::mupdf::open_engine(bytes->data(), bytes->size(), password ? password : "", &error);
    if (!engine) return {};
    return {std::make_unique<RenderDocument>(bytes, engine), password ? password : "", {}};
}

// Page 1 and the text of page 2, in page order.
std::vector<RenderResult> first_results(RenderPool& pool) {
    queue_render_requests(pool, {raster(1), text(2)});
    std::vector<RenderResult> results = poll_results(pool, 2);
    std::sort(results.begin(), results.end(), [](const RenderResult& a, const RenderResult& b) {
        return a.request.page < b.request.page;
    });
    return results;
}

struct HandedCase {
    const char* name;
    bool same_buffer;  // else an equal copy of the pool's bytes
    const char* pool_password;
    const char* opened_password;
    int own_opens;  // the pool's opens of its bytes
};

class HandedDocument : public ::testing::TestWithParam<HandedCase> {};

TEST_P(HandedDocument, DrawsWhatItsOwnOpenDrawsAndOpensOnlyWhatItCannotTake) {
    const HandedCase& c = GetParam();
    const DocumentBytes bytes = small_document(3);
    RenderOptions options;
    options.password = password_of(c.pool_password);

    RenderPool plain = start_render_pool(bytes, 2, options, false);
    const std::vector<RenderResult> expected = first_results(plain);
    ASSERT_EQ(expected.size(), 2u);
    ASSERT_FALSE(expected[0].error) << *expected[0].error;
    ASSERT_TRUE(expected[1].page_text);

    auto opens = std::make_shared<std::atomic<int>>(0);
    RenderPool pool = start_render_pool(bytes, 2, options, false, counting_hooks(opens));
    const DocumentBytes opened_bytes =
        c.same_buffer ? bytes : std::make_shared<const std::vector<std::uint8_t>>(*bytes);
    OpenedDocument opened = opened_elsewhere(opened_bytes, c.opened_password);
    ASSERT_TRUE(opened.document);
    hand_opened_document(pool, std::move(opened));
    const std::vector<RenderResult> results = first_results(pool);
    ASSERT_EQ(results.size(), 2u);
    for (const RenderResult& r : results) ASSERT_FALSE(r.error) << *r.error;
    EXPECT_EQ(results[0].width, expected[0].width);
    EXPECT_EQ(results[0].height, expected[0].height);
    EXPECT_TRUE(std::equal(results[0].pixels.begin(), results[0].pixels.end(),
                           expected[0].pixels.begin(), expected[0].pixels.end()));
    ASSERT_TRUE(results[1].page_text);
    EXPECT_FALSE(results[1].page_text->empty());
    EXPECT_EQ(*results[1].page_text, *expected[1].page_text);
    EXPECT_EQ(*opens, c.own_opens);
    EXPECT_EQ(render_pool_statistics(pool).parses_started, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandedDocument,
    ::testing::Values(HandedCase{"SameBytesNoPassword", true, nullptr, nullptr, 0},
                      HandedCase{"SameBytesSamePassword", true, "pw", "pw", 0},
                      HandedCase{"NoPasswordIsTheEmptyOne", true, "", nullptr, 0},
                      HandedCase{"EqualBytesElsewhere", false, nullptr, nullptr, 1},
                      HandedCase{"OtherPassword", true, "pw", "other", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A document opened too slowly to open again beside: its workers take turns
// on it, and each records its page and rasterises it on a context of its own
// while the next one draws on the document. Those drawings share the
// document's fonts and caches across threads at once.
TEST(SlowHandedDocument, WorkersRasterisingBesideEachOtherDrawWhatOneWorkerDraws) {
    constexpr std::uint64_t kPages = 24;
    // Every page a few hundred glyphs of one font, at a size of its own, so
    // that each rasterising fills the shared glyph cache with new glyphs.
    std::vector<fixtures::TestPage> text_pages(kPages);
    for (std::uint64_t page = 0; page < kPages; ++page) {
        fixtures::TestPage& p = text_pages[page];
        p.entries = "/MediaBox [0 0 120 90]";
        p.resources =
            "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";
        p.content = "BT /F1 " + std::to_string(3 + page % 8) + " Tf 2 80 Td 8 TL\n";
        for (int line = 0; line < 10; ++line)
            p.content += "(ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789) '\n";
        p.content += "ET";
    }
    const DocumentBytes bytes =
        std::make_shared<const std::vector<std::uint8_t>>(fixtures::make_pdf(text_pages));
    const auto pages = [] {
        std::vector<RenderRequest> requests;
        for (std::uint64_t page = 0; page < kPages; ++page) {
            RenderRequest request = raster(page);
            request.scale = 4;
            requests.push_back(request);
        }
        return requests;
    };
    const auto by_page = [](std::vector<RenderResult> results) {
        std::sort(results.begin(), results.end(), [](const RenderResult& a, const RenderResult& b) {
            return a.request.page < b.request.page;
        });
        return results;
    };

    RenderPool alone = start_render_pool(bytes, 1, {}, true);
    queue_render_requests(alone, pages());
    const std::vector<RenderResult> expected = by_page(poll_results(alone, kPages));
    ASSERT_EQ(expected.size(), kPages);

    auto opens = std::make_shared<std::atomic<int>>(0);
    RenderPool pool = start_render_pool(bytes, 4, {}, false, counting_hooks(opens));
    OpenedDocument opened = opened_elsewhere(bytes, nullptr);
    ASSERT_TRUE(opened.document);
    opened.open_time = std::chrono::seconds(3);
    hand_opened_document(pool, std::move(opened));
    queue_render_requests(pool, pages());
    const std::vector<RenderResult> results = by_page(poll_results(pool, kPages));
    ASSERT_EQ(results.size(), kPages);
    for (std::uint64_t page = 0; page < kPages; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        ASSERT_FALSE(results[page].error) << *results[page].error;
        ASSERT_EQ(results[page].request.page, page);
        ASSERT_FALSE(expected[page].error) << *expected[page].error;
        EXPECT_EQ(results[page].width, expected[page].width);
        EXPECT_TRUE(std::equal(results[page].pixels.begin(), results[page].pixels.end(),
                               expected[page].pixels.begin(), expected[page].pixels.end()));
    }
    // Every page came from the handed document: none was opened beside it.
    EXPECT_EQ(*opens, 0);
}

}  // namespace
}  // namespace ts::renderpool
