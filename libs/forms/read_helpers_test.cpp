/*
 * Builds small PDF documents with FormPdf, opens them and checks what the read helpers give back.
 * Several tests are tables of inputs with expected results. Object 4 often holds the value under
 * test and is reached through a reference, so that resolving is exercised as well. StreamTexts is
 * tested here too, because field_value_texts reads streams through it.
 */
#include "forms/read_helpers.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cos/stream.hpp"
#include "forms/testing/form_pdf.hpp"

namespace ts::forms {
namespace {

using testing::FormPdf;

// Catalog 1, pages 2 with one page 3; object 4 holds the value under test.
cos::Document value_document(std::string_view value_object) {
    FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R >>");
    pdf.object(4, value_object);
    return pdf.open();
}

// Each call starts with its own StreamTexts, so no budget spent in one case carries over to the
// next.
std::vector<std::string> texts_of(const cos::Document& document, const cos::Object& value) {
    StreamTexts streams;
    return field_value_texts(document, &value, streams);
}

TEST(FieldValueTexts, ReadsEachKindOfValue) {
    struct Case {
        std::string object;
        std::vector<std::string> texts;
    };
    // The hex string is big-endian UTF-16 behind a byte order mark and comes back as UTF-8. In the
    // last name, #ff stands for the single byte 0xFF, which is not valid UTF-8, so the expected
    // text spells it out again as #FF in upper case.
    const Case cases[] = {
        {"/Off", {}},
        {"[/Off]", {"Off"}},
        {"/Yes", {"Yes"}},
        {"(Hello)", {"Hello"}},
        {"<FEFF00E9>", {"\xC3\xA9"}},
        {"[(a) 5 /b null (c)]", {"a", "b", "c"}},
        {"17", {}},
        {"<< /V (x) >>", {}},
        {"/A#ffB", {"A#FFB"}},
    };
    for (const Case& c : cases) {
        const cos::Document document = value_document(c.object);
        EXPECT_EQ(texts_of(document, cos::Object(cos::Reference{4, 0})), c.texts) << c.object;
    }
    // A null pointer stands for a missing entry, which is how dict_get reports one, so its result
    // can be passed on unchecked.
    const cos::Document document = value_document("(x)");
    StreamTexts streams;
    EXPECT_TRUE(field_value_texts(document, nullptr, streams).empty());
}

TEST(FieldValueTexts, ReadsStreamsAndDropsCorruptOnes) {
    FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog >>");
    pdf.flate_stream(4, "", "stream value");
    // No decoder has this filter name, so decoding fails and the value must come out as an empty
    // list.
    pdf.stream(5, "/Filter /NoSuchDecode", "undecodable");
    const cos::Document document = pdf.open();
    EXPECT_EQ(texts_of(document, cos::Object(cos::Reference{4, 0})),
              std::vector<std::string>{"stream value"});
    EXPECT_TRUE(texts_of(document, cos::Object(cos::Reference{5, 0})).empty());
}

TEST(StreamTexts, DecodesEachStreamOnceWithinTheBudget) {
    FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog >>");
    pdf.flate_stream(4, "", std::string(1000, 'a'));
    pdf.flate_stream(5, "", std::string(10, 'b'));
    const cos::Document document = pdf.open();
    const cos::Object four(cos::Reference{4, 0});
    const cos::Object five(cos::Reference{5, 0});
    // The budget counts text handed out, not just text decoded: two readings of 1000 bytes leave
    // 500, so a third is refused although the stream was read before.
    StreamTexts streams(2500);
    EXPECT_EQ(streams.text(document, four, StreamTextForm::TextString)->size(), 1000u);
    EXPECT_EQ(streams.text(document, four, StreamTextForm::TextString)->size(), 1000u);
    // The third hand-out of the same text would pass the budget.
    EXPECT_FALSE(streams.text(document, four, StreamTextForm::TextString));
    // A refusal does not close the budget, and ten bytes still fit in what is left.
    EXPECT_EQ(streams.text(document, five, StreamTextForm::Utf8Lossy), std::string(10, 'b'));

    // A stream larger than the whole budget is never decoded past it.
    StreamTexts small(999);
    // The budget is one byte short of stream 4, and the refused attempt must still leave room for
    // the ten bytes of stream 5.
    EXPECT_FALSE(small.text(document, four, StreamTextForm::TextString));
    EXPECT_EQ(small.text(document, five, StreamTextForm::TextString), std::string(10, 'b'));
}

TEST(FindAcroform, FollowsTheCatalog) {
    struct Case {
        std::string acroform;  // the catalog's /AcroForm entry
        std::uint32_t root;    // the trailer's /Root object, 0 for a direct catalog
        bool found;
    };
    const Case cases[] = {
        {"<< /Fields [] /DA (x) >>", 1, true},
        {"4 0 R", 1, true},
        {"6 0 R", 1, true},  // a stream's dictionary serves
        {"5 0 R", 1, false},
        {"[1 2]", 1, false},
        {"", 1, false},
        {"<< /Fields [] >>", 0, false},
        {"<< /Fields [] >>", 5, false},  // a catalog that is no dictionary
    };
    for (const Case& c : cases) {
        FormPdf pdf;
        // An empty column leaves the key out altogether; writing /AcroForm without a value would
        // make the dictionary malformed.
        pdf.object(1, fmt::format("<< /Type /Catalog {} >>",
                                  c.acroform.empty() ? "" : "/AcroForm " + c.acroform));
        pdf.object(4, "<< /Fields [] /DA (y) >>");
        pdf.object(5, "(not a dictionary)");
        pdf.stream(6, "/Fields []", "");
        cos::Document document = pdf.open();
        if (c.root == 0) {
            // This direct catalog has an /AcroForm of its own, so the expected miss comes from
            // /Root not being a reference and not from a missing form.
            cos::dict_set(document.trailer, "Root",
                          cos::Dictionary{{{"AcroForm", cos::Dictionary{}}}});
        } else {
            cos::dict_set(document.trailer, "Root", cos::Reference{c.root, 0});
        }
        EXPECT_EQ(find_acroform(document).has_value(), c.found) << c.acroform << " " << c.root;
    }
}

// A chain: object 10 is the start, 11.. its ancestors, `ancestors` of them.
cos::Document parent_chain(int ancestors, bool loop_to_start) {
    FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog >>");
    // The bound is inclusive because the start is written as well: three ancestors give objects 10
    // to 13, and 13 has no /Parent unless the chain loops.
    for (int i = 0; i <= ancestors; ++i) {
        const int number = 10 + i;
        std::string parent;
        if (i < ancestors) parent = fmt::format("/Parent {} 0 R", number + 1);
        // The last object points back to the start; with no ancestors, object 10 would become its
        // own parent.
        if (i == ancestors && loop_to_start) parent = "/Parent 10 0 R";
        pdf.object(static_cast<std::uint32_t>(number), fmt::format("<< /T (n{}) {} >>", i, parent));
    }
    return pdf.open();
}

TEST(UnlistedFieldRoot, WalksAtMostSixtyThreeAncestors) {
    const ReferenceSet none;
    EXPECT_EQ(unlisted_field_root(parent_chain(0, false), 10, 0, none), (cos::Reference{10, 0}));
    EXPECT_EQ(unlisted_field_root(parent_chain(3, false), 10, 0, none), (cos::Reference{13, 0}));
    // The longest chain allowed: 63 steps from object 10 end at 73. One more ancestor gives
    // nothing at all, not the object where the walk stopped.
    EXPECT_EQ(unlisted_field_root(parent_chain(63, false), 10, 0, none), (cos::Reference{73, 0}));
    EXPECT_FALSE(unlisted_field_root(parent_chain(64, false), 10, 0, none));
    EXPECT_FALSE(unlisted_field_root(parent_chain(3, true), 10, 0, none));
}

TEST(UnlistedFieldRoot, StopsAtKnownFields) {
    const cos::Document document = parent_chain(3, false);
    // A known field halfway up, at the top, or at a start without a parent ends the search without
    // a result.
    EXPECT_FALSE(unlisted_field_root(document, 10, 0, ReferenceSet{{12, 0}}));
    EXPECT_FALSE(unlisted_field_root(document, 10, 0, ReferenceSet{{13, 0}}));
    EXPECT_FALSE(unlisted_field_root(document, 13, 0, ReferenceSet{{13, 0}}));
    // Being known does not stop the start itself from being walked through, as long as it has a
    // parent to follow.
    EXPECT_EQ(unlisted_field_root(document, 10, 0, ReferenceSet{{10, 0}}), (cos::Reference{13, 0}));
}

TEST(PageRefList, ListsPagesOnceThroughACycle) {
    FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    // /Count says 3 while two pages are expected, so the list has to come from the kids that are
    // found.
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 3 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R >>");
    // Object 4 names its own ancestor 2 as a kid; following that link again would never end or
    // would list page 3 twice.
    pdf.object(4, "<< /Type /Pages /Kids [5 0 R 2 0 R] /Parent 2 0 R >>");
    // /Type decides here: object 5 is a page in spite of its /Kids, so object 6 is not listed.
    pdf.object(5, "<< /Type /Page /Parent 4 0 R /Kids [6 0 R] >>");
    pdf.object(6, "<< /Type /Page /Parent 5 0 R >>");
    const std::vector<cos::Reference> pages = page_ref_list(pdf.open());
    EXPECT_EQ(pages, (std::vector<cos::Reference>{{3, 0}, {5, 0}}));
}

TEST(ObjectIntegerAndArrayItems, ReadOnlyWhatTheyName) {
    const cos::Document document = value_document("2.0");
    struct Case {
        cos::Object object;
        std::optional<std::int64_t> integer;
    };
    // A Real passes only when it has no fraction. 1e300 is integral but too large and saturates,
    // NaN gives nothing, and a name made of digits is not parsed as a number.
    const Case cases[] = {
        {cos::Object::integer(-7), -7},
        {cos::Object::real(3.0), 3},
        {cos::Object::real(3.5), std::nullopt},
        {cos::Object::real(1e300), std::numeric_limits<std::int64_t>::max()},
        {cos::Object::real(std::nan("")), std::nullopt},
        {cos::Object(cos::Reference{4, 0}), 2},
        {cos::Object::name("5"), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(object_integer(document, c.object), c.integer);

    EXPECT_EQ(array_items(cos::Object(cos::Array{cos::Object::integer(1)}))->size(), 1u);
    EXPECT_FALSE(array_items(cos::Object(cos::Reference{4, 0})));
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end.
    EXPECT_EQ(object_text(cos::Object::string(std::string("\xFE\xFF\x00\x41", 4))), "A");
    EXPECT_EQ(object_text(cos::Object(cos::Reference{4, 0})), std::nullopt);
    EXPECT_EQ(object_text_or(document, std::string("kept"), cos::Object::string("x")), "kept");
}

TEST(StreamHasContent, CountsNonWhiteBytesAndFailures) {
    EXPECT_FALSE(stream_has_content(cos::Bytes{'\r', '\n', ' '}));
    EXPECT_FALSE(stream_has_content(cos::Bytes{}));
    // Bytes are counted, not drawing operators: a lone q paints nothing, yet it is content.
    EXPECT_TRUE(stream_has_content(cos::Bytes{' ', 'q', ' '}));
    EXPECT_TRUE(stream_has_content(std::unexpected(cos::PdfError::decode("bad"))));
}

}  // namespace
}  // namespace ts::forms
