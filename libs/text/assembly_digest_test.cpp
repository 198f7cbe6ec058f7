// Line assembly of seeded pages (testing/random_pages.hpp), pinned one digest
// per page in testing/assembly_digests.txt: a change meant to make assembly
// faster only must read every page as before.
//
// With TS_ASSEMBLY_DIGEST_OUT set to a path, the test also writes the digests
// of the first TS_ASSEMBLY_DIGEST_PAGES seeds (2,000 unless given) there, one
// "seed digest" line each, so that two builds can be compared on many more
// pages than are pinned.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "text/page_assembly.hpp"
#include "text/testing/page_digest.hpp"
#include "text/testing/random_pages.hpp"

namespace ts::text {
namespace {

// A failed assembly is digested by its message.
std::uint64_t digest_of_seed(std::uint64_t seed) {
    const fixtures::RandomPage page = fixtures::random_page(seed);
    auto text = assemble_page_text(page.glyphs, page.size);
    if (text) return fixtures::digest_of(*text);
    fixtures::Digest d;
    d.add(text.error());
    return d.h;
}

std::vector<std::pair<std::uint64_t, std::uint64_t>> pinned_digests() {
    std::ifstream in(TS_SOURCE_DIR "/libs/text/testing/assembly_digests.txt");
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pinned;
    std::uint64_t seed = 0;
    std::string digest;
    while (in >> seed >> digest) pinned.emplace_back(seed, std::stoull(digest, nullptr, 16));
    return pinned;
}

void write_digests(const char* path) {
    const char* pages = std::getenv("TS_ASSEMBLY_DIGEST_PAGES");
    const std::uint64_t count = pages ? std::stoull(pages) : 2000;
    std::ofstream out(path);
    for (std::uint64_t seed = 0; seed < count; ++seed)
        out << seed << ' ' << std::hex << digest_of_seed(seed) << std::dec << '\n';
    ASSERT_TRUE(out.good()) << path;
}

TEST(AssemblyDigest, SeededPagesReadExactlyAsPinned) {
    if (const char* path = std::getenv("TS_ASSEMBLY_DIGEST_OUT")) write_digests(path);
    const auto pinned = pinned_digests();
    ASSERT_FALSE(pinned.empty()) << "testing/assembly_digests.txt not read";
    for (const auto& [seed, expected] : pinned)
        EXPECT_EQ(digest_of_seed(seed), expected)
            << "seed " << seed << std::hex << ": 0x" << digest_of_seed(seed);
}

// Assembly keeps its items' storage on its thread from page to page: pages
// assembled on two threads at once, each page after larger ones on one
// thread and after smaller ones on the other, read as pinned.
TEST(AssemblyDigest, PagesReadAsPinnedOnTwoThreadsAtOnceAfterLargerAndSmallerOnes) {
    auto pinned = pinned_digests();
    ASSERT_FALSE(pinned.empty()) << "testing/assembly_digests.txt not read";
    std::vector<std::pair<std::size_t, std::size_t>> by_size;  // glyph count, pinned entry
    for (std::size_t k = 0; k < pinned.size(); ++k)
        by_size.emplace_back(fixtures::random_page(pinned[k].first).glyphs.size(), k);
    std::ranges::sort(by_size, std::greater{});
    ASSERT_GT(by_size.front().first, by_size.back().first);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> largest_first;
    for (const auto& entry : by_size) largest_first.push_back(pinned[entry.second]);
    pinned = std::move(largest_first);
    std::vector<std::uint64_t> larger_first(pinned.size()), smaller_first(pinned.size());
    std::latch start(2);
    {
        std::jthread down([&] {
            start.arrive_and_wait();
            for (std::size_t k = 0; k < pinned.size(); ++k)
                larger_first[k] = digest_of_seed(pinned[k].first);
        });
        std::jthread up([&] {
            start.arrive_and_wait();
            for (std::size_t k = pinned.size(); k-- > 0;)
                smaller_first[k] = digest_of_seed(pinned[k].first);
        });
    }
    for (std::size_t k = 0; k < pinned.size(); ++k) {
        EXPECT_EQ(larger_first[k], pinned[k].second) << "seed " << pinned[k].first;
        EXPECT_EQ(smaller_first[k], pinned[k].second) << "seed " << pinned[k].first;
    }
}

}  // namespace
}  // namespace ts::text
