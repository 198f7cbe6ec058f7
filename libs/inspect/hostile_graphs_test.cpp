// Graphs that share arrays and strings by reference, which multiply work by
// the nodes sharing them: every walk stays bounded.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "base/testing/peak_memory.hpp"
#include "inspect/inspect_context.hpp"
#include "inspect/name_trees.hpp"
#include "inspect/object_readers.hpp"
#include "inspect/testing/sources.hpp"

namespace ts::inspect {
namespace {

using testing::SourceKind;
using Clock = std::chrono::steady_clock;

// Quadratic work would take hours here; the bound leaves room for a loaded
// machine (each case takes well under 2 s alone).
constexpr auto kTimeBound = std::chrono::seconds(20);

// A catalog (1) whose page tree (2) and /Tree entry lead to `objects`.
std::string file_with(std::string& body, std::uint32_t count,
                      const std::function<std::string(std::uint32_t)>& object) {
    // Asks for the objects in number order from 1. /Size is one more than count because the table
    // also has an entry for object 0.
    cos::testing::PdfBuilder pdf;
    for (std::uint32_t n = 1; n <= count; ++n) pdf.object(n, object(n));
    pdf.startxref(pdf.table(pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R", count + 1)));
    body = pdf.str();
    return body;
}

class HostileTest : public ::testing::TestWithParam<SourceKind> {};

// All 20,000 nodes and the root share one /Kids array of 20,001 elements that also lists the nodes
// themselves. Reading it anew at each node would mean about 400 million elements, and following it
// without a visited check would never end.
TEST_P(HostileTest, KidsSharedBy20000PagesNodes) {
    // Taken before the file is built, so the memory bound covers the file's own bytes as well.
    const base::testing::ResidentPeak memory;
    constexpr std::uint32_t kNodes = 20'000;
    std::string kids = "4 0 R ";
    for (std::uint32_t n = 10; n < 10 + kNodes; ++n) kids += fmt::format("{} 0 R ", n);
    std::string file;
    file_with(file, 10 + kNodes - 1, [&](std::uint32_t n) -> std::string {
        if (n == 1) return "<< /Type /Catalog /Pages 2 0 R >>";
        if (n == 2) return "<< /Type /Pages /Kids 3 0 R >>";
        if (n == 3) return "[" + kids + "]";
        if (n == 4) return "<< /Type /Page >>";
        if (n < 10) return "null";
        return "<< /Type /Pages /Kids 3 0 R >>";
    });
    auto source = testing::open_source(GetParam(), file);
    ASSERT_NE(source, nullptr);

    // Started after the file is open, so only building the context is timed.
    const Clock::time_point start = Clock::now();
    const InspectContext context = build_inspect_context(*source);
    EXPECT_LT(Clock::now() - start, kTimeBound);
    // Page 4 is listed in the array that every node shares, yet it must appear once.
    EXPECT_EQ(context.page_ids, (std::vector<ObjectId>{{4, 0}}));
    EXPECT_LT(memory.above_start(), std::uint64_t{512} << 20);
}

// The string is stored once but asked for 10,000 times; copying it for each reader would come to
// nearly 100 GiB.
TEST_P(HostileTest, A10MegabyteStringReadBy10000Dictionaries) {
    const base::testing::ResidentPeak memory;
    constexpr std::uint32_t kReaders = 10'000;
    const std::string text(10 * 1024 * 1024, 'a');
    std::string file;
    file_with(file, 9 + kReaders, [&](std::uint32_t n) -> std::string {
        if (n == 1) return "<< /Type /Catalog /Pages 2 0 R >>";
        if (n == 2) return "<< /Type /Pages /Kids [] >>";
        if (n == 3) return "(" + text + ")";
        if (n < 10) return "null";
        return "<< /T 3 0 R >>";
    });
    auto source = testing::open_source(GetParam(), file);
    ASSERT_NE(source, nullptr);

    const Clock::time_point start = Clock::now();
    // One context serves the whole loop, because the text allowance belongs to the context; a new
    // one for each dictionary would start with a full allowance.
    InspectContext context = build_inspect_context(*source);
    int read = 0;
    for (std::uint32_t n = 10; n < 10 + kReaders; ++n) {
        const SourceResult<ObjectView> dict = source->dictionary_by_id({n, 0});
        ASSERT_TRUE(dict);
        // A read that gets no text is expected here and does not end the loop, so the refused
        // reads are also covered by the time bound.
        if (dict_text(context, *dict, "T")) ++read;
    }
    EXPECT_LT(Clock::now() - start, kTimeBound);
    // 64 MiB of text hold 6 copies of 10 MiB.
    EXPECT_EQ(read, 6);
    EXPECT_LT(memory.above_start(), std::uint64_t{512} << 20);
}

// Each of the 20,000 leaves points to the same array of 2,000 pairs, which makes 40 million pairs
// reachable from a small file.
TEST_P(HostileTest, NamesArraySharedBy20000TreeNodes) {
    const base::testing::ResidentPeak memory;
    constexpr std::uint32_t kNodes = 20'000;
    std::string kids;
    for (std::uint32_t n = 10; n < 10 + kNodes; ++n) kids += fmt::format("{} 0 R ", n);
    std::string names;
    for (int i = 0; i < 2'000; ++i) names += fmt::format("(k{}) [4 0 R /Fit] ", i);
    std::string file;
    file_with(file, 10 + kNodes - 1, [&](std::uint32_t n) -> std::string {
        // Both name trees start at object 5, the node that is also flattened directly below.
        if (n == 1)
            return "<< /Type /Catalog /Pages 2 0 R /Names << /Dests 5 0 R /EmbeddedFiles 5 0 R >> "
                   ">>";
        if (n == 2) return "<< /Type /Pages /Kids [4 0 R] >>";
        if (n == 3) return "[" + names + "]";
        if (n == 4) return "<< /Type /Page >>";
        if (n == 5) return "<< /Kids [" + kids + "] >>";
        if (n < 10) return "null";
        return "<< /Names 3 0 R >>";
    });
    auto source = testing::open_source(GetParam(), file);
    ASSERT_NE(source, nullptr);

    const Clock::time_point start = Clock::now();
    InspectContext context = build_inspect_context(*source);
    // The same 2,000 keys come back at every leaf, and the result holds each name once.
    EXPECT_EQ(context.named_destinations().size(), 2'000u);
    const ObjectView tree = *source->dictionary_by_id({5, 0});
    const std::vector<NameTreePair> pairs = flatten_name_tree(context, tree);
    EXPECT_LT(Clock::now() - start, kTimeBound);
    // Unlike the destinations, the flat list is expected to fill up to exactly the cap.
    EXPECT_EQ(pairs.size(), context.limits().list_cap);
    EXPECT_LT(memory.above_start(), std::uint64_t{512} << 20);
}

// The bounds have to hold for both ways of reading the file.
INSTANTIATE_TEST_SUITE_P(BothSources, HostileTest,
                         ::testing::Values(SourceKind::Layer, SourceKind::Reader),
                         testing::source_name);

}  // namespace
}  // namespace ts::inspect
