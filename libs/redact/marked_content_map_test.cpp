/*
 * Checks how operations are gathered per id, what a comparison reports and that deep nesting stops
 * at the byte budget. The last two tests cover the naming of new resources and the equality of
 * dictionary entries. Most inputs are short content strings read against one shared set of
 * properties.
 */
#include "redact/marked_content_map.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "redact/resource_names.hpp"
#include "redact/testing/interpreter_run.hpp"

namespace ts::redact {
namespace {

using testing::bytes_of;
using testing::parse_dict;

// M3 and Half differ in whether the real number is whole: 3.0 is taken as id 3, while 3.5 gives no
// id.
const cos::Dictionary kMarkedResources = parse_dict(
    "<< /Properties << /M1 << /MCID 1 >> /M2 << /MCID 2 >> /M3 << /MCID 3.0 >> "
    "/Half << /MCID 3.5 >> >> >>");

// An empty document will do, because the property lists are written out directly and there is no
// reference to load.
MarkedContentMap map_of(std::string_view content) {
    cos::Document document;
    std::size_t budget = kMarkedContentBytes;
    auto map = marked_content_map(document, kMarkedResources, bytes_of(content), budget);
    EXPECT_TRUE(map.has_value());
    return map ? *map : MarkedContentMap{};
}

std::string text(const MarkedContentEntry& entry) {
    return std::string(entry.bytes.begin(), entry.bytes.end());
}

TEST(MarkedContentMap, CollectsOperationsPerMcid) {
    const MarkedContentMap map = map_of(
        "/P /M1 BDC 0 0 m /S /M2 BDC (a) Tj EMC EMC EMC "  // a stray EMC changes nothing
        "/P <</MCID 5>> BDC 1 w EMC /P /M3 BDC [()] TJ EMC /P /Half BDC S EMC "
        "/P /M1 BDC /X /Missing BDC 10 0 l EMC EMC /P /M1 BMC f EMC");
    // The ids are 1, 2, 3 and 5. The last sequence, /P /M1 BMC, is not tied to id 1, since BMC
    // takes no property list, and so its f is missing from the text below.
    ASSERT_EQ(map.size(), 4u);
    EXPECT_EQ(text(map.at(1)), "0 0 m\n(a) Tj\n10 0 l\n");  // inner operations count for both
    EXPECT_TRUE(map.at(1).paints);
    EXPECT_EQ(text(map.at(2)), "(a) Tj\n");
    EXPECT_EQ(text(map.at(5)), "1 w\n");
    EXPECT_FALSE(map.at(5).paints);
    EXPECT_EQ(text(map.at(3)), "[()] TJ\n");  // 3.0 counts; 3.5 does not
    EXPECT_FALSE(map.at(3).paints);
}

TEST(MarkedContentMap, ComparisonReportsChangedAndGone) {
    cos::Document document;
    // Id 1 has its string emptied, so it is changed and gone. Id 2 differs by one space and paints
    // on neither side, so it is just gone. Id 3 is the same and still fills, 9 vanishes, and 7 is
    // new and goes unreported.
    const auto changes = compare_marked_content(
        document, kMarkedResources,
        bytes_of("/P /M1 BDC BT /F1 9 Tf 1 2 Td (secret) Tj ET EMC /P /M2 BDC 0 0 m W n EMC "
                 "/P /M3 BDC 0 0 5 5 re f EMC /P <</MCID 9>> BDC f EMC"),
        bytes_of("/P /M1 BDC BT /F1 9 Tf 1 2 Td () Tj ET EMC /P /M2 BDC 0  0 m W n EMC "
                 "/P /M3 BDC 0 0 5 5 re f EMC /P <</MCID 7>> BDC f EMC"));
    ASSERT_TRUE(changes.has_value());
    EXPECT_EQ(changes->changed, (std::unordered_set<std::int64_t>{1, 9}));
    EXPECT_EQ(changes->gone, (std::unordered_set<std::int64_t>{1, 2, 9}));
}

// 100,000 nested sequences over 100,000 operations would write 10^10 bytes.
TEST(MarkedContentMap, DeepNestingIsRefusedPastTheBudget) {
    std::string content;
    for (int i = 0; i < 100'000; ++i) content += "/P <</MCID " + std::to_string(i) + ">> BDC ";
    // Each "0 0 m" is written as 6 bytes under 100,000 ids, or 600,000 bytes. The budget of
    // 268,435,456 bytes thus runs out during the 448th operation, while the first map is still
    // being built.
    for (int i = 0; i < 100'000; ++i) content += "0 0 m ";
    cos::Document document;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(compare_marked_content(document, {}, bytes_of(content), bytes_of(content)));
    EXPECT_LT(std::chrono::steady_clock::now() - started,
              std::chrono::seconds(120));  // unbounded: hours
}

TEST(ResourceNames, FreshNamesSkipKeysAndIssuedNames) {
    RedactionReport report;
    RedactionContext context = new_redaction_context({}, false, report);
    EXPECT_EQ(redacted_resource_name(context, cos::Dictionary{}), "TSRedacted1");
    const cos::Dictionary xobjects = parse_dict("<< /Im1 1 0 R /TSRedacted2 2 0 R >>");
    // TSRedacted2 is already a key, so the search goes on to 3. The next call gets 4 although 3
    // was not added to the dictionary, because the context remembers issued names.
    EXPECT_EQ(redacted_resource_name(context, xobjects), "TSRedacted3");
    EXPECT_EQ(redacted_resource_name(context, xobjects), "TSRedacted4");
    EXPECT_EQ(redacted_resource_name(context, cos::Dictionary{}), "TSRedacted5");
    // Just the four names handed out are recorded, not the 2 that was skipped.
    EXPECT_EQ(context.issued_names.size(), 4u);
}

TEST(ResourceNames, EntriesEqualInOrderAndKind) {
    const auto equal = [](std::string_view a, std::string_view b) {
        const cos::Dictionary x = parse_dict(a);
        const cos::Dictionary y = parse_dict(b);
        // The count is that of the first dictionary. The pairs below have equal sizes, which
        // redacted_copy also makes sure of before its own call.
        return dict_entries_equal(x.entries, y.entries, x.size());
    };
    EXPECT_TRUE(equal("<< /A 1 /B [2] >>", "<< /A 1 /B [2] >>"));
    // The same entries in another order count as different, and below, so do an Integer 1 and a
    // Real 1.0.
    EXPECT_FALSE(equal("<< /A 1 /B 2 >>", "<< /B 2 /A 1 >>"));
    EXPECT_FALSE(equal("<< /A 1 >>", "<< /A 1.0 >>"));
    EXPECT_FALSE(equal("<< /A 1 >>", "<< /AB 1 >>"));
}

}  // namespace
}  // namespace ts::redact
