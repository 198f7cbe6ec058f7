// Line assembly of seeded pages (testing/random_pages.hpp), pinned one digest
// per page in testing/assembly_digests.txt: a change meant to make assembly
// faster only must read every page as before.
//
// With TS_ASSEMBLY_DIGEST_OUT set to a path, the test also writes the digests
// of the first TS_ASSEMBLY_DIGEST_PAGES seeds (2,000 unless given) there, one
// "seed digest" line each, so that two builds can be compared on many more
// pages than are pinned.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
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

}  // namespace
}  // namespace ts::text
