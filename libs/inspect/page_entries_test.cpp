/*
 * Builds small PDFs in memory and checks read_page_entries from two sides, on each source kind.
 * The first test compares the five slots of one page with separate dict_get calls on the same
 * dictionary. The second runs the readers one after another on a shared context, then each on a
 * fresh context, and requires equal results. Expected values are asserted on the separate results
 * before the comparison, so two equally empty results cannot pass.
 */
#include "inspect/page_entries.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "inspect/annotations.hpp"
#include "inspect/document_properties.hpp"
#include "inspect/font_report.hpp"
#include "inspect/form_fields.hpp"
#include "inspect/testing/sources.hpp"

namespace ts::inspect {
namespace {

using testing::SourceKind;

class PageEntriesRead : public ::testing::TestWithParam<SourceKind> {};

// Each slot holds what a look-up of its own key on the page finds, and
// nothing when the page object is no dictionary.
TEST_P(PageEntriesRead, EachSlotIsTheLookUpOfItsKey) {
    // `page` becomes the body of object 3, the only page of the test file. It may refer to objects
    // 8 and 9, which the file below defines as a resources dictionary and an empty array.
    struct Case {
        const char* name;
        std::string page;
        // Which of /Resources /Parent /Annots /Trans /Dur the page holds.
        std::array<bool, 5> held;
    };
    // The keys of "every entry" stand in another order than the slots, so a reader that filled
    // slots by position in the dictionary would fail. "no dictionary" makes object 3 the integer
    // 7, which takes the path where dictionary_by_id gives no result.
    const Case cases[] = {
        {"plain page", "<< /Type /Page /Parent 2 0 R >>", {false, true, false, false, false}},
        {"every entry",
         "<< /Dur 3 /Trans << /S /Wipe >> /Type /Page /Annots 9 0 R /Parent 2 0 R "
         "/Resources << /Font << >> >> >>",
         {true, true, true, true, true}},
        // A null value is no entry, as MuPDF holds it.
        {"indirect resources and nulls",
         "<< /Type /Page /Parent 2 0 R /Resources 8 0 R /Trans null /Dur null >>",
         {true, true, false, false, false}},
        {"no dictionary", "7", {false, false, false, false, false}},
    };
    // The order of kKeys, of `held` and of `slots` below must agree, since one index k goes
    // through all three.
    constexpr std::array<std::string_view, 5> kKeys{"Resources", "Parent", "Annots", "Trans",
                                                    "Dur"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<InspectSource> source = testing::open_source(
            GetParam(), testing::pdf_of({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                                         {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                                         {3, c.page},
                                         {8, "<< /Font << >> >>"},
                                         {9, "[]"}}));
        ASSERT_NE(source, nullptr);
        const std::vector<PageEntries> pages = read_page_entries(*source, {ObjectId{3, 0}});
        ASSERT_EQ(pages.size(), 1u);
        const PageEntries& page = pages[0];
        // Pointers keep the slots uncopied and let the loop pair each member of the record with
        // its key.
        const std::array<const std::optional<ObjectView>*, 5> slots{
            &page.resources, &page.parent, &page.annots, &page.trans, &page.dur};
        const SourceResult<ObjectView> dict = source->dictionary_by_id({3, 0});
        // When the page is no dictionary both sides are none and the test goes on: each `held`
        // flag is then false, so the loop leaves at `if (!slot)` before it would dereference the
        // failed `dict`.
        ASSERT_EQ(page.dict.has_value(), dict.has_value());
        for (std::size_t k = 0; k < kKeys.size(); ++k) {
            SCOPED_TRACE(kKeys[k]);
            const std::optional<ObjectView>& slot = *slots[k];
            ASSERT_EQ(slot.has_value(), c.held[k]);
            if (!slot) continue;
            const std::optional<ObjectView> looked_up = dict_get(source->context(), *dict, kKeys[k]);
            ASSERT_TRUE(looked_up.has_value());
            // Kind and identity together show that the slot is the same object the look-up finds,
            // not merely one with equal content. For /Resources 8 0 R the slot is compared as the
            // page holds it, without following the reference.
            EXPECT_EQ(slot->kind, looked_up->kind);
            EXPECT_EQ(identity(*slot), identity(*looked_up));
        }
    }
}

// Pages with and without /Trans and /Dur, /Annots held directly and
// through a reference, /Resources of their own and inherited (a node's
// counts when held by reference): the readers
// that share the pages' entries give, together, what each gives alone.
TEST_P(PageEntriesRead, SharedEntriesGiveEachReadersOwnResult) {
    // Objects 3 to 7 are the pages with index 0 to 4. Object 8 is an annotation array used by the
    // pages at index 1 and 4, while the page at index 3 holds its array directly. Only the page at
    // index 2 has /Resources of its own; the others rely on object 14 in the /Pages node. The
    // /AcroForm field list is empty, so the widget in object 11 can be found only through a page's
    // /Annots.
    const std::string file = testing::pdf_of({
        {1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [] >> >>"},
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R 7 0 R] /Count 5 "
            "/Resources 14 0 R >>"},
        {3, "<< /Type /Page /Parent 2 0 R /Trans << /S /Dissolve >> /Dur 2 >>"},
        {4, "<< /Type /Page /Parent 2 0 R /Annots 8 0 R >>"},
        {5, "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F2 12 0 R >> >> /Dur 4 >>"},
        {6, "<< /Type /Page /Parent 2 0 R "
            "/Annots [<< /Subtype /Text /Rect [0 0 1 1] /Contents (note) >>] >>"},
        {7, "<< /Type /Page /Parent 2 0 R /Annots 8 0 R /Trans 13 0 R >>"},
        {8, "[9 0 R 11 0 R]"},
        {9, "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] "
            "/A << /S /URI /URI (https://example.com) >> >>"},
        {10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
        {11, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [0 0 5 5] >>"},
        {12, "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Gentium >>"},
        {13, "<< /S /Split /Dm /V >>"},
        {14, "<< /Font << /F1 10 0 R >> >>"},
    });
    const std::unique_ptr<InspectSource> source = testing::open_source(GetParam(), file);
    ASSERT_NE(source, nullptr);
    // Kept for both calls below, so the font report works on whatever the property readers left in
    // this context.
    InspectContext together_context = build_inspect_context(*source);
    ASSERT_EQ(together_context.page_ids.size(), 5u);
    StructureSummary together;
    read_document_properties(together_context, together);
    // The font report, read on its own, after the properties on their context.
    std::vector<FontReportEntry> together_fonts;
    collect_font_report(together_context, together_fonts);

    // What each reader finds on its own, each on a context of its own.
    const auto alone = [&](auto read) {
        InspectContext context = build_inspect_context(*source);
        StructureSummary summary;
        read(context, summary);
        return summary;
    };
    const StructureSummary transitions = alone(read_page_transitions);
    const StructureSummary annotations = alone(collect_annotations);
    // Written out because collect_font_report fills a vector of entries, not a StructureSummary,
    // and so does not fit `alone`.
    const std::vector<FontReportEntry> fonts = [&] {
        InspectContext context = build_inspect_context(*source);
        std::vector<FontReportEntry> entries;
        collect_font_report(context, entries);
        return entries;
    }();
    // The lambda supplies the catalog and the null last argument, which the two-argument call in
    // `alone` cannot pass.
    const StructureSummary fields = alone([](InspectContext& context, StructureSummary& summary) {
        read_form_fields(context, *context.source().catalog(), summary, nullptr);
    });

    // Three of five pages have an entry. Index 2 has /Dur 4 but no /Trans, which still gives a
    // record, with style None. Index 4 has /Trans through a reference, and its /Dm /V makes
    // `horizontal` false.
    ASSERT_EQ(transitions.transitions.size(), 3u);
    EXPECT_EQ(transitions.transitions[0].page_index, 0u);
    EXPECT_EQ(transitions.transitions[0].style, TransitionStyle::Dissolve);
    EXPECT_EQ(transitions.transitions[0].duration, 2.0f);
    EXPECT_EQ(transitions.transitions[1].page_index, 2u);
    EXPECT_EQ(transitions.transitions[1].style, TransitionStyle::None);
    EXPECT_EQ(transitions.transitions[1].duration, 4.0f);
    EXPECT_EQ(transitions.transitions[2].page_index, 4u);
    EXPECT_EQ(transitions.transitions[2].style, TransitionStyle::Split);
    EXPECT_FALSE(transitions.transitions[2].horizontal);
    // The array pages 2 and 5 share is read once, for page 2.
    ASSERT_EQ(annotations.links.size(), 1u);
    EXPECT_EQ(annotations.links[0].page_index, 1u);
    ASSERT_EQ(annotations.comments.size(), 1u);
    EXPECT_EQ(annotations.comments[0].page_index, 3u);
    // One font comes from a page's own resources and one from the /Pages node. The name of the
    // first is expected without the "ABCDEF+" subset tag of its /BaseFont.
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[0].name, "Gentium");
    EXPECT_EQ(fonts[1].name, "Helvetica");
    ASSERT_EQ(fields.form_fields.size(), 1u);
    EXPECT_EQ(fields.form_fields[0].full_name, "name");

    EXPECT_EQ(together.transitions, transitions.transitions);
    EXPECT_EQ(together.links, annotations.links);
    EXPECT_EQ(together.comments, annotations.comments);
    EXPECT_EQ(together_fonts, fonts);
    EXPECT_EQ(together.form_fields, fields.form_fields);
}

INSTANTIATE_TEST_SUITE_P(Sources, PageEntriesRead,
                         ::testing::Values(SourceKind::Layer, SourceKind::Reader),
                         testing::source_name);

}  // namespace
}  // namespace ts::inspect
