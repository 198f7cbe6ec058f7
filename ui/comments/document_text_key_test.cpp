#include "ui/comments/document_text_key.hpp"

#include <gtest/gtest.h>

#include "base/temporary_name.hpp"
#include "engine/render_settings.hpp"
#include "ui/canvas/document_tab.hpp"

namespace ts::ui {
namespace {

std::uint64_t last_part(const std::string& key) {
    return std::stoull(key.substr(key.rfind(':') + 1));
}

TEST(DocumentCacheKey, IdGenerationAndPathHash) {
    engine::Engine engine;
    engine::Session with_path;
    with_path.file_path = "/tmp/a.pdf";
    const auto id = engine::add_session(engine, std::move(with_path));
    const auto other = engine::add_session(engine, engine::Session{});
    const auto third = engine::add_session(engine, engine::Session{});
    DocumentTab tab = new_tab(id, {}, {});
    DocumentTab pathless = new_tab(other, {}, {});
    DocumentTab pathless_too = new_tab(third, {}, {});

    const std::string key = document_cache_key(*engine::find_session(engine, id), tab);
    EXPECT_TRUE(key.starts_with(std::to_string(id) + ":0:")) << key;
    const std::string path_bytes = "/tmp/a.pdf\xff";
    const auto expected_hash = base::siphash13_bytes(
        {0, 0},
        std::span(reinterpret_cast<const std::uint8_t*>(path_bytes.data()), path_bytes.size()));
    EXPECT_EQ(last_part(key), expected_hash.value());

    const std::string a = document_cache_key(*engine::find_session(engine, other), pathless);
    const std::string b = document_cache_key(*engine::find_session(engine, third), pathless_too);
    EXPECT_EQ(last_part(a), last_part(b)) << "every pathless tab hashes no input";
    EXPECT_EQ(last_part(a), base::siphash13_bytes({0, 0}, {}).value());
    EXPECT_NE(last_part(a), last_part(key));
    EXPECT_NE(a.substr(0, a.find(':')), b.substr(0, b.find(':')));
}

TEST(DocumentCacheKey, HidingCommentsOrReadingColoursChangesTheMiddlePart) {
    engine::Engine engine;
    const auto id = engine::add_session(engine, engine::Session{});
    const DocumentTab tab = new_tab(id, {}, {});
    const auto middle = [&] {
        const std::string key = document_cache_key(*engine::find_session(engine, id), tab);
        const std::size_t first = key.find(':');
        return key.substr(first + 1, key.rfind(':') - first - 1);
    };
    const std::string before = middle();
    EXPECT_TRUE(engine::set_comments_hidden(engine, id, true));
    const std::string hidden = middle();
    EXPECT_NE(hidden, before);
    EXPECT_FALSE(engine::set_comments_hidden(engine, id, true));
    EXPECT_EQ(middle(), hidden) << "no change, no new generation";
    EXPECT_TRUE(engine::set_reading_params(engine, id, render::ReadingParams{}));
    EXPECT_NE(middle(), hidden);
}

}  // namespace
}  // namespace ts::ui
