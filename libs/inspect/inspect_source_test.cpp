/*
 * Holds both source kinds to the same answers for object look-up, reference chains, the page tree
 * walk and the climb along /Parent. Most tests write a PDF from numbered object texts, open it
 * through the fixture and compare ids, kinds and exact errors; limits are tried on both sides of
 * the last allowed step. The tests at the end take one kind alone: how LayerSource marks an
 * unreadable object, and how ReaderSource reports bad bytes and a heap limit.
 */
#include "inspect/inspect_source.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "inspect/testing/sources.hpp"

namespace ts::inspect {
namespace {

using testing::open_source;
using testing::pdf_of;
using testing::SourceKind;

using Objects = std::map<std::uint32_t, std::string>;

class SourceTest : public ::testing::TestWithParam<SourceKind> {
  protected:
    std::unique_ptr<InspectSource> open(const Objects& objects,
                                        std::string_view trailer = "/Root 1 0 R") {
        file_ = pdf_of(objects, trailer);
        auto source = open_source(GetParam(), file_);
        EXPECT_NE(source, nullptr);
        return source;
    }

    // The /BaseFont of a font dictionary.
    static std::string base_font(InspectSource& source, ObjectView font) {
        // A font without /BaseFont gives an empty string. Name bytes carry no slash, so /Font10
        // reads as "Font10".
        const auto name = dict_get(source.context(), font, "BaseFont");
        return name ? std::string(name_bytes(source.context(), *name)) : "";
    }

    std::string file_;
};

// A catalog (1) over the page tree (2) whose /Kids are `kids`, plus `more`.
Objects tree(std::string_view kids, Objects more) {
    // Objects 1 and 2 are written last and overwrite any in `more`; tests that need others replace
    // them afterwards.
    more[1] = "<< /Type /Catalog /Pages 2 0 R >>";
    more[2] = fmt::format("<< /Type /Pages /Kids [{}] >>", kids);
    return more;
}

std::vector<ObjectId> ids(std::initializer_list<std::uint32_t> numbers) {
    std::vector<ObjectId> out;
    for (std::uint32_t n : numbers) out.push_back({n, 0});
    return out;
}

TEST_P(SourceTest, AnObjectAskedWithAnotherGenerationIsNotFound) {
    auto source = open(tree("3 0 R", {{3, "<< /Type /Page /Parent 2 0 R >>"}}));
    ASSERT_TRUE(source->object_by_id({3, 0}));
    EXPECT_EQ(source->object_by_id({3, 0})->kind, ObjectKind::Dictionary);
    // The number alone is not enough: object 3 exists with generation 0, and asking for generation
    // 1 gives the same error as a number the file does not have.
    EXPECT_EQ(source->object_by_id({3, 1}).error(), SourceError::object_not_found({3, 1}));
    EXPECT_EQ(source->object_by_id({99, 0}).error(), SourceError::object_not_found({99, 0}));
    EXPECT_EQ(source->dictionary_by_id({3, 1}).error(), SourceError::object_not_found({3, 1}));
    EXPECT_FALSE(source->is_encrypted());
}

TEST_P(SourceTest, DictionaryByIdNamesTheKindFound) {
    auto source = open(tree("", {{3, "[1 2]"}, {4, "5 0 R"}, {5, "<< /A 1 >>"}}));
    EXPECT_EQ(source->dictionary_by_id({3, 0}).error(),
              SourceError::kind_mismatch("Dictionary", "Array"));
    // Object 4 is itself a reference to 5, so dictionary_by_id has to follow it; the one entry
    // counted is the /A of object 5.
    ASSERT_TRUE(source->dictionary_by_id({4, 0}));
    EXPECT_EQ(dict_length(source->context(), *source->dictionary_by_id({4, 0})), 1u);
}

// One page tree and the ids expected from it; `what` is printed when the case fails.
struct TreeCase {
    const char* what;
    Objects objects;
    std::vector<ObjectId> pages;
};

TEST_P(SourceTest, PageTreeWalk) {
    const std::string page = "<< /Type /Page >>";
    const TreeCase cases[] = {
        {"plain, in document order",
         tree("3 0 R 4 0 R 5 0 R", {{3, page},
                                    {4, "<< /Type /Pages /Kids [6 0 R 7 0 R] >>"},
                                    {5, page},
                                    {6, page},
                                    {7, page}}),
         ids({3, 6, 7, 5})},
        // As the object layer reads the tree.
        {"a node without /Type is a node of the tree when it has /Kids, else a page",
         tree("3 0 R 4 0 R",
              {{3, page}, {4, "<< /Kids [5 0 R 6 0 R] >>"}, {5, page}, {6, "<< >>"}}),
         ids({3, 5, 6})},
        {"an inline kid is ignored", tree("<< /Type /Page >> 3 0 R", {{3, page}}), ids({3})},
        {"a page reached twice is listed once, at its first place",
         tree("3 0 R 4 0 R 3 0 R", {{3, page}, {4, page}}), ids({3, 4})},
        {"a node of another type, and a missing kid, are skipped",
         tree("3 0 R 9 0 R 4 0 R", {{3, "<< /Type /Catalog >>"}, {4, page}}), ids({4})},
    };
    // Each case gets a new source, since the cases use the same object numbers for different
    // things.
    for (const TreeCase& c : cases) {
        auto source = open(c.objects);
        EXPECT_EQ(source->page_ids(), c.pages) << c.what;
    }
    // /Kids given as a reference to an array.
    Objects indirect_kids = tree("", {{3, page}, {4, "[3 0 R]"}});
    // Replaced after tree() has run, because tree() writes object 2 with a direct array.
    indirect_kids[2] = "<< /Type /Pages /Kids 4 0 R >>";
    EXPECT_EQ(open(indirect_kids)->page_ids(), ids({3}));
}

TEST_P(SourceTest, NodesBelowDepth256AreLostSilently) {
    // Pages nodes 10.. form a chain; node 10 + d sits at depth d + 1.
    Objects objects = tree("10 0 R", {});
    const std::uint32_t last = 10 + 255;  // depth 256
    // Nodes 10 to 264 each hold only the next, which puts node 265 at depth 256.
    for (std::uint32_t n = 10; n < last; ++n)
        objects[n] = fmt::format("<< /Type /Pages /Kids [{} 0 R] >>", n + 1);
    // Rewrites node 264, at depth 255, after the loop gave it a single kid. Page 3 is thereby at
    // depth 256, the last one read.
    objects[last - 1] = fmt::format("<< /Type /Pages /Kids [{} 0 R 3 0 R] >>", last);
    objects[last] = "<< /Type /Pages /Kids [4 0 R] >>";  // its kid is at depth 257
    objects[3] = "<< /Type /Page >>";
    objects[4] = "<< /Type /Page >>";
    // Node 265 is read but its kid 4 is not, and the pages found elsewhere are still listed.
    EXPECT_EQ(open(objects)->page_ids(), ids({3}));
}

TEST_P(SourceTest, CatalogNeedsARootReference) {
    const Objects objects{{1, "<< /Type /Pages /Kids [] >>"}};
    const std::string_view trailer = "/Root << /Type /Catalog /Pages 1 0 R >>";
    std::unique_ptr<InspectSource> inline_root;
    if (GetParam() == SourceKind::Reader) {
        inline_root = open(objects, trailer);
    } else {
        // The object layer opens no file without a catalog object, so the
        // document is made by hand.
        cos::Document document = cos::new_document();
        // The document holds no object 1. That does not matter, as the kind of /Root is refused
        // before any object is looked up.
        cos::dict_set(document.trailer, "Root",
                      cos::Dictionary{{{"Type", cos::Object::name("Catalog")},
                                       {"Pages", cos::Reference{1, 0}}}});
        inline_root = std::move(*LayerSource::make(std::move(document)));
    }
    EXPECT_EQ(inline_root->catalog().error(),
              SourceError::kind_mismatch("Reference", "Dictionary"));
    // page_ids has no way to report the error, so a refused catalog shows as an empty list.
    EXPECT_TRUE(inline_root->page_ids().empty());

    auto source = open(tree("", {}));
    ASSERT_TRUE(source->catalog());
    EXPECT_EQ(
        name_bytes(source->context(), *dict_get(source->context(), *source->catalog(), "Type")),
        "Catalog");
}

// Objects 10..: each a reference to the next, the last the integer 42;
// `hops` references are followed from the catalog's /Chain.
Objects source_chain(int hops) {
    Objects objects = tree("", {});
    objects[1] = "<< /Type /Catalog /Pages 2 0 R /Chain 10 0 R >>";
    // With 127 hops `end` is 136: the catalog's /Chain is the first reference, and objects 10 to
    // 135 hold the other 126.
    const std::uint32_t end = 10 + static_cast<std::uint32_t>(hops) - 1;
    for (std::uint32_t n = 10; n < end; ++n) objects[n] = fmt::format("{} 0 R", n + 1);
    objects[end] = "42";
    return objects;
}

TEST_P(SourceTest, DereferenceFollowsAtMost127References) {
    auto source = open(source_chain(127));
    fz_context* ctx = source->context();
    const ObjectView start = *dict_get(ctx, *source->catalog(), "Chain");
    const SourceResult<Dereferenced> followed = source->dereference(start);
    ASSERT_TRUE(followed) << followed.error().message();
    EXPECT_EQ(integer_value(ctx, followed->object), 42);
    // The id is that of the object holding the final value, not of the first reference followed.
    EXPECT_EQ(followed->id, (ObjectId{136, 0}));

    // One more object makes the chain 128 references long, which must fail rather than give the
    // object reached so far.
    auto longer = open(source_chain(128));
    const ObjectView too_far = *dict_get(longer->context(), *longer->catalog(), "Chain");
    EXPECT_EQ(longer->dereference(too_far).error(), SourceError::reference_limit());

    // A direct object comes back as itself: no reference was followed, so there is no id, and the
    // view has the same identity.
    const ObjectView direct = *dict_get(ctx, *source->catalog(), "Type");
    const SourceResult<Dereferenced> itself = source->dereference(direct);
    ASSERT_TRUE(itself);
    EXPECT_FALSE(itself->id);
    EXPECT_EQ(identity(itself->object), identity(direct));
}

TEST_P(SourceTest, PageFontsComeFromThePageAndItsAncestors) {
    Objects objects = tree("4 0 R", {});
    // Makes 3 the tree's root; object 2, which tree() wrote, is then out of use.
    objects[1] = "<< /Type /Catalog /Pages 3 0 R >>";
    // 3: the root with inline resources (ignored: not the page); 4: a node
    // with referenced resources; 5: the page with inline resources.
    objects[3] = "<< /Type /Pages /Kids [4 0 R] /Resources << /Font << /F3 12 0 R >> >> >>";
    objects[4] = "<< /Type /Pages /Kids [5 0 R] /Parent 3 0 R /Resources 6 0 R >>";
    // /X is a number and not a font dictionary, so it must not appear in the map.
    objects[5] = "<< /Type /Page /Parent 4 0 R /Resources << /Font << /F1 10 0 R /X 7 >> >> >>";
    objects[6] = "<< /Font 7 0 R >>";
    // /F1 is defined here too, further from the page than the one in object 5. /F0 names an object
    // the file does not have.
    objects[7] = "<< /F1 11 0 R /F2 11 0 R /F0 99 0 R >>";
    for (std::uint32_t n : {10, 11, 12})
        objects[n] = fmt::format("<< /Type /Font /BaseFont /Font{} >>", n);
    auto source = open(objects);

    const SourceResult<FontMap> fonts = source->page_font_dictionaries({5, 0});
    ASSERT_TRUE(fonts) << fonts.error().message();
    std::map<std::string, std::string> names;
    // Font views are turned into their /BaseFont, so the check shows which definition won and not
    // just which names exist.
    for (const auto& [name, font] : *fonts) names[name] = base_font(*source, font);
    // F1 comes from the page itself and F2 from node 4. F3 is left out because a dictionary held
    // directly counts on the page only.
    EXPECT_EQ(names, (std::map<std::string, std::string>{{"F1", "Font10"}, {"F2", "Font11"}}));
}

TEST_P(SourceTest, PageFontsRefuseParentLoopsAndLongChains) {
    Objects loop = tree("3 0 R", {});
    loop[3] = "<< /Type /Page /Parent 4 0 R >>";
    loop[4] = "<< /Type /Pages /Parent 3 0 R >>";
    // The walk goes from 3 to 4 and back to 3; the error names the node met a second time, here
    // the page.
    EXPECT_EQ(open(loop)->page_font_dictionaries({3, 0}).error(),
              SourceError::reference_cycle({3, 0}));

    Objects long_chain = tree("", {});
    // Objects 10 to 110 make 101 nodes with the page. The limit stops the walk at 110, before its
    // /Parent to the missing object 111 could matter.
    for (std::uint32_t n = 10; n < 10 + 101; ++n)
        long_chain[n] = fmt::format("<< /Type /Pages /Parent {} 0 R >>", n + 1);
    EXPECT_EQ(open(long_chain)->page_font_dictionaries({10, 0}).error(),
              SourceError::nesting_limit());

    Objects hundred = tree("", {});
    for (std::uint32_t n = 10; n < 10 + 100; ++n)
        hundred[n] = fmt::format("<< /Type /Pages /Parent {} 0 R >>", n + 1);
    // Object 109 becomes the root, so the chain is exactly 100 nodes with the page and is the
    // longest that succeeds.
    hundred[109] = "<< /Type /Pages >>";
    EXPECT_TRUE(open(hundred)->page_font_dictionaries({10, 0}));

    // A page that cannot be read is an error, while a page without fonts gives an empty map.
    EXPECT_EQ(open(tree("", {}))->page_font_dictionaries({50, 0}).error(),
              SourceError::object_not_found({50, 0}));
}

// A walk up /Parent kept from one page and taken again for the next gives
// what a walk read afresh gives: the same resources, the same failures.
TEST_P(SourceTest, KeptParentChainsGiveTheWalkReadAfresh) {
    // Pages are 20 to 25, tree nodes 30 to 35 and resources 40 to 43. Node 30 leads to 35, and 31
    // leads to 30, so walks from 30 and from 31 share their upper part.
    Objects objects = tree("", {});
    objects[20] = "<< /Type /Page /Parent 30 0 R /Resources 40 0 R >>";
    objects[21] = "<< /Type /Page /Parent 30 0 R >>";
    objects[22] = "<< /Type /Page /Parent 31 0 R /Resources << /Font << >> >> >>";
    objects[23] = "<< /Type /Page /Parent 32 0 R >>";
    objects[24] = "<< /Type /Page >>";
    objects[25] = "<< /Type /Page /Parent 34 0 R >>";
    objects[30] = "<< /Type /Pages /Resources 41 0 R /Parent 35 0 R >>";
    objects[31] = "<< /Type /Pages /Resources 42 0 R /Parent 30 0 R >>";
    objects[32] = "<< /Type /Pages /Parent 33 0 R >>";
    objects[33] = "<< /Type /Pages /Parent 32 0 R >>";
    objects[34] = "<< /Type /Pages /Parent 25 0 R >>";
    objects[35] = "<< /Type /Pages /Resources 43 0 R >>";
    for (std::uint32_t n : {40, 41, 42, 43}) objects[n] = "<< /Font << >> >>";
    auto source = open(objects);
    fz_context* ctx = source->context();

    // Pages in the order a walk over them meets them: the same parent
    // twice, another parent and back, a parent loop twice (failures are
    // not kept), no parent, a loop through the page itself.
    const std::uint32_t order[] = {20, 21, 22, 21, 23, 23, 24, 25, 20};
    // One chain serves all the pages in turn. The first page 20 fills it from node 30 and 21
    // reuses it; 22 replaces it with the walk from 31, and the second 21 puts the one from 30
    // back.
    InspectSource::ParentChain chain;
    for (const std::uint32_t number : order) {
        SCOPED_TRACE(number);
        const ObjectView page = *source->dictionary_by_id({number, 0});
        std::vector<ObjectView> kept;
        const SourceResult<void> with_chain =
            source->page_resources({number, 0}, dict_get(ctx, page, "Resources"),
                                   dict_get(ctx, page, "Parent"), kept, &chain);
        std::vector<ObjectView> fresh;
        // This overload reads the page's entries itself and passes no chain, so nothing kept can
        // affect it.
        const SourceResult<void> afresh = source->page_resources({number, 0}, fresh);
        ASSERT_EQ(with_chain.has_value(), afresh.has_value());
        if (!afresh) {
            EXPECT_EQ(with_chain.error(), afresh.error());
            // The loops of 23 and 25 end here. They leave the chain on node 30, so the last page
            // 20 is served from it.
            continue;
        }
        ASSERT_EQ(kept.size(), fresh.size());
        // Order is compared as well as content, because font_map lets the first definition of a
        // name win.
        for (std::size_t i = 0; i < fresh.size(); ++i)
            EXPECT_EQ(identity(kept[i]), identity(fresh[i]));
    }

    // A page named as the child of a node whose kept walk passes through
    // that page is a loop, whatever the walk kept.
    std::vector<ObjectView> resources;
    const ObjectView from_30 = *dict_get(ctx, *source->dictionary_by_id({21, 0}), "Parent");
    ASSERT_TRUE(source->page_resources({21, 0}, std::nullopt, from_30, resources, &chain));
    // No own resources are passed, so these are the two from above: 41 of node 30 and 43 of node
    // 35.
    EXPECT_EQ(resources.size(), 2u);
    // The kept walk runs from 30 to 35, and 35 now stands as the page. The chain must be refused
    // and the climb read again, which meets 35 a second time.
    EXPECT_EQ(source->page_resources({35, 0}, std::nullopt, from_30, resources, &chain).error(),
              SourceError::reference_cycle({35, 0}));
}

// Runs each SourceTest case once for LayerSource and once for ReaderSource.
INSTANTIATE_TEST_SUITE_P(BothSources, SourceTest,
                         ::testing::Values(SourceKind::Layer, SourceKind::Reader),
                         testing::source_name);

TEST(LayerSourceTest, AnUnreadableObjectIsNotFoundAndMarksTheSourceIncomplete) {
    // Object 3's entry points into the middle of nothing parseable.
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [] >>");
    // Taken before raw() adds the text, so it is the offset at which object 3 starts.
    const std::uint64_t broken = pdf.size();
    pdf.raw("3 0 obj\n<< /A [1 2 >> >>\nendobj\n");
    cos::testing::Entries entries = pdf.all_objects();
    // The entry for object 3 is added by hand, so that the table gives it as in use at that
    // offset.
    entries.emplace_back(3, cos::XrefEntry::in_use(broken, 0));
    pdf.startxref(pdf.table(entries, "/Size 4 /Root 1 0 R"));

    auto source = testing::open_layer(pdf.str());
    ASSERT_NE(source, nullptr);
    // Opening the file and reading object 1 leave the mark unset: object 3 is converted only when
    // asked for, and the mark is set then.
    EXPECT_FALSE(source->incomplete());
    ASSERT_TRUE(source->object_by_id({1, 0}));
    EXPECT_FALSE(source->incomplete());
    EXPECT_EQ(source->object_by_id({3, 0}).error(), SourceError::object_not_found({3, 0}));
    EXPECT_TRUE(source->incomplete());
    // Asking again gives the same error, so the first failure does not change the answer.
    EXPECT_EQ(source->object_by_id({3, 0}).error(), SourceError::object_not_found({3, 0}));
}

TEST(ReaderSourceTest, BytesThatAreNoPdfFailWithTheReadersText) {
    const auto source = ReaderSource::load(testing::bytes_of("not a pdf at all"), std::nullopt);
    ASSERT_FALSE(source);
    // Only the error's kind and a message that is not empty are checked, as the wording belongs to
    // MuPDF.
    EXPECT_EQ(source.error().kind(), SourceError::Kind::Reader);
    EXPECT_FALSE(source.error().message().empty());
}

TEST(ReaderSourceTest, ItsHeapStopsAtTheLimit) {
    // Object 3 is a string of 8 MiB. It holds nothing but x, so there are no escapes and the
    // length read back is exact.
    const std::string file = pdf_of({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                                     {2, "<< /Type /Pages /Kids [] >>"},
                                     {3, "(" + std::string(8 << 20, 'x') + ")"}});
    // The cap of 4 MiB is half the string. Loading must still succeed, because the string is read
    // only when object 3 is asked for.
    auto capped = ReaderSource::load(testing::bytes_of(file), std::nullopt, 4 << 20);
    ASSERT_TRUE(capped) << capped.error().message();
    EXPECT_TRUE((*capped)->catalog());
    const SourceResult<ObjectView> big = (*capped)->object_by_id({3, 0});
    ASSERT_FALSE(big);
    // Running out of heap is reported as a reader error, which keeps it apart from an object that
    // does not exist.
    EXPECT_EQ(big.error().kind(), SourceError::Kind::Reader);

    // The same file without a given cap shows that the string itself is sound and only the limit
    // made the read fail.
    auto roomy = ReaderSource::load(testing::bytes_of(file), std::nullopt);
    ASSERT_TRUE(roomy);
    const SourceResult<ObjectView> read = (*roomy)->object_by_id({3, 0});
    ASSERT_TRUE(read);
    EXPECT_EQ(string_bytes((*roomy)->context(), *read).size(), std::size_t{8 << 20});
}

}  // namespace
}  // namespace ts::inspect
