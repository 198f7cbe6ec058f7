/*
 * Checks the reading of page contents and the moving of inherited resources against small
 * documents built in memory. The resource tests share one fixture, a root with four pages, and
 * vary two things: whether the root holds its resources directly or by reference, and whether page
 * 5 has a usable parent chain. After a run they read the stored objects back by number. Listed
 * pages are zero-based positions, so 0, 1 and 2 stand for objects 3, 4 and 5.
 */
#include "redact/page_contents.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "cos/page_tree.hpp"
#include "cos/stream.hpp"
#include "redact/testing/interpreter_run.hpp"

namespace ts::redact {
namespace {

using testing::ExtraObject;
using testing::open_objects;
using testing::parse_dict;
using testing::stream_body;

// Position 4 is reported as page 5 in the errors.
RedactResult<PageContents> contents_of(cos::Document& document, std::string_view page) {
    return read_page_contents(document, parse_dict(page), 4);
}

TEST(PageContents, ReadsEveryListedStream) {
    cos::Document document = open_objects(
        {{1, "<< /Type /Catalog >>"}, {10, stream_body("", "0 0 m")}, {11, "[10 0 R 99 0 R]"}});
    const auto none = contents_of(document, "<< >>");
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->objects.empty() && none->bytes.empty());

    const auto single = contents_of(document, "<< /Contents 10 0 R >>");
    ASSERT_TRUE(single.has_value());
    ASSERT_EQ(single->objects.size(), 1u);
    // The list holds the reference itself, not the stream it leads to.
    EXPECT_EQ(single->objects[0].as_ref()->number, 10u);
    EXPECT_EQ(single->bytes[0], testing::bytes_of("0 0 m"));

    const auto listed = contents_of(document, "<< /Contents 11 0 R >>");
    ASSERT_TRUE(listed.has_value());
    ASSERT_EQ(listed->bytes.size(), 2u);
    EXPECT_TRUE(listed->bytes[1].empty());  // the missing object reads as null

    // A number inside the array and a string in place of it are neither stream nor null, so the
    // page is refused.
    for (const char* page : {"<< /Contents [10 0 R 5] >>", "<< /Contents (text) >>"}) {
        EXPECT_EQ(contents_of(document, page),
                  std::unexpected(RedactError(RedactError::UnreadablePage{5})))
            << page;
    }
}

// One Flate stream listed a thousand times decodes to a thousand times its
// size: the streams of a page share one budget (1 GiB; 64 MiB here, to keep
// the test light).
TEST(PageContents, RepeatedFlateBombIsUnreadable) {
    cos::Document document;
    // 4 MiB of blanks, which Flate packs into very little.
    const cos::Stream bomb = cos::new_flate_stream({}, cos::Bytes(std::size_t{4} << 20, ' '));
    const std::uint32_t number = cos::add_object(document, cos::Object(bomb));
    const auto page_listing = [&](std::size_t times) {
        cos::Dictionary page;
        cos::dict_set(page, "Contents",
                      cos::Object(cos::Array(times, cos::Object(cos::Reference{number, 0}))));
        return page;
    };
    constexpr std::size_t budget = std::size_t{64} << 20;
    // 16 times 4 MiB is exactly the 64 MiB allowed, so a budget used up to the last byte still
    // passes.
    EXPECT_TRUE(read_page_contents(document, page_listing(16), 0, budget).has_value());
    const auto started = std::chrono::steady_clock::now();
    // 1000 listings would come to 4000 MiB; decoding must stop once the budget is spent.
    EXPECT_EQ(read_page_contents(document, page_listing(1000), 0, budget),
              std::unexpected(RedactError(RedactError::UnreadablePage{1})));
    EXPECT_LT(std::chrono::steady_clock::now() - started,
              std::chrono::seconds(120));  // unbounded: hours
}

// Root 2 holds /Resources for pages 3, 4 and 5; page 6 has its own.
std::vector<ExtraObject> tree(std::string_view root_resources,
                              std::string_view page5_parent = "2 0 R") {
    // Object 7 is its own parent, so a page hung under it has an endless chain, though the root
    // still lists that page among its kids. Object 8 is a resource dictionary the root can refer
    // to.
    return {
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, fmt::format("<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R] /Count 4 /Resources {} >>",
                        root_resources)},
        {3, "<< /Type /Page /Parent 2 0 R >>"},
        {4, "<< /Type /Page /Parent 2 0 R >>"},
        {5, fmt::format("<< /Type /Page /Parent {} >>", page5_parent)},
        {6, "<< /Type /Page /Parent 2 0 R /Resources << /Own true >> >>"},
        {7, "<< /Parent 7 0 R >>"},
        {8, "<< /Font << /F1 9 0 R >> >>"}};
}

// Returns a copy, empty when the object is no dictionary, so a missing key and a missing object
// look the same to the tests.
cos::Dictionary dict_of(const cos::Document& document, std::uint32_t number) {
    const cos::SharedObject object = cos::get_object(document, number);
    return object->as_dict() ? *object->as_dict() : cos::Dictionary{};
}

std::optional<cos::Reference> resources_ref(const cos::Document& document, std::uint32_t number) {
    return cos::dict_get_ref(dict_of(document, number), "Resources");
}

TEST(PageContents, HolderIsTheNearestAncestorWithResources) {
    cos::Document document = open_objects(tree("<< >>", "7 0 R"));
    EXPECT_EQ(find_resources_holder(document, {3, 0}),
              (ResourcesHolder{ResourcesHolder::Kind::Found, {2, 0}}));
    // The walk goes from 5 to 7 and to 7 again, and stops at the repeat.
    EXPECT_EQ(find_resources_holder(document, {5, 0}).kind, ResourcesHolder::Kind::Unresolvable);
    // Object 2 has resources, but the search starts above it and it has no parent.
    EXPECT_EQ(find_resources_holder(document, {2, 0}).kind, ResourcesHolder::Kind::None);
}

TEST(PageContents, ListedPagesShareOneNewObjectAndTheParentKeepsItForOthers) {
    cos::Document document = open_objects(tree("<< /Font << >> >>"));
    const std::vector<std::size_t> listed{0, 1, 9};  // 9 is past the last page
    ASSERT_TRUE(localize_page_resources(document, listed).has_value());
    const auto shared = resources_ref(document, 3);
    ASSERT_TRUE(shared.has_value());
    EXPECT_EQ(resources_ref(document, 4), shared);
    EXPECT_EQ(resources_ref(document, 2), shared);  // page 5 still inherits
    EXPECT_TRUE(dict_contains(*cos::get_object(document, shared->number)->as_dict(), "Font"));
    EXPECT_FALSE(dict_contains(dict_of(document, 5), "Resources"));
    EXPECT_TRUE(dict_get(dict_of(document, 6), "Resources")->as_dict() != nullptr);  // unchanged
}

TEST(PageContents, ParentLosesResourcesNoPageInheritsAnyMore) {
    for (const char* resources : {"<< /Font << >> >>", "8 0 R"}) {
        cos::Document document = open_objects(tree(resources));
        // All three heirs are listed; page 6 has its own resources and does not make the root keep
        // any.
        const std::vector<std::size_t> listed{0, 1, 2};
        ASSERT_TRUE(localize_page_resources(document, listed).has_value());
        EXPECT_FALSE(dict_contains(dict_of(document, 2), "Resources")) << resources;
        EXPECT_EQ(resources_ref(document, 3), resources_ref(document, 5)) << resources;
        if (std::string_view(resources) == "8 0 R") {
            // No new object is made when the root already used a reference.
            EXPECT_EQ(resources_ref(document, 3), (cos::Reference{8, 0}));
        }
    }
}

TEST(PageContents, ReferencedResourcesStayOnTheParentWhileInherited) {
    cos::Document document = open_objects(tree("8 0 R"));
    const std::vector<std::size_t> listed{0};
    ASSERT_TRUE(localize_page_resources(document, listed).has_value());
    EXPECT_EQ(resources_ref(document, 3), (cos::Reference{8, 0}));
    EXPECT_EQ(resources_ref(document, 2), (cos::Reference{8, 0}));
    EXPECT_TRUE(document.changed_objects.contains(3));
    // The root already refers to object 8, so it needs no rewrite even though pages 4 and 5 still
    // inherit.
    EXPECT_FALSE(document.changed_objects.contains(2));
}

TEST(PageContents, BrokenParentChainsKeepTheAncestorsResources) {
    // The listed page's chain is broken: it gets its own copy.
    cos::Document broken = open_objects(tree("<< /Font << >> >>", "7 0 R"));
    const std::vector<std::size_t> third{2};
    ASSERT_TRUE(localize_page_resources(broken, third).has_value());
    const auto own = resources_ref(broken, 5);
    ASSERT_TRUE(own.has_value());
    EXPECT_NE(own->number, 8u);
    // No ancestor was matched to the page, so the root is left with its direct dictionary.
    EXPECT_TRUE(dict_get(dict_of(broken, 2), "Resources")->as_dict() != nullptr);

    // An unlisted page with a broken chain keeps every cached holder.
    cos::Document unlisted = open_objects(tree("<< /Font << >> >>", "7 0 R"));
    const std::vector<std::size_t> first_two{0, 1};
    ASSERT_TRUE(localize_page_resources(unlisted, first_two).has_value());
    // Page 5 inherits, but its chain can't be followed, so root 2 counts as needed and is switched
    // to the object that page 3 shares.
    EXPECT_EQ(resources_ref(unlisted, 2), resources_ref(unlisted, 3));
}

}  // namespace
}  // namespace ts::redact
