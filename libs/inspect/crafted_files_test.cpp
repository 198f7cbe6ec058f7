// Crafted files that repeat one shape to multiply the work of a reader: each
// inspection ends quickly in bounded memory and keeps the records that fit
// its budgets.
#include "inspect/testing/crafted_files.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/testing/cpu_time.hpp"
#include "base/testing/peak_memory.hpp"
#include "cos/page_tree.hpp"
#include "inspect/inspect_context.hpp"
#include "inspect/structure_inspection.hpp"
#include "inspect/testing/sources.hpp"

namespace ts::inspect {
namespace {

using testing::CraftedShape;

// Each case takes well under 2 s of CPU; the bound leaves room for a shared
// machine's contention, while the faults these cases guard against took
// minutes.
constexpr double kSecondsBound = 8.0;


// What each shape must still show.
void check_records(std::string_view shape, const StructureSummary& summary) {
    const InspectLimits limits;
    if (shape == "shared_uri") {
        // Every link whose URI fits the text budget is listed in full; the
        // rest are dropped as links without a URI. Names take a little of
        // the budget too.
        const std::size_t fit = limits.text_bytes / (100 * 1024);
        EXPECT_GT(summary.links.size(), fit - 10);
        EXPECT_LE(summary.links.size(), fit);
        for (const InspectLink& link : summary.links) {
            const auto* uri = std::get_if<LinkTarget::Uri>(&link.target.value);
            ASSERT_NE(uri, nullptr);
            EXPECT_EQ(uri->uri, std::string(100 * 1024, 'u'));
        }
    } else if (shape == "shared_attachment") {
        ASSERT_FALSE(summary.attachments.empty());
        for (const AttachmentEntry& entry : summary.attachments)
            EXPECT_EQ(entry.size, std::uint64_t{1536 * 1024});
        EXPECT_EQ(summary.comments.size(), limits.list_cap);
    } else if (shape == "same_kid_pages") {
        // The page is listed again as often as the object layer lists a
        // repeated kid.
        EXPECT_EQ(summary.pages.size(), cos::kRepeatedPageTreeNodes + 1);
    } else if (shape == "long_destination_key") {
        // Each lookup of the 1 MiB key takes it from the text budget.
        const std::size_t fit = limits.text_bytes / (1024 * 1024);
        EXPECT_GE(summary.links.size(), fit - 2);
        EXPECT_LE(summary.links.size(), fit);
        for (const InspectLink& link : summary.links) {
            const auto* go_to = std::get_if<LinkTarget::GoTo>(&link.target.value);
            ASSERT_NE(go_to, nullptr);
            EXPECT_EQ(go_to->destination.page_index, 0u);
        }
    }
}

class CraftedFiles : public ::testing::TestWithParam<CraftedShape> {};

TEST_P(CraftedFiles, InspectQuicklyInBoundedMemory) {
    const std::string file = GetParam().build();
    const base::testing::ResidentPeak memory;
    const double start = base::testing::process_cpu_seconds();
    const auto summary = inspect_structure(testing::bytes_of(file), std::nullopt);
    const double seconds = base::testing::process_cpu_seconds() - start;
    ASSERT_TRUE(summary) << summary.error().message();
    EXPECT_LT(seconds, kSecondsBound);
    EXPECT_LT(memory.above_start(), std::uint64_t{512} << 20);
    check_records(GetParam().name, *summary);
}

std::string shape_name(const ::testing::TestParamInfo<CraftedShape>& info) {
    return std::string(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(SharedText, CraftedFiles,
                         ::testing::ValuesIn(testing::shared_text_shapes()), shape_name);
INSTANTIATE_TEST_SUITE_P(Repeated, CraftedFiles, ::testing::ValuesIn(testing::repeated_shapes()),
                         shape_name);

}  // namespace
}  // namespace ts::inspect
