#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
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

}  // namespace
}  // namespace ts::renderpool
