/*
 * Checks what build_inspect_context gathers from small PDF files written as object text, and what
 * the text, name tree and destination readers make of it. The fixture turns a map of objects into
 * file bytes, opens them as one of the two source kinds and builds a context, which the tests then
 * query. Its parameter runs the fixture's tests over both kinds, so both must give the same
 * answers. build comes first in a test, because the fixture's other helpers read the source and
 * context it sets.
 */
#include "inspect/inspect_context.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "inspect/destinations.hpp"
#include "inspect/name_trees.hpp"
#include "inspect/object_readers.hpp"
#include "inspect/testing/sources.hpp"

namespace ts::inspect {
namespace {

using testing::SourceKind;
using Objects = std::map<std::uint32_t, std::string>;

// Three pages (3, 4, 5) under the tree 2; `catalog_entries` go into the
// catalog 1, `more` are further objects.
Objects three_pages(std::string_view catalog_entries, Objects more = {}) {
    // Objects 1 and 2 overwrite any given in `more`, so a test that needs another page tree
    // replaces object 2 after this returns.
    more[1] = fmt::format("<< /Type /Catalog /Pages 2 0 R {} >>", catalog_entries);
    more[2] = "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>";
    // try_emplace keeps a page dictionary given in `more`, so a test can supply its own object 3,
    // 4 or 5.
    for (std::uint32_t n : {3, 4, 5}) more.try_emplace(n, "<< /Type /Page /Parent 2 0 R >>");
    return more;
}

class ContextTest : public ::testing::TestWithParam<SourceKind> {
  protected:
    InspectContext& build(const Objects& objects, InspectLimits limits = {}) {
        file_ = testing::pdf_of(objects);
        source_ = testing::open_source(GetParam(), file_);
        EXPECT_NE(source_, nullptr);
        // emplace destroys the context of an earlier build, so references taken from that one end
        // here.
        context_.emplace(build_inspect_context(*source_, limits));
        return *context_;
    }
    // The entry is given unresolved: a reference stays a Reference, left for the reader under test
    // to follow. The key must be in the catalog, since the result is dereferenced unchecked.
    ObjectView catalog_entry(std::string_view key) {
        return *dict_get(source_->context(), *source_->catalog(), key);
    }
    ObjectView catalog() { return *source_->catalog(); }
    std::optional<std::size_t> page_of(std::string_view key) {
        const std::optional<Destination> d = resolve_destination(*context_, catalog_entry(key));
        if (!d) return std::nullopt;
        return d->page_index;
    }

    // The order matters: members are destroyed in reverse, so the context goes before the source
    // it points to.
    std::string file_;
    std::unique_ptr<InspectSource> source_;
    std::optional<InspectContext> context_;
};

TEST(PageIndex, ARepeatedIdMapsToItsLastPosition) {
    // Object 3 stands at positions 0 and 2; the later one overwrites, so 3 maps to 2 while 4 keeps
    // 1.
    const PageIndex index = index_pages({{3, 0}, {4, 0}, {3, 0}});
    EXPECT_EQ(index.at({3, 0}), 2u);
    EXPECT_EQ(index.at({4, 0}), 1u);
}

TEST_P(ContextTest, PagesAndTheirIndex) {
    InspectContext& context = build(three_pages(""));
    EXPECT_EQ(context.page_ids, (std::vector<ObjectId>{{3, 0}, {4, 0}, {5, 0}}));
    EXPECT_EQ(context.page_index.at({5, 0}), 2u);
    EXPECT_TRUE(context.named_destinations().empty());
}

TEST_P(ContextTest, NamedDestinationsFirstKeyWinsDepthFirst) {
    // The root's own String key "A" comes before the kid's Name key /A.
    InspectContext& context = build(
        three_pages("/Names << /Dests 10 0 R >>",
                    {{10, "<< /Names [(A) [4 0 R /Fit] (B) [5 0 R /Fit]] /Kids [11 0 R 10 0 R] >>"},
                     {11, "<< /Names [/A [3 0 R /Fit] /C [3 0 R /Fit] (odd)] >>"}}));
    // The keys are A, B and C. The second A adds nothing, (odd) has no value after it and is
    // dropped, and the kid 10 0 R, which leads back to the root, is not walked again.
    EXPECT_EQ(context.named_destinations().size(), 3u);
    const auto page = [&](std::string_view name) {
        auto d = resolve_destination(context, context.named_destinations().at(std::string(name)));
        return d ? std::optional(d->page_index) : std::nullopt;
    };
    // Index 1 is object 4, the root's own value for A; had the kid's /A won, this would be object
    // 3 at index 0.
    EXPECT_EQ(page("A"), 1u);
    EXPECT_EQ(page("B"), 2u);
    EXPECT_EQ(page("C"), 0u);
}

TEST_P(ContextTest, NameTreesKeepToDepth32) {
    // Node 10 + d sits at depth d; each holds one leaf named by its depth.
    Objects objects = three_pages("/Names << /Dests 10 0 R /EmbeddedFiles 10 0 R >>");
    // Node 43 at depth 33 exists and is well formed, so only the depth bound can keep its leaf
    // out.
    for (std::uint32_t d = 0; d <= 33; ++d)
        objects[10 + d] = fmt::format("<< /Names [(d{}) [3 0 R]] /Kids [{} 0 R] >>", d, 11 + d);
    InspectContext& context = build(objects);
    EXPECT_TRUE(context.named_destinations().contains("d32"));
    EXPECT_FALSE(context.named_destinations().contains("d33"));
    const ObjectView names = *object_dictionary(context, catalog_entry("Names"));
    // The same nodes are read again through /EmbeddedFiles, so the flattening walk is held to the
    // same depth as the destination walk.
    const std::vector<NameTreePair> pairs = flatten_name_tree(
        context, *object_dictionary(context, *dict_entry(context, names, "EmbeddedFiles")));
    // Depths 0 to 32 give 33 pairs, one from each node.
    ASSERT_EQ(pairs.size(), 33u);
    EXPECT_EQ(pairs.front().key, "d0");
    EXPECT_EQ(pairs.back().key, "d32");
}

TEST_P(ContextTest, FlattenKeepsNameKeysAsEmptyTextAndWalksLoopsOnce) {
    InspectContext& context = build(three_pages(
        "/Tree 10 0 R", {{10, "<< /Kids [11 0 R 10 0 R] /Names [/N 1 (\\376\\377\\000T) 2] >>"},
                         {11, "<< /Kids [10 0 R] /Names [(k) 3 (unpaired)] >>"}}));
    const std::vector<NameTreePair> pairs =
        flatten_name_tree(context, *object_dictionary(context, catalog_entry("Tree")));
    // A node's own /Names come before its /Kids, even where /Kids is written first: two pairs from
    // node 10, then one from node 11. Both references back to 10 add nothing.
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].key, "");
    // The key's bytes are FE FF 00 54, a UTF-16 byte order mark and one letter, so keys here are
    // decoded text, unlike the raw keys of named_destinations.
    EXPECT_EQ(pairs[1].key, "T");
    EXPECT_EQ(pairs[2].key, "k");
    EXPECT_EQ(integer_value(context.fz(), pairs[2].value), 3);
}

TEST_P(ContextTest, DestinationsTable) {
    build(
        three_pages("/Names << /Dests << /Names [(self) (self) (ok) [4 0 R /XYZ null 700 0]] >> >> "
                    "/Dests << /old [5 0 R /FitH 10] >> "
                    "/Int [5 /Fit] /Neg [-1 /Fit] /One [4 0 R] /FitR [3 0 R /FitR 1 2 3] /Empty [] "
                    "/Action << /S /GoTo /D (ok) >> /Self (self) /Old /old /Missing (none) "
                    "/Indirect 20 0 R /Stream 21 0 R /NotPage [2 0 R /Fit]",
                    {{20, "[3 0 R /FitR 500 700 100 50]"},
                     {21, "<< /D [3 0 R] /Length 0 >>\nstream\n\nendstream"}}));
    // A page given as an integer is taken as the index itself and not held to the page count: 5 is
    // given though the file has three pages.
    EXPECT_EQ(page_of("Int"), 5u);
    EXPECT_EQ(page_of("Neg"), std::nullopt);
    // The name (self) leads to the string (self) again; resolving must end with none rather than
    // go round.
    EXPECT_EQ(page_of("Self"), std::nullopt);
    EXPECT_EQ(page_of("Empty"), std::nullopt);
    EXPECT_EQ(page_of("Missing"), std::nullopt);
    EXPECT_EQ(page_of("Stream"), std::nullopt);
    // Object 2 is the page tree node, which has no place in the page index.
    EXPECT_EQ(page_of("NotPage"), std::nullopt);
    EXPECT_EQ(page_of("Old"), 2u);

    using View = DestinationView;
    const auto view = [&](std::string_view key) {
        return resolve_destination(*context_, catalog_entry(key))->view;
    };
    // A missing view, or /FitR with three numbers where four are needed, still resolves to the
    // page and only loses its view.
    EXPECT_EQ(view("One"), View{View::Other{}});
    EXPECT_EQ(view("FitR"), View{View::Other{}});
    // The corners are put in order: 500 700 100 50 becomes 100, 50, 500, 700, the smaller x and y
    // first.
    EXPECT_EQ(view("Indirect"), (View{View::FitR{100, 50, 500, 700}}));
    EXPECT_EQ(view("Old"), View{View::FitH{10.0f}});
    const std::optional<Destination> action =
        resolve_destination(*context_, catalog_entry("Action"));
    ASSERT_TRUE(action);
    // Object 4 is page index 1. The null left edge and the zoom of 0 both read as not given.
    EXPECT_EQ(*action, (Destination{1, {View::Xyz{std::nullopt, 700.0f, std::nullopt}}}));
}

TEST_P(ContextTest, DictText) {
    InspectContext& context = build(three_pages(
        "/Spaces (   ) /Empty () /Nuls (\\000 two words \\000) /Inner ( \\000word\\000 ) "
        "/Utf16 <FEFF00480069> /Name /A#20b /Num 3 /Ref 10 0 R",
        {{10, "(  via reference )"}}));
    const ObjectView catalog = *context.source().catalog();
    EXPECT_EQ(dict_text(context, catalog, "Spaces"), std::nullopt);
    EXPECT_EQ(dict_text(context, catalog, "Empty"), std::nullopt);
    // NULs are cut from the ends first, then spaces. Here the NULs are outermost, so both go.
    EXPECT_EQ(dict_text(context, catalog, "Nuls"), "two words");
    // With spaces outermost the NULs are not at the ends when NULs are cut, so they stay. The
    // length 6 is needed because the literal holds NULs.
    EXPECT_EQ(dict_text(context, catalog, "Inner"), std::string("\0word\0", 6));
    EXPECT_EQ(dict_text(context, catalog, "Utf16"), "Hi");
    EXPECT_EQ(dict_text(context, catalog, "Name"), "A b");
    EXPECT_EQ(dict_text(context, catalog, "Num"), std::nullopt);
    EXPECT_EQ(dict_text(context, catalog, "Ref"), "via reference");
    EXPECT_EQ(dict_name_text(context, catalog, "Type"), "Catalog");
    EXPECT_EQ(dict_name_text(context, catalog, "Ref"), std::nullopt);
    EXPECT_EQ(dict_number(context, catalog, "Num"), 3.0f);
    EXPECT_EQ(object_integer(context, catalog_entry("Num")), 3);
    EXPECT_EQ(object_string_bytes(context, catalog_entry("Ref")), "  via reference ");
}

TEST_P(ContextTest, TextBudgetEndsTextReading) {
    // Each read of T costs 12 bytes: 31 leaves 19, then 7. The third read does not fit and takes
    // nothing, which leaves exactly the 7 bytes of "Catalog".
    InspectContext& context = build(three_pages("/T (twelve bytes)"), {.text_bytes = 31});
    const ObjectView catalog = *context.source().catalog();
    EXPECT_EQ(dict_text(context, catalog, "T"), "twelve bytes");
    EXPECT_EQ(dict_text(context, catalog, "T"), "twelve bytes");
    EXPECT_EQ(dict_text(context, catalog, "T"), std::nullopt);
    EXPECT_EQ(dict_name_text(context, catalog, "Type"), "Catalog");  // 7 bytes still fit
}

TEST_P(ContextTest, WidgetPageIndexFirstPageWinsAndIsBuiltOnce) {
    Objects objects = three_pages("");
    objects[2] = "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R 7 0 R] /Count 5 >>";
    objects[3] = "<< /Type /Page /Parent 2 0 R /Annots [<< /Inline 1 >>] >>";
    objects[4] = "<< /Type /Page /Parent 2 0 R /Annots [20 0 R 21 0 R] >>";
    objects[5] = "<< /Type /Page /Parent 2 0 R /Annots 22 0 R >>";
    objects[6] = "<< /Type /Page /Parent 2 0 R >>";
    objects[7] = "<< /Type /Page /Parent 2 0 R /Annots [20 0 R] >>";
    objects[20] = "<< /Subtype /Widget >>";
    objects[21] = "<< /Subtype /Widget >>";
    objects[22] = "[23 0 R]";
    InspectContext& context = build(objects);
    const AnnotationPages& index = context.widget_page_index();
    // The inline annotation on page 0 has no id to map. Object 20 is listed at positions 1 and 4
    // and keeps 1; object 23 is found through an /Annots array held by reference.
    EXPECT_EQ(index, (AnnotationPages{{{20, 0}, 1}, {{21, 0}, 1}, {{23, 0}, 2}}));
    EXPECT_EQ(&context.widget_page_index(), &index);

    // This build replaces the context, so `context` and `index` must not be used below. An empty
    // index has to count as built too, which the equal addresses show.
    InspectContext& empty = build(three_pages(""));
    const AnnotationPages& none = empty.widget_page_index();
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(&empty.widget_page_index(), &none);
}

INSTANTIATE_TEST_SUITE_P(BothSources, ContextTest,
                         ::testing::Values(SourceKind::Layer, SourceKind::Reader),
                         testing::source_name);

TEST(ContextWithoutCatalog, NoNamedDestinationResolves) {
    // The catalog is a direct dictionary, which the source cannot read as
    // an object: its /Dests tree names "Catalog", but nothing resolves.
    auto source = testing::open_reader(testing::pdf_of(
        {{1, "<< /Type /Pages /Kids [] >>"}, {2, "[1 0 R /Fit]"}},
        "/Root << /Type /Catalog /Pages 1 0 R /Names << /Dests << /Names [(Catalog) 2 0 R] >> >> "
        ">>"));
    ASSERT_NE(source, nullptr);
    InspectContext context = build_inspect_context(*source);
    const ObjectView target = *source->object_by_id({2, 0});
    // Object 1 is a tree node, entered as a page by hand so that the target resolves. The failure
    // below then comes from the name look-up and not from the target.
    context.page_index.emplace(ObjectId{1, 0}, 0);
    ASSERT_TRUE(resolve_destination(context, target));
    const ObjectView name =
        *dict_get(source->context(), source->trailer(), "Root").and_then([&](ObjectView root) {
            return dict_get(source->context(), root, "Type");
        });
    ASSERT_EQ(name.kind, ObjectKind::Name);
    EXPECT_EQ(resolve_destination(context, name), std::nullopt);
    EXPECT_TRUE(context.named_destinations().empty());
}

}  // namespace
}  // namespace ts::inspect
