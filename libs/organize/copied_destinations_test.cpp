/*
 * Checks how destinations are looked up and rewritten when pages are copied, first on small
 * hand-written documents and then on a page with 16000 links. The small tests open a list of
 * objects as the source and compare the written form of the results. The large one goes through
 * build_document_from_pages and duplicate_pages, saves and reopens each result, and counts where
 * the links lead. linked_page and count_links belong together: the counter relies on the shape of
 * the links that the builder writes.
 */
#include "organize/copied_destinations.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cos/open.hpp"
#include "organize/derived_document.hpp"
#include "organize/page_duplication.hpp"
#include "organize/testing/fixture.hpp"

namespace ts::organize {
namespace {

using cos::testing::written;

// Pages 3 and 4 of which only 3 is "copied" (to 900 0 R); named
// destinations in a name tree with kids.
cos::Document linked_source() {
    // Object 11 is the root of the name tree, with the leaves 13 and 14. Their values take several
    // forms: direct arrays, and references to dictionaries that lead on through /D, in one or more
    // steps. The last key, (odd), has no value after it.
    return testing::open_objects({
        {1, "<< /Type /Catalog /Pages 2 0 R /Names << /Dests 11 0 R >> >>"},
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
        {3, "<< /Type /Page /Parent 2 0 R >>"},
        {4, "<< /Type /Page /Parent 2 0 R >>"},
        {11, "<< /Kids [13 0 R 14 0 R] >>"},
        {12, "<< /D [3 0 R /XYZ 0 0 0] >>"},
        {13, "<< /Names [(gone) [4 0 R /Fit] /named [3 0 R /Fit] (byref) 12 0 R] >>"},
        {14, "<< /Names [(tree) [3 0 R /FitH 10] (deep) 15 0 R (deeper) 17 0 R (odd)] >>"},
        {15, "<< /D 16 0 R >>"},
        {16, "[3 0 R /Fit]"},
        {17, "<< /D 18 0 R >>"},
        {18, "<< /D 16 0 R >>"},
        {20, "<< /Length 0 >>\nstream\n\nendstream"},
    });
}

TEST(TranslateDestination, Cases) {
    const cos::Document source = linked_source();
    CopyContext context(source);
    // Page 4 has no entry here, which is what makes a destination on it count as not copied.
    context.page_map.emplace(cos::Reference{3, 0}, cos::Reference{900, 0});
    struct Case {
        cos::Object destination;
        std::string expected;  // "" for none
    };
    // The "deeper" case runs into the level limit: the string is level 0, dictionary 17 level 1,
    // the reference to 18 level 2, dictionary 18 level 3 and the reference to 16 level 4, so the
    // array would be level 5 and is refused. In the "deep" case the array is met at level 3.
    const std::vector<Case> cases = {
        {cos::Object(cos::Array{cos::Object(cos::Reference{3, 0}), cos::name_object("Fit")}),
         "[900 0 R /Fit]"},
        {cos::Object(cos::Array{cos::Object(cos::Reference{4, 0}), cos::name_object("Fit")}), ""},
        {cos::Object(cos::Array{cos::Object::integer(0), cos::name_object("Fit")}), ""},
        {cos::Object(cos::Array{}), ""},
        {cos::Object::name("tree"), "[900 0 R /FitH 10]"},
        {cos::Object::string("gone"), ""},
        {cos::Object::string("byref"), "[900 0 R /XYZ 0 0 0]"},
        {cos::Object::string("tree"), "[900 0 R /FitH 10]"},
        {cos::Object::string("missing"), ""},
        // Stored under a name, not a string: never matches.
        {cos::Object::string("named"), ""},
        // Name -> dictionary -> reference -> array: four hops.
        {cos::Object::string("deep"), "[900 0 R /Fit]"},
        {cos::Object::string("deeper"), ""},
        {cos::Object(cos::Reference{16, 0}), "[900 0 R /Fit]"},
        {cos::Object(cos::Reference{20, 0}), ""},
        {cos::Object::integer(3), ""},
    };
    for (const Case& c : cases) {
        const auto translated = translate_destination(context, c.destination);
        const std::string label = written(c.destination);
        if (c.expected.empty()) {
            // The message is evaluated only when the expectation fails, so an empty optional is
            // not dereferenced.
            EXPECT_FALSE(translated.has_value()) << label << " gave " << written(*translated);
        } else {
            ASSERT_TRUE(translated.has_value()) << label;
            EXPECT_EQ(written(*translated), c.expected) << label;
        }
    }
}

// The name "a" stands in both places with different views, so the result shows which one was read.
// "b" is only in the tree and must not be found, because the two are not merged. The page stays 3
// 0 R, as a lookup alone does not translate it.
TEST(TranslateDestination, CatalogDestsDictionaryWinsOverTheNameTree) {
    const cos::Document source = testing::open_objects({
        {1, "<< /Type /Catalog /Dests << /a [3 0 R /Fit] >> /Names << /Dests 5 0 R >> >>"},
        {3, "<< /Type /Page >>"},
        {5, "<< /Names [(a) [3 0 R /FitH 1] (b) [3 0 R /FitH 2]] >>"},
    });
    ASSERT_TRUE(find_named_destination(source, "a").has_value());
    EXPECT_EQ(written(*find_named_destination(source, "a")), "[3 0 R /Fit]");
    EXPECT_FALSE(find_named_destination(source, "b").has_value());
}

TEST(TranslateDestination, NameTreeDepthLimit) {
    // A chain of single-kid nodes: the key 33 levels below the root is
    // found, one level further is not searched.
    const auto chain = [](std::uint32_t levels) {
        testing::Objects objects{{1, "<< /Type /Catalog /Names << /Dests 100 0 R >> >>"},
                                 {3, "<< /Type /Page >>"}};
        // Node 100 + i has the single kid 101 + i, so the leaf added after the loop takes the
        // number the last node points to.
        for (std::uint32_t i = 0; i < levels; ++i) {
            objects.emplace_back(100 + i, "<< /Kids [" + std::to_string(101 + i) + " 0 R] >>");
        }
        objects.emplace_back(100 + levels, "<< /Names [(x) [3 0 R /Fit]] >>");
        return testing::open_objects(objects);
    };
    // With 32 levels the leaf is object 132 at depth 32, the last depth still read. With 33 it is
    // object 133 at depth 33, where the reader turns back.
    const cos::Document shallow = chain(32);
    const cos::Document deep = chain(33);
    EXPECT_TRUE(find_named_destination(shallow, "x").has_value());
    EXPECT_FALSE(find_named_destination(deep, "x").has_value());
}

// The five annotations take different paths: a destination whose page was not copied, a named
// destination together with a GoTo action, a GoTo action to a page that was not copied, an action
// that is copied over, and an action that resolves to a number.
TEST(FixCopiedAnnotations, RepairsDestinationsActionsAndPages) {
    testing::Objects objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R /Dests << /old [3 0 R /Fit] >> >>"},
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
        {3, "<< /Type /Page /Parent 2 0 R >>"},
        {4, "<< /Type /Page /Parent 2 0 R >>"},
        {30, "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /Dest [4 0 R /Fit] >>"},
        {31,
         "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /Dest (old) "
         "/A << /S /GoTo /D (old) /Next 40 0 R >> >>"},
        {32, "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /A << /S /GoTo /D [4 0 R /Fit] >> >>"},
        {33, "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /A 41 0 R >>"},
        {34, "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /A 42 0 R >>"},
        {40, "<< /S /URI /URI (https://example.org) >>"},
        {41, "<< /S /URI /URI 43 0 R /Extra 44 0 R >>"},
        {42, "7"},
        {43, "(https://example.org/shared)"},
        {44, "(fresh)"},
    };
    const cos::Document source = testing::open_objects(objects);
    cos::Document target = cos::new_document();
    CopyContext context(source);
    // No page is copied in this test: the fix only writes the mapped reference and does not read
    // the object it names.
    context.page_map.emplace(cos::Reference{3, 0}, cos::Reference{1, 0});
    // The shared string was copied before, as with the page it sits on.
    auto shared = copy_reference(context, target, 43, 0);
    ASSERT_TRUE(shared.has_value());
    std::vector<cos::Reference> copies;
    // Copied in number order, so copies[i] is the source object 30 + i; the checks below count on
    // that.
    for (std::uint32_t number = 30; number <= 34; ++number) {
        auto copy = copy_reference(context, target, number, 0);
        ASSERT_TRUE(copy.has_value());
        copies.push_back(*copy);
    }
    // copy_reference has noted the annotations in the context in the order of copying, and
    // fix_copied_annotations works from that list.
    ASSERT_EQ(context.annotations, copies);
    const cos::Reference new_page{1, 0};
    // The other three annotations have no page listed, so no /P is written into them.
    AnnotationPages pages{{copies[0], new_page}, {copies[1], new_page}};
    const auto map_before = context.object_map;
    ASSERT_TRUE(fix_copied_annotations(context, target, pages).has_value());

    const auto stored = [&](std::size_t i) {
        return written(*cos::get_object(target, copies[i].number));
    };
    // Page 4 has no copy, so /Dest is gone, while /P has been added at the end.
    EXPECT_EQ(stored(0), "<</Type /Annot/Subtype /Link/Rect [0 0 1 1]/P 1 0 R>>");
    // Both uses of (old) resolve through the catalog's /Dests to page 3, which is now 1 0 R. The
    // action keeps only /S and /D and loses its /Next.
    EXPECT_EQ(stored(1),
              "<</Type /Annot/Subtype /Link/Rect [0 0 1 1]/Dest [1 0 R /Fit]"
              "/A <</S /GoTo/D [1 0 R /Fit]>>/P 1 0 R>>");
    // The goal's page was not copied, so the whole action goes, not just its /D.
    EXPECT_EQ(stored(2), "<</Type /Annot/Subtype /Link/Rect [0 0 1 1]>>");
    // The URI action reuses the copied string; what it alone reaches is
    // copied but not remembered.
    const cos::SharedObject uri = cos::get_object(target, copies[3].number);
    // /A was the reference 41 0 R and is now a dictionary written directly in the annotation,
    // hence as_dict without resolving. uri has to stay in scope, since action refers into the
    // object it holds.
    const cos::Dictionary& action = *cos::dict_get(*uri->as_dict(), "A")->as_dict();
    EXPECT_EQ(cos::dict_get_ref(action, "URI"), *shared);
    const auto extra = cos::dict_get_ref(action, "Extra");
    ASSERT_TRUE(extra.has_value());
    EXPECT_EQ(cos::get_object(target, extra->number)->as_string()->bytes, "fresh");
    EXPECT_EQ(context.object_map, map_before);
    // An action that is no dictionary would keep source numbers: removed.
    EXPECT_EQ(stored(4), "<</Type /Annot/Subtype /Link/Rect [0 0 1 1]>>");
}

// One page (3) with `links` links (objects 10..) of four kinds in turn: a
// web address, an explicit destination, a named one (a name tree of one
// leaf, 7) and a GoTo action, all but the first leading to the page itself.
cos::Document linked_page(std::uint32_t links) {
    // The fixed objects 1, 2, 3 and 7 stay below 10, where the links begin, so their numbers do
    // not clash however many links are asked for.
    testing::Objects objects{
        {1, "<< /Type /Catalog /Pages 2 0 R /Names << /Dests 7 0 R >> >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
    };
    std::string annots;
    std::string names;
    for (std::uint32_t i = 0; i < links; ++i) {
        const std::string n = std::to_string(i);
        annots += std::to_string(10 + i) + " 0 R ";
        std::string target;
        switch (i % 4) {
            case 0:
                target = "/A << /S /URI /URI (https://example.com/" + n + ") >>";
                break;
            case 1:
                target = "/Dest [3 0 R /Fit]";
                break;
            case 2:
                target = "/Dest (n" + n + ")";
                names += "(n" + n + ") [3 0 R /XYZ 0 " + n + " 0] ";
                break;
            default:
                target = "/A << /S /GoTo /D [3 0 R /FitH " + n + "] >>";
                break;
        }
        objects.emplace_back(10 + i,
                             "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] " + target + " >>");
    }
    // Objects 3 and 7 are added after the loop because it gathers the /Annots and /Names text they
    // hold.
    objects.emplace_back(
        3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + annots + "] >>");
    objects.emplace_back(7, "<< /Names [" + names + "] >>");
    return testing::open_objects(objects);
}

// A link adds to exactly one of the three counts, so their sum is the number of links on the page.
struct LinkCount {
    std::size_t web = 0;
    std::size_t to_own_page = 0;
    std::size_t other = 0;  // elsewhere, nowhere, or without the page as /P
    friend bool operator==(const LinkCount&, const LinkCount&) = default;
};

// googletest finds this overload through argument-dependent lookup and uses it to show both sides
// of a failed comparison.
void PrintTo(const LinkCount& count, std::ostream* out) {
    *out << count.web << " web, " << count.to_own_page << " to the page, " << count.other
         << " other";
}

// Where the links on page `index` lead, as the saved file reads.
LinkCount count_links(const cos::Document& document, std::size_t index) {
    LinkCount count;
    const auto pages = collect_page_refs(document);
    // An unreadable page list or an index past the end gives zero counts, so the caller's
    // comparison fails without a crash.
    if (!pages || index >= pages->size()) return count;
    const cos::Reference page = (*pages)[index].reference;
    const cos::SharedObject page_object = cos::get_object(document, page.number);
    // Needs a page that has an /Annots array, as linked_page builds it.
    const cos::SharedObject annots =
        cos::resolve_object(document, *cos::dict_get(*page_object->as_dict(), "Annots"));
    // True for an array that starts with this page, or for a string that names such an array in
    // the same document. A missing entry is false, and an unknown name becomes null, which is no
    // array.
    const auto leads_here = [&](const cos::Object* destination) {
        if (!destination) return false;
        cos::Object resolved = cos::clone_object(*cos::resolve_object(document, *destination));
        if (resolved.as_string()) {
            resolved = find_named_destination(document, resolved.as_string()->bytes)
                           .value_or(cos::Object::null());
        }
        const cos::Array* array = resolved.as_array();
        return array && !array->empty() && array->front().as_ref() &&
               *array->front().as_ref() == page;
    };
    for (const cos::Object& element : *annots->as_array()) {
        const cos::SharedObject link = cos::resolve_object(document, element);
        const cos::Dictionary& dict = *link->as_dict();
        // Tested before the target: a missing /P also compares unequal, so such a link counts as
        // other wherever it leads.
        if (cos::dict_get_ref(dict, "P") != page) {
            ++count.other;
            continue;
        }
        const cos::Object* action = cos::dict_get(dict, "A");
        const cos::Dictionary* action_dict = action ? action->as_dict() : nullptr;
        if (action_dict && cos::dict_get(*action_dict, "URI")) {
            ++count.web;
        } else if (leads_here(cos::dict_get(dict, "Dest")) ||
                   (action_dict && leads_here(cos::dict_get(*action_dict, "D")))) {
            ++count.to_own_page;
        } else {
            ++count.other;
        }
    }
    return count;
}

// Saves, has qpdf check the file, and reads it back.
cos::Document saved_and_reopened(const cos::Document& document) {
    auto saved = cos::save_document(document, cos::SaveOptions{});
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. The failure is handled by hand instead, with a new document for
    // the caller to go on with.
    EXPECT_TRUE(saved.has_value());
    if (!saved) return cos::new_document();
    // Has to come before share_bytes, which is given the saved bytes by move.
    EXPECT_QPDF_ACCEPTS(*saved);
    auto reopened = cos::load_document(cos::share_bytes(std::move(*saved)),
                                       cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    EXPECT_TRUE(reopened.has_value());
    return reopened ? std::move(*reopened) : cos::new_document();
}

TEST(ManyLinks, APageWithSixteenThousandLinksDuplicatesAndExtracts) {
    constexpr std::uint32_t kLinks = 16000;
    // Not const, as duplicate_pages below adds the copied page to it.
    cos::Document document = linked_page(kLinks);
    {
        std::vector<std::uint64_t> all{0};
        auto extracted = build_document_from_pages(document, all);
        ASSERT_TRUE(extracted.has_value()) << extracted.error().message();
        const cos::Document reopened = saved_and_reopened(*extracted);
        ASSERT_EQ(count_pages(reopened).value_or(0), 1u);
        // The four kinds of link take turns, so 16000 links make 4000 web links and 12000 that
        // lead to the page: 4000 each explicit, named and by GoTo action.
        EXPECT_EQ(count_links(reopened, 0), (LinkCount{kLinks / 4, kLinks * 3 / 4, 0}));
    }
    const std::vector<std::uint64_t> first{0};
    ASSERT_TRUE(duplicate_pages(document, first, std::nullopt).has_value());
    const cos::Document reopened = saved_and_reopened(document);
    ASSERT_EQ(count_pages(reopened).value_or(0), 2u);
    // Index 1 is the copy. count_links compares with the page it is looking at, so a link still
    // leading to the original at index 0 would count as other.
    EXPECT_EQ(count_links(reopened, 1), (LinkCount{kLinks / 4, kLinks * 3 / 4, 0}))
        << "the copy's links lead to the copy";
}

}  // namespace
}  // namespace ts::organize
