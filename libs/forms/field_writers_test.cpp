/*
 * Checks the edits to field, widget, page and form dictionaries by the exact text of the stored
 * object afterwards, so key order and string encoding count as much as the values. Tests that need
 * a file build one in memory on the same three base objects, open it, run the edit and read the
 * object back by number. The tables open a new document for each row, so no row sees another's
 * changes.
 */
#include "forms/field_writers.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "forms/acroform_setup.hpp"
#include "forms/field_property_writer.hpp"
#include "forms/reference_lists.hpp"
#include "forms/testing/form_pdf.hpp"
#include "forms/testing/stored_text.hpp"

namespace ts::forms {
namespace {

using testing::FormPdf;
using testing::stored_text;

// A catalog (1), pages (2), a page (3) and whatever the test adds.
FormPdf base_pdf(std::string_view catalog_extra = "", std::string_view page_extra = "") {
    FormPdf pdf;
    pdf.object(1, fmt::format("<< /Type /Catalog /Pages 2 0 R {} >>", catalog_extra));
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(
        3, fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] {} >>", page_extra));
    return pdf;
}

// /V keeps its place in the middle while the new /W goes last. The hex argument changes only the
// written form: bytes 01 and 02 come out as the digits 0102.
TEST(DictSetString, ReplacesInPlaceOrAppends) {
    cos::Dictionary dict;
    cos::dict_set(dict, "A", cos::Object::integer(1));
    cos::dict_set(dict, "V", cos::Object::integer(2));
    cos::dict_set(dict, "B", cos::Object::integer(3));
    dict_set_string(dict, "V", "x");
    dict_set_string(dict, "W", "\x01\x02", true);
    EXPECT_EQ(testing::object_text(cos::Object(dict)), "<</A 1/V (x)/B 3/W <0102>>>");
}

// Object 10 is the target in every row. Some rows show where two similar writers part: an empty
// dictionary makes write_mk drop /MK but set_mk store an empty one, and a missing /DA stays
// missing with update_widget_default_appearance but is added by set_default_appearance.
TEST(FieldWriters, SimpleWritersSetAndRemoveTheirKeys) {
    struct Case {
        std::string name;
        std::string before;
        std::function<WriteResult(cos::Document&)> write;
        std::string after;
    };
    const cos::Reference w{10, 0};
    cos::Dictionary one;
    cos::dict_set(one, "U", cos::Object::integer(1));
    const Case cases[] = {
        {"empty AA removed", "<< /T (a) /AA << /F 1 >> /Q 0 >>",
         [&](cos::Document& d) { return set_additional_actions(d, w, {}); }, "<</T (a)/Q 0>>"},
        {"AA set in place", "<< /AA 5 /Q 0 >>",
         [&](cos::Document& d) { return set_additional_actions(d, w, one); },
         "<</AA <</U 1>>/Q 0>>"},
        {"rect", "<< /Rect [0 0 1 1] >>",
         [&](cos::Document& d) {
             return set_widget_rect(d, w, {4, 3, 2.5, 1});
         },
         "<</Rect [4 3 2.5 1]>>"},
        {"DA kept absent", "<< /T (a) >>",
         [&](cos::Document& d) { return update_widget_default_appearance(d, w, "/Helv 9 Tf"); },
         "<</T (a)>>"},
        {"DA updated", "<< /DA (x) /T (a) >>",
         [&](cos::Document& d) { return update_widget_default_appearance(d, w, "/Helv 9 Tf"); },
         "<</DA (/Helv 9 Tf)/T (a)>>"},
        {"write_mk empty removes", "<< /MK << /CA (4) >> >>",
         [&](cos::Document& d) { return write_mk(d, w, {}); }, "<<>>"},
        {"set_mk empty stays", "<< /MK << /CA (4) >> >>",
         [&](cos::Document& d) { return set_mk(d, w, {}); }, "<</MK <<>>>>"},
        {"partial name as text string", "<< /T (a) >>",
         [&](cos::Document& d) { return set_partial_name(d, w, "\xC3\xA9"); }, "<</T <FEFF00E9>>>"},
        {"appearance", "<< >>",
         [&](cos::Document& d) { return set_appearance_dictionary(d, 10, one); },
         "<</AP <</U 1>>>>"},
        {"empty CO removed", "<< /CO [1 0 R] /Fields [] >>",
         [&](cos::Document& d) { return set_calculation_order(d, w, {}); }, "<</Fields []>>"},
        {"text value, RV gone", "<< /RV (r) /V (old) >>",
         [&](cos::Document& d) { return set_text_value(d, w, "new"); }, "<</V (new)>>"},
        {"empty text removes V", "<< /V (old) /RV (r) >>",
         [&](cos::Document& d) { return set_text_value(d, w, ""); }, "<<>>"},
        {"DA appended", "<< /T (a) >>",
         [&](cos::Document& d) { return set_default_appearance(d, w, "/Cour 0 Tf"); },
         "<</T (a)/DA (/Cour 0 Tf)>>"},
        {"parent", "<< /Parent 4 0 R >>",
         [&](cos::Document& d) {
             // The document has no object 7: the reference is written as given, generation
             // included, without the parent having to exist.
             return set_parent_reference(d, 10, {7, 2});
         },
         "<</Parent 7 2 R>>"},
    };
    for (const Case& c : cases) {
        FormPdf pdf = base_pdf();
        pdf.object(10, c.before);
        cos::Document document = pdf.open();
        ASSERT_TRUE(c.write(document)) << c.name;
        EXPECT_EQ(stored_text(document, 10), c.after) << c.name;
    }
}

TEST(FieldWriters, StreamKeepsItsDataAndOtherObjectsAreRefused) {
    FormPdf pdf = base_pdf();
    pdf.stream(10, "/T (a)", "data");
    pdf.object(11, "[1 2]");
    cos::Document document = pdf.open();
    ASSERT_TRUE(set_default_appearance(document, {10, 0}, "/Helv 0 Tf"));
    const cos::Stream* stream = cos::get_object(document, 10)->as_stream();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stored_text(document, 10), "<</T (a)/Length 4/DA (/Helv 0 Tf)>>");

    // Object 11 is an array and 99 does not exist. An absent object reads as null, which is no
    // dictionary either, so both give the same kind of error with their own reference.
    for (std::uint32_t number : {11u, 99u}) {
        const auto refused = set_partial_name(document, {number, 0}, "x");
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), FormError::pdf(cos::PdfError::not_dictionary({number, 0})));
    }
    EXPECT_EQ(stored_text(document, 11), "[1 2]");
    EXPECT_TRUE(cos::get_object(document, 99)->is_null());
}

FieldPropertyChanges all_field_keys() {
    FieldPropertyChanges changes;
    changes.tooltip = "tip";
    changes.max_len = std::optional<std::uint64_t>{5};
    changes.options = std::vector<std::string>{"b", "a"};
    changes.alignment = 2;
    changes.default_value = std::optional<std::string>{"a"};
    changes.font_size = 9;
    return changes;
}

// The last argument of write_field_properties is the finished /DA text, here the letters DA, so
// /DA (DA) in a result means it was written and /DA (old) that it was not. The flags replace /Ff
// whole and are not merged into it: a stored 1 with flags 0 ends as 0.
TEST(WriteFieldProperties, KeysOrderRemovalsAndEncodings) {
    struct Case {
        std::string name;
        std::string before;
        FieldKind kind;
        std::uint32_t flags;
        FieldPropertyChanges changes;
        std::string after;
    };
    FieldPropertyChanges clear;
    clear.tooltip = "";
    clear.max_len = std::optional<std::uint64_t>{};
    clear.default_value = std::optional<std::string>{};
    // A check box default is a name, so On#20it is decoded to "On it" and its space is escaped
    // again on writing. Without the decoding the number sign itself would be escaped, giving
    // On#2320it. A text field keeps the seven characters as they are.
    FieldPropertyChanges escaped;
    escaped.default_value = std::optional<std::string>{"On#20it"};
    // Alpha and alpha are equal when case is ignored, so their order in the result shows that the
    // sort is stable. Flag 0x80000, the 524288 in the expected /Ff, sorts the list field here but
    // not the text field.
    FieldPropertyChanges sorted_new;
    sorted_new.options = std::vector<std::string>{"beta", "Alpha", "alpha", "Gamma"};
    FieldPropertyChanges patch_font;
    patch_font.appearance_patch = AppearancePatch{};
    patch_font.appearance_patch->font = FieldFont::Courier;
    FieldPropertyChanges patch_width;
    patch_width.appearance_patch = AppearancePatch{};
    patch_width.appearance_patch->border_width = 3;
    // The first two rows make the same changes to a bare field and to one holding the keys in
    // reverse: new keys are added in a fixed order, existing ones are replaced where they stand.
    const Case cases[] = {
        {"bare field gains every key in order", "<< /FT /Ch >>", FieldKind::Combo, 0,
         all_field_keys(), "<</FT /Ch/Ff 0/TU (tip)/MaxLen 5/Opt [(b) (a)]/Q 2/DV (a)/DA (DA)>>"},
        {"existing keys keep their places",
         "<< /DA (x) /DV (y) /Q 0 /Opt [] /MaxLen 1 /TU (t) /Ff 3 >>", FieldKind::Combo, 7,
         all_field_keys(), "<</DA (DA)/DV (a)/Q 2/Opt [(b) (a)]/MaxLen 5/TU (tip)/Ff 7>>"},
        {"cleared keys are removed", "<< /TU (t) /MaxLen 4 /DV (d) /Ff 1 >>", FieldKind::Text, 0,
         clear, "<</Ff 0>>"},
        {"check box default is a decoded name", "<< >>", FieldKind::CheckBox, 0, escaped,
         "<</Ff 0/DV /On#20it>>"},
        {"text default keeps the escape", "<< >>", FieldKind::Text, 0, escaped,
         "<</Ff 0/DV (On#20it)>>"},
        {"sorted new options, stable, case ignored", "<< >>", FieldKind::List, 0x80000, sorted_new,
         "<</Ff 524288/Opt [(Alpha) (alpha) (beta) (Gamma)]>>"},
        {"unsorted new options keep their order", "<< >>", FieldKind::List, 0, sorted_new,
         "<</Ff 0/Opt [(beta) (Alpha) (alpha) (Gamma)]>>"},
        {"text fields are never sorted", "<< >>", FieldKind::Text, 0x80000, sorted_new,
         "<</Ff 524288/Opt [(beta) (Alpha) (alpha) (Gamma)]>>"},
        {"a patch font rewrites DA", "<< >>", FieldKind::Text, 0, patch_font, "<</Ff 0/DA (DA)>>"},
        {"a patch width leaves DA", "<< /DA (old) >>", FieldKind::Text, 0, patch_width,
         "<</DA (old)/Ff 0>>"},
    };
    for (const Case& c : cases) {
        FormPdf pdf = base_pdf();
        pdf.object(10, c.before);
        cos::Document document = pdf.open();
        ASSERT_TRUE(write_field_properties(document, {10, 0}, c.flags, c.changes, c.kind, {}, "DA"))
            << c.name;
        EXPECT_EQ(stored_text(document, 10), c.after) << c.name;
    }
}

// The changes are empty, yet the sort flag alone makes the function write /Opt, and from the
// options passed in: the stored (x) is gone. An option whose two texts are equal is written as one
// string, like (a), the others as pairs.
TEST(WriteFieldProperties, SortsCurrentOptionsWritingPairsWhereExportDiffers) {
    FormPdf pdf = base_pdf();
    pdf.object(10, "<< /Opt [(x)] >>");
    cos::Document document = pdf.open();
    // The last literal is split after \x89 because a hex escape takes in every hex digit that
    // follows, and the c of cole is one.
    const FieldOption current[] = {{"z", "zulu"},
                                   {"\xC3\x89",
                                    "\xC3\x89"
                                    "cole"},
                                   {"a", "a"}};
    ASSERT_TRUE(
        write_field_properties(document, {10, 0}, 0x80000, {}, FieldKind::Combo, current, ""));
    // "école" lower-cases to a two-byte letter that sorts after every ASCII one.
    EXPECT_EQ(stored_text(document, 10),
              "<</Opt [(a) [(z) (zulu)] [<FEFF00C9> <FEFF00C90063006F006C0065>]]/Ff 524288>>");
}

// Values out of range are clamped, not refused: width 20 becomes 12, red 1.5 becomes 1 and green
// -0.2 becomes 0. /BS is built anew, so the stored /X and the old dash array are lost.
TEST(SetWidgetStyle, ClampsAndWritesAFreshBorderStyle) {
    FormPdf pdf = base_pdf();
    pdf.object(10, "<< /BS << /W 1 /S /D /D [1 2] /X 1 >> /MK << /BC [0 0 0] /CA (4) >> >>");
    cos::Document document = pdf.open();
    FieldAppearance look;
    look.border_width = 20;
    look.border_colour = Rgb{1.5, -0.2, 0.5};
    look.border_style = BorderStyle::Dashed;
    // The new /MK starts from this dictionary and not from the stored one. Its /CA is kept, but
    // its /BG goes because the look has no fill colour.
    cos::Dictionary mk;
    cos::dict_set(mk, "BG", cos::Object::integer(1));
    cos::dict_set(mk, "CA", cos::Object::string("4"));
    ASSERT_TRUE(set_widget_style(document, {10, 0}, mk, look));
    EXPECT_EQ(stored_text(document, 10),
              "<</BS <</W 12/S /D/D [3]>>/MK <</CA (4)/BC [1 0 0.5]>>>>");

    // This call passes an empty /MK, so the /CA written by the first call does not survive. Width
    // -3 is raised to 0, and a solid border gets no dash array.
    look.border_width = -3;
    look.border_colour.reset();
    look.fill_colour = Rgb{0, 1, 0};
    look.border_style = BorderStyle::Solid;
    ASSERT_TRUE(set_widget_style(document, {10, 0}, {}, look));
    EXPECT_EQ(stored_text(document, 10), "<</BS <</W 0/S /S>>/MK <</BG [0 1 0]>>>>");
}

// The reference 9 0 R goes where the list is stored: into object 20 when the holder points to an
// array, otherwise into the holder itself. Duplicates are not looked for, so a list that already
// has 9 0 R gets it twice.
TEST(ReferenceLists, AppendInsideAnArrayObjectOrToTheDirectList) {
    struct Case {
        std::string name;
        std::string holder;
        std::string array_object;  // object 20
        std::string holder_after;
        std::string array_after;
    };
    const Case cases[] = {
        {"array object gains it", "<< /Annots 20 0 R >>", "[5 0 R]", "<</Annots 20 0 R>>",
         "[5 0 R 9 0 R]"},
        {"direct array extended", "<< /Annots [5 0 R 9 0 R] >>", "[]",
         "<</Annots [5 0 R 9 0 R 9 0 R]>>", "[]"},
        {"null becomes a list", "<< /Annots null >>", "[]", "<</Annots [9 0 R]>>", "[]"},
        {"reference to a non-array replaced", "<< /Annots 21 0 R >>", "[]", "<</Annots [9 0 R]>>",
         "[]"},
    };
    for (const Case& c : cases) {
        // /Annots and /Kids follow the same rules, so each row runs for both with the key name
        // swapped; 6 is the length of "Annots".
        for (const bool kids : {false, true}) {
            std::string holder = c.holder;
            if (kids) holder.replace(holder.find("Annots"), 6, "Kids");
            FormPdf pdf = base_pdf();
            pdf.object(10, holder);
            pdf.object(20, c.array_object);
            pdf.object(21, "<< >>");
            cos::Document document = pdf.open();
            const auto added = kids ? add_kid_reference(document, {10, 0}, 9)
                                    : add_widget_to_page(document, {10, 0}, 9);
            ASSERT_TRUE(added) << c.name;
            std::string expected = c.holder_after;
            if (kids) expected.replace(expected.find("Annots"), 6, "Kids");
            EXPECT_EQ(stored_text(document, 10), expected) << c.name << kids;
            EXPECT_EQ(stored_text(document, 20), c.array_after) << c.name << kids;
        }
    }
}

TEST(ReferenceLists, AddToMissingPageFailsAndReplaceSwapsEveryCopy) {
    FormPdf pdf = base_pdf();
    pdf.object(10, "[]");
    cos::Document document = pdf.open();
    EXPECT_EQ(add_widget_to_page(document, {10, 0}, 9).error(),
              FormError::pdf(cos::PdfError::not_dictionary({10, 0})));
    // The replacement works on the list handed in and compares number and generation: 5 1 R and
    // the integer stay, both copies of 5 0 R become 8 0 R. Page 3 had no /Annots, so the key goes
    // last.
    const cos::Array annots{cos::Object(cos::Reference{5, 0}), cos::Object::integer(1),
                            cos::Object(cos::Reference{5, 1}), cos::Object(cos::Reference{5, 0})};
    ASSERT_TRUE(replace_annotation_reference(document, {3, 0}, annots, {5, 0}, {8, 0}));
    EXPECT_EQ(stored_text(document, 3),
              "<</Type /Page/Parent 2 0 R/MediaBox [0 0 200 200]/Annots [8 0 R 1 5 1 R 8 0 R]>>");
}

// The /DR that a form without one receives. The closing brackets at the end cover /Cour, /Font and
// /DR; the form dictionary itself is closed by the text this is inserted into.
constexpr std::string_view kFonts =
    "/DR <</Font <</Helv <</Type /Font/Subtype /Type1/BaseFont /Helvetica/Encoding "
    "/WinAnsiEncoding>>"
    "/TiRo <</Type /Font/Subtype /Type1/BaseFont /Times-Roman/Encoding /WinAnsiEncoding>>"
    "/Cour <</Type /Font/Subtype /Type1/BaseFont /Courier/Encoding /WinAnsiEncoding>>>>>>";

// The form moves out of the catalog into an object whose number the call picks, so the expected
// texts take it from the result. Existing keys stay in front of the added ones.
TEST(EnsureAcroform, DirectFormBecomesIndirectAndASecondCallChangesNothing) {
    FormPdf pdf = base_pdf("/AcroForm << /NeedAppearances true >>");
    cos::Document document = pdf.open();
    const auto made = ensure_acroform(document);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->generation, 0);
    EXPECT_EQ(stored_text(document, 1),
              fmt::format("<</Type /Catalog/Pages 2 0 R/AcroForm {} 0 R>>", made->number));
    const std::string form = stored_text(document, made->number);
    EXPECT_EQ(form,
              fmt::format("<</NeedAppearances true/Fields []/DA (/Helv 0 Tf 0 g){}>>", kFonts));

    const auto again = ensure_acroform(document);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *made);
    EXPECT_EQ(stored_text(document, made->number), form);
}

// Only absent keys are filled in: /Fields 5 is no array but stays. With two fonts missing, the /DR
// reference gives way to a direct dictionary that has the old /Helv first and the new fonts after
// it.
TEST(EnsureAcroform, AddsOnlyMissingFontsAndKeepsACompleteIndirectDr) {
    FormPdf pdf = base_pdf("/AcroForm 10 0 R");
    pdf.object(10, "<< /Fields 5 /DA (x) /DR 11 0 R >>");
    pdf.object(11, "<< /Font << /Helv 12 0 R >> >>");
    pdf.object(12, "<< /Type /Font >>");
    cos::Document document = pdf.open();
    ASSERT_EQ(*ensure_acroform(document), (cos::Reference{10, 0}));
    EXPECT_EQ(
        stored_text(document, 10),
        "<</Fields 5/DA (x)/DR <</Font <</Helv 12 0 R"
        "/TiRo <</Type /Font/Subtype /Type1/BaseFont /Times-Roman/Encoding /WinAnsiEncoding>>"
        "/Cour <</Type /Font/Subtype /Type1/BaseFont /Courier/Encoding /WinAnsiEncoding>>>>>>>>");

    // The fonts here are plain integers, so a name being present is enough. With nothing to add,
    // /DR remains a reference to object 11.
    FormPdf full = base_pdf("/AcroForm 10 0 R");
    full.object(10, "<< /Fields [] /DA (x) /DR 11 0 R >>");
    full.object(11, "<< /Font << /Helv 1 /TiRo 2 /Cour 3 >> >>");
    cos::Document complete = full.open();
    ASSERT_TRUE(ensure_acroform(complete));
    EXPECT_EQ(stored_text(complete, 10), "<</Fields []/DA (x)/DR 11 0 R>>");
}

// A trailer without /Root is reported as a document with no form, while a /Root of the wrong type
// gives the PDF error that names the object.
TEST(EnsureAcroform, NoRootOrACatalogOfAnotherKindFails) {
    cos::Document document = base_pdf().open();
    cos::dict_remove(document.trailer, "Root");
    EXPECT_EQ(ensure_acroform(document).error(), FormError::no_form_fields());
    EXPECT_EQ(ensure_acroform(document).error().message(), "the document has no form fields");

    FormPdf pdf = base_pdf();
    pdf.object(10, "[1]");
    cos::Document odd = pdf.open();
    // The loader replaces a /Root that is no dictionary; a document changed
    // in memory can still have one.
    cos::dict_set(odd.trailer, "Root", cos::Object(cos::Reference{10, 0}));
    EXPECT_EQ(ensure_acroform(odd).error(), FormError::pdf(cos::PdfError::not_dictionary({10, 0})));
    EXPECT_EQ(stored_text(odd, 10), "[1]");
}

}  // namespace
}  // namespace ts::forms
