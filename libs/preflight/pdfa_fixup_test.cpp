/*
 * Runs the PDF/A conversion on small PDF files built as text, then compares its report, its
 * remaining findings and the changed document with exact expectations. A FixupFileParts value goes
 * through file_text and open_file to become a loaded document, which run_pdfa_fixup changes in
 * place, so each case builds a document of its own. Expected object numbers follow from the order
 * in which file_text writes the parts, so inserting an object shifts the references and checks
 * after it. One test calls the action predicate alone, and the last one saves the converted file
 * and searches what qpdf expands from it.
 */
#include "preflight/pdfa_fixup.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "cos/full_save.hpp"
#include "cos/page_tree.hpp"
#include "cos/stream.hpp"
#include "cos/testing/qpdf_tool.hpp"
#include "cos/testing/save_oracle.hpp"
#include "preflight/declared_conformance.hpp"
#include "preflight/document_scan.hpp"
#include "preflight/forbidden_action.hpp"
#include "preflight/pdfa_check.hpp"
#include "preflight/srgb_profile.hpp"
#include "preflight/test_document.hpp"
#include "preflight/xmp_write.hpp"

namespace ts::preflight {
namespace {

using testing::document_of;
using testing::TestObject;

// Objects: 1 catalog, 2 page tree, 3 page contents, 4 onwards `objects`,
// then the pages.
struct FixupFileParts {
    // Extra entries for the catalog dictionary, pasted in as raw PDF text. The tests fill this
    // struct with designated initializers, which C++ accepts only in declaration order, so
    // reordering the members breaks them.
    std::string catalog = {};
    // One string of extra entries per page. The default holds one empty string, which gives one
    // plain page; an empty vector would give a page tree without pages.
    std::vector<std::string> pages = {""};
    std::vector<TestObject> objects = {};
    // Fills a rectangle in DeviceRGB, so a file with default contents depends on an RGB output
    // intent and the conversion has one to add.
    std::string contents = "0 0 1 rg 0 0 10 10 re f";
    // Entries for the dictionary of content stream 3. A /Filter put here is not applied to
    // `contents`, which is how a test gets a stream that fails to decode.
    std::string contents_entries = {};
    std::string trailer = {};
};

// Writes the objects in numeric order, then the cross-reference table and its offset. The page
// tree names the pages before they are written, so their numbers are computed up front: with two
// extra objects the first page is 4 + 2 = 6.
std::string file_text(const FixupFileParts& parts) {
    const std::size_t first_page = 4 + parts.objects.size();
    std::string kids;
    for (std::size_t i = 0; i < parts.pages.size(); ++i) {
        kids += fmt::format("{} 0 R ", first_page + i);
    }
    cos::testing::PdfBuilder pdf;
    pdf.object(1, fmt::format("<< /Type /Catalog /Pages 2 0 R {} >>", parts.catalog));
    pdf.object(2, fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, parts.pages.size()));
    pdf.stream(3, parts.contents_entries, parts.contents);
    // Runs through the extra objects first and the pages second. This order must match
    // `first_page`, or /Kids would point at the wrong objects.
    auto number = static_cast<std::uint32_t>(4);
    for (const TestObject& object : parts.objects) {
        // Stream data, even an empty string, makes the object a stream, whose body is bare
        // dictionary entries. Without it the body is the complete object text, including its own
        // << >>.
        if (object.stream_data) {
            pdf.stream(number++, object.body, *object.stream_data);
        } else {
            pdf.object(number++, object.body);
        }
    }
    for (const std::string& page : parts.pages) {
        pdf.object(
            number++,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 3 0 R " + page + " >>");
    }
    // By now `number` is one past the last object written, which is just what /Size must hold: one
    // page and no extra objects end at 5.
    const std::uint64_t xref =
        pdf.table(pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R {}", number, parts.trailer));
    pdf.startxref(xref);
    return pdf.str();
}

// A load failure is recorded without stopping the test, and an empty document is returned in its
// place, so the caller's next assertions run and fail too.
cos::Document open_file(const std::string& text) {
    cos::PdfResult<cos::Document> document = cos::testing::open_text(text);
    EXPECT_TRUE(document.has_value()) << (document ? "" : document.error().message());
    return document ? std::move(*document) : cos::Document{};
}

cos::Document file(const FixupFileParts& parts) { return open_file(file_text(parts)); }

cos::Dictionary catalog_of(const cos::Document& document) { return read_catalog(document); }

cos::SharedObject object_of(const cos::Document& document, std::uint32_t number) {
    return cos::get_object(document, number);
}

// Gives an empty dictionary when the object has none, so a lookup reports a missing key instead of
// following a null pointer. The reference otherwise points into `object`; callers that pass a
// temporary use the result within the same expression.
const cos::Dictionary& dict_of(const cos::SharedObject& object) {
    // Static because the function returns a reference to it, which must outlive the call.
    static const cos::Dictionary empty;
    const cos::Dictionary* dict = dictionary_of(*object);
    return dict ? *dict : empty;
}

// Reports are compared as whole vectors of strings, so the wording here must match the
// conversion's letter for letter.
const std::string kIdentified2b = "Identified the file as PDF/A-2b in its XMP metadata";
const std::string kIdentified3b = "Identified the file as PDF/A-3b in its XMP metadata";
const std::string kAddedIntent = "Added an sRGB output intent";

// Covers the predicate's edges. Null and a dangling reference count as forbidden, while a stream,
// an array, a dictionary without /S and an /S that is a string do not, even where the text reads
// Launch or JavaScript. Names match by case, so "javascript" passes.
TEST(PdfaFixup, ForbiddenActionValues) {
    const cos::Document document =
        file({.objects = {{"<< /S /Launch >>"}, {"/S /JavaScript", std::string("x")}}});
    const std::vector<std::pair<std::string, cos::Object>> cases = {
        {"null", cos::Object::null()},
        {"dangling", cos::Object(cos::Reference{40, 0})},
        {"indirect Launch", cos::Object(cos::Reference{4, 0})},
        {"stream", cos::Object(cos::Reference{5, 0})},
        {"array", cos::Object(cos::Array{})},
        {"no S", cos::Object(cos::Dictionary{})},
        {"S string", cos::Object(cos::Dictionary{{{"S", cos::Object::string("Launch")}}})},
        {"GoTo", cos::Object(cos::Dictionary{{{"S", cos::Object::name("GoTo")}}})},
        {"Hide", cos::Object(cos::Dictionary{{{"S", cos::Object::name("Hide")}}})},
        {"lower case", cos::Object(cos::Dictionary{{{"S", cos::Object::name("javascript")}}})},
    };
    // Labels of the cases expected to be forbidden; a label absent here is expected to be allowed.
    // A misspelt label would silently turn its case into an allowed one.
    const std::vector<std::string> forbidden = {"null", "dangling", "indirect Launch", "Hide"};
    for (const auto& [label, value] : cases) {
        const bool expected = std::ranges::find(forbidden, label) != forbidden.end();
        EXPECT_EQ(is_forbidden_action(document, value), expected) << label;
    }
}

TEST(PdfaFixup, PlainRgbFileGainsIntentAndMetadataOnly) {
    cos::Document document = file({});
    auto result = run_pdfa_fixup(document, PdfaLevel::A2b);
    ASSERT_TRUE(result) << result.error().message();
    EXPECT_EQ(result->report, (std::vector<std::string>{kAddedIntent, kIdentified2b}));
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty vector.
    EXPECT_TRUE(result->findings.empty()) << result->findings.front().message;

    const cos::Dictionary catalog = catalog_of(document);
    const cos::Array* intents = cos::dict_get(catalog, "OutputIntents")->as_array();
    ASSERT_NE(intents, nullptr);
    ASSERT_EQ(intents->size(), 1u);
    const cos::Dictionary* intent = (*intents)[0].as_dict();
    ASSERT_NE(intent, nullptr);
    std::vector<std::string> keys;
    for (const cos::DictEntry& entry : intent->entries) keys.push_back(entry.key);
    // Comparing the key list as a vector fixes the order and rules out extra or repeated keys,
    // which single lookups would not notice.
    EXPECT_EQ(keys, (std::vector<std::string>{"Type", "S", "OutputConditionIdentifier", "Info",
                                              "DestOutputProfile"}));
    // The subtype is GTS_PDFA1 although the target is part 2: this name does not follow the level.
    EXPECT_TRUE(cos::dict_get(*intent, "S")->is_name("GTS_PDFA1"));
    EXPECT_EQ(cos::dict_get(*intent, "Info")->as_string()->bytes, "sRGB IEC61966-2.1");
    const cos::SharedObject profile =
        object_of(document, cos::dict_get_ref(*intent, "DestOutputProfile")->number);
    ASSERT_NE(profile->as_stream(), nullptr);
    // Three colour components, as an RGB profile has. The entry must agree with the profile data,
    // which is compared below after decoding.
    EXPECT_EQ(cos::dict_get_int(profile->as_stream()->dict, "N"), 3);
    EXPECT_TRUE(cos::dict_get(profile->as_stream()->dict, "Filter")->is_name("FlateDecode"));
    EXPECT_EQ(cos::decode_stream(*profile->as_stream(), 1 << 20).value(), build_srgb_profile());

    const cos::SharedObject metadata =
        object_of(document, cos::dict_get_ref(catalog, "Metadata")->number);
    ASSERT_NE(metadata->as_stream(), nullptr);
    // The packet is stored unfiltered, so its text can be read straight from the file's bytes.
    EXPECT_FALSE(cos::dict_contains(metadata->as_stream()->dict, "Filter"));
    EXPECT_TRUE(cos::dict_get(metadata->as_stream()->dict, "Subtype")->is_name("XML"));
    // The expected packet is built from the document after conversion, so this also demands
    // repeatable output: building again over the packet just written must give the same bytes.
    EXPECT_EQ(read_xmp_packet(document), build_pdfa_xmp(document, PdfaLevel::A2b));
}

// The catalog has to be reached by reference. No /Root at all and a /Root holding the dictionary
// itself give the same error, since a direct dictionary has no object number to write changes back
// to.
TEST(PdfaFixup, MissingOrDirectRootFails) {
    // The loader wants a catalog, so the trailer loses it afterwards.
    for (const bool direct : {false, true}) {
        cos::Document document = file({});
        cos::dict_remove(document.trailer, "Root");
        if (direct) cos::dict_set(document.trailer, "Root", cos::Object(catalog_of(file({}))));
        auto result = run_pdfa_fixup(document, PdfaLevel::A2b);
        ASSERT_FALSE(result) << direct;
        EXPECT_EQ(result.error(), cos::PdfError::syntax("no catalog", 0));
    }
}

// One row of the catalog table: the file to build, the complete report in order, and further
// checks on the converted document.
struct CatalogCase {
    std::string label;
    FixupFileParts parts;
    std::vector<std::string> report;
    // The default does nothing, for rows whose report says enough. A failed ASSERT inside a lambda
    // leaves only that lambda, so the loop goes on to the next row.
    std::function<void(const cos::Document&)> verify = [](const cos::Document&) {};
};

TEST(PdfaFixup, CatalogSteps) {
    // Report lines follow the order of the steps: catalog entries, output intent, the pass over
    // the objects, identification. In the first row the pass counts 1, for object 4, the
    // JavaScript action that /AA pointed to; the direct open action went with its catalog entry
    // and is not in that number.
    const std::vector<CatalogCase> cases = {
        {"every catalog entry in step order",
         {.catalog = "/AA << /WC 4 0 R >> /OpenAction << /S /JavaScript /JS (x) >> "
                     "/Names 5 0 R /AcroForm << /Fields [] /NeedAppearances false >>",
          .objects = {{"<< /S /JavaScript /JS (y) >>"},
                      {"<< /JavaScript << /Names [] >> /Dests 6 0 R >>"},
                      {"<< /Names [] >>"}}},
         {"Removed the document's additional actions", "Removed the open action",
          "Removed document-level JavaScript", "Cleared NeedAppearances", kAddedIntent,
          "1: removed forbidden or additional actions", kIdentified2b},
         [](const cos::Document& d) {
             const cos::Dictionary catalog = catalog_of(d);
             EXPECT_FALSE(cos::dict_contains(catalog, "AA"));
             EXPECT_FALSE(cos::dict_contains(catalog, "OpenAction"));
             // The names become direct; the old indirect dictionary is untouched.
             const cos::Dictionary* names = cos::dict_get(catalog, "Names")->as_dict();
             ASSERT_NE(names, nullptr);
             EXPECT_FALSE(cos::dict_contains(*names, "JavaScript"));
             EXPECT_TRUE(cos::dict_contains(*names, "Dests"));
             EXPECT_TRUE(cos::dict_contains(dict_of(object_of(d, 5)), "JavaScript"));
             const cos::Dictionary* form = cos::dict_get(catalog, "AcroForm")->as_dict();
             ASSERT_NE(form, nullptr);
             // The value was false in this file, and the entry is removed all the same.
             EXPECT_FALSE(cos::dict_contains(*form, "NeedAppearances"));
             // The indirect JavaScript action of /AA's target became Null.
             EXPECT_TRUE(object_of(d, 4)->is_null());
         }},
        {"a GoTo open action stays",
         {.catalog = "/OpenAction << /S /GoTo /D [4 0 R /Fit] >>"},
         {kAddedIntent, kIdentified2b},
         [](const cos::Document& d) {
             // Without extra objects, number 4 in the destination is the page itself.
             EXPECT_TRUE(cos::dict_contains(catalog_of(d), "OpenAction"));
         }},
        {"a destination array stays",
         {.catalog = "/OpenAction [4 0 R /Fit]"},
         {kAddedIntent, kIdentified2b}},
        {"a dangling open action stays",
         {.catalog = "/OpenAction 40 0 R"},
         {kAddedIntent, kIdentified2b},
         [](const cos::Document& d) {
             // An unresolved reference is left alone here, although is_forbidden_action answers
             // true for one and an annotation's dangling /A is removed. The open action therefore
             // needs more than that predicate's answer.
             EXPECT_TRUE(cos::dict_contains(catalog_of(d), "OpenAction"));
         }},
        {"an indirect Launch open action goes",
         {.catalog = "/OpenAction 4 0 R", .objects = {{"<< /S /Launch /F (a.exe) >>"}}},
         {"Removed the open action", kAddedIntent, "1: removed forbidden or additional actions",
          kIdentified2b}},
        {"NeedAppearances in an indirect form",
         {.catalog = "/AcroForm 4 0 R", .objects = {{"<< /Fields [] /NeedAppearances true >>"}}},
         {"Cleared NeedAppearances", kAddedIntent, kIdentified2b},
         [](const cos::Document& d) {
             // The form is an indirect object, so the change is looked for in object 4 and not in
             // the catalog.
             EXPECT_FALSE(cos::dict_contains(dict_of(object_of(d, 4)), "NeedAppearances"));
         }},
        {"an X intent keeps its place before the sRGB one",
         {.catalog = "/OutputIntents [<< /Type /OutputIntent /S /GTS_PDFX >>]"},
         {kAddedIntent, kIdentified2b},
         [](const cos::Document& d) {
             const cos::Dictionary catalog = catalog_of(d);
             const cos::Array* intents = cos::dict_get(catalog, "OutputIntents")->as_array();
             ASSERT_NE(intents, nullptr);
             // The sRGB intent is appended. An intent for another standard neither counts as the
             // PDF/A one nor gets moved.
             ASSERT_EQ(intents->size(), 2u);
             EXPECT_TRUE(cos::dict_get(*(*intents)[0].as_dict(), "S")->is_name("GTS_PDFX"));
             EXPECT_TRUE(cos::dict_get(*(*intents)[1].as_dict(), "S")->is_name("GTS_PDFA1"));
         }},
        {"an unreadable PDF/A intent is not replaced",
         {.catalog = "/OutputIntents [<< /S /GTS_PDFA1 /DestOutputProfile 4 0 R >>]",
          .objects = {{"/N 1.5", std::string("short")}}},
         {}},
        {"DeviceCMYK gets no sRGB intent", {.contents = "0 0 0 1 k 0 0 10 10 re f"}, {}},
    };
    for (const CatalogCase& c : cases) {
        SCOPED_TRACE(c.label);
        cos::Document document = file(c.parts);
        auto result = run_pdfa_fixup(document, PdfaLevel::A2b);
        ASSERT_TRUE(result) << result.error().message();
        // The last two rows expect an empty report. That does not mean an untouched document: a
        // file that cannot be identified still gets an XMP packet, only without the identification
        // and its report line.
        EXPECT_EQ(result->report, c.report);
        c.verify(document);
    }
}

// Failures name the reference that could not be edited: 40 0 for a form that does not exist, 1 0
// for a root that resolves to a number. The second differs from a missing root, which gives "no
// catalog".
TEST(PdfaFixup, NonDictionaryObjectsItMustChangeFail) {
    {
        cos::Document document = file({.catalog = "/AcroForm 40 0 R"});
        auto result = run_pdfa_fixup(document, PdfaLevel::A2b);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), cos::PdfError::not_dictionary({40, 0}));
    }
    {
        // The root names a number: the catalog cannot be written back.
        cos::Document document = file({});
        cos::set_object(document, 1, 0, cos::Object::integer(42));
        auto result = run_pdfa_fixup(document, PdfaLevel::A2b);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), cos::PdfError::not_dictionary({1, 0}));
    }
}

// Returns -1 when /F gives no integer, a value no check expects, so a missing entry cannot pass
// for a correct one.
std::int64_t flags_of(const cos::Document& document, std::uint32_t number) {
    return cos::dict_get_int(dict_of(object_of(document, number)), "F").value_or(-1);
}

// Flags are bits: 2 hides an annotation, 4 prints it, 8 stops it from zooming. The fix clears 2,
// sets 4 and keeps 8, so 2 and 6 both become 4, a missing /F becomes 4 and 12 stays 12.
TEST(PdfaFixup, AnnotationsAndFields) {
    // Objects 4..14; the page lists the annotations.
    cos::Document document =
        file({.pages = {"/Annots [4 0 R 5 0 R 6 0 R 7 0 R 8 0 R 9 0 R 10 0 R 11 0 R 14 0 R]"},
              .objects = {
                  {"<< /Type /Annot /Subtype /Square /Rect [0 0 1 1] /F 2 >>"},
                  {"<< /Type /Annot /Subtype /Square /Rect [0 0 1 1] /F 6 >>"},
                  {"<< /Type /Annot /Subtype /Square /Rect [0 0 1 1] /F 4 >>"},
                  {"<< /Type /Annot /Subtype /Square /Rect [0 0 1 1] /F 12 >>"},
                  {"<< /Type /Annot /Subtype /Square /Rect [0 0 1 1] >>"},
                  {"<< /Type /Annot /Subtype /Square /Rect [0 0 1 1] /F 2.0 >>"},
                  {"<< /Type /Annot /Subtype /Popup /Rect [0 0 1 1] /F 2 >>"},
                  {"<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /F 4 /A << /S /URI /URI (x) >> "
                   ">>"},
                  {"<< /FT /Tx /T (field) /F 2 /AA << /K 12 0 R >> >>"},
                  {"<< /S /JavaScript /JS (z) >>"},
                  {"<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /F 4 /A 40 0 R >>"},
              }});
    auto result = run_pdfa_fixup(document, PdfaLevel::A2b);
    ASSERT_TRUE(result) << result.error().message();
    // The three actions are the /AA of object 12, the action object 13 and the dangling /A of
    // object 14. The four flag changes are objects 4, 5, 8 and 9. No identification line is
    // expected; these Squares lack the /AP that those in the identified files carry.
    EXPECT_EQ(result->report,
              (std::vector<std::string>{kAddedIntent, "3: removed forbidden or additional actions",
                                        "4: set annotations to print and show"}));
    EXPECT_EQ(flags_of(document, 4), 4);
    EXPECT_EQ(flags_of(document, 5), 4);
    EXPECT_EQ(flags_of(document, 6), 4);
    EXPECT_EQ(flags_of(document, 7), 12);
    EXPECT_EQ(flags_of(document, 8), 4);
    EXPECT_EQ(flags_of(document, 9), 4);   // the Real 2.0 became the Integer 4
    EXPECT_EQ(flags_of(document, 10), 2);  // a popup keeps its flags
    // Unchanged annotations are not written back.
    EXPECT_FALSE(document.changed_objects.contains(6));
    // The flags 12 already print and show, so rewriting this object would be a needless change.
    EXPECT_FALSE(document.changed_objects.contains(7));
    EXPECT_TRUE(cos::dict_contains(dict_of(object_of(document, 11)), "A"));  // a URI action
    EXPECT_FALSE(cos::dict_contains(dict_of(object_of(document, 12)), "AA"));
    // Object 12 has /FT but no /Subtype. It loses its /AA like an annotation would, while its /F
    // is left as it was.
    EXPECT_EQ(flags_of(document, 12), 2);             // a field alone is no annotation
    // No other object refers to this one, so it is found only because the pass visits every object
    // and does not just follow links from pages and fields.
    EXPECT_TRUE(object_of(document, 13)->is_null());  // the forbidden action object
    EXPECT_FALSE(cos::dict_contains(dict_of(object_of(document, 14)), "A"));  // dangling
}

TEST(PdfaFixup, MultimediaAnnotationsAreUnlinkedAndEmptied) {
    // 4 Screen on both pages, 5 Sound on none, 6 a Square that stays.
    cos::Document document = file({.pages = {"/Annots [4 0 R 6 0 R 4 0 R]", "/Annots 7 0 R"},
                                   .objects = {
                                       {"<< /Type /Annot /Subtype /Screen /Rect [0 0 1 1] >>"},
                                       {"<< /Type /Annot /Subtype /Sound /Rect [0 0 1 1] >>"},
                                       {"<< /Type /Annot /Subtype /Square /Rect [0 0 1 1] /F 4 "
                                        "/AP << /N 3 0 R >> >>"},
                                       {"[4 0 R 4 1 R]"},
                                   }});
    auto result = run_pdfa_fixup(document, PdfaLevel::A2b);
    ASSERT_TRUE(result) << result.error().message();
    // The count is of annotation objects, not of links: object 4 is listed three times over the
    // two pages and counts once, and object 5 counts though no page lists it.
    EXPECT_EQ(result->report,
              (std::vector<std::string>{kAddedIntent, "2: removed multimedia annotations",
                                        kIdentified2b}));
    EXPECT_TRUE(result->findings.empty()) << result->findings.front().message;
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    ASSERT_EQ(pages.size(), 2u);
    const cos::Array* first = cos::dict_get(pages[0].dict, "Annots")->as_array();
    ASSERT_NE(first, nullptr);
    // Both mentions of object 4 are gone, not just the first, and the Square between them stays.
    ASSERT_EQ(first->size(), 1u);
    EXPECT_EQ(*(*first)[0].as_ref(), (cos::Reference{6, 0}));
    // The indirect array became direct; another generation's reference stays.
    const cos::Array* second = cos::dict_get(pages[1].dict, "Annots")->as_array();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->size(), 1u);
    // References match on number and generation together, so 4 1 R is not taken for the removed 4
    // 0 R.
    EXPECT_EQ(*(*second)[0].as_ref(), (cos::Reference{4, 1}));
    EXPECT_TRUE(object_of(document, 4)->is_null());
    EXPECT_TRUE(object_of(document, 5)->is_null());
    // Emptied objects would survive in the earlier bytes if changes were merely appended, so the
    // document demands a full rewrite.
    EXPECT_TRUE(document.rewrite_required);
}

TEST(PdfaFixup, ImagesFileSpecificationsAndActionObjects) {
    // Numbers run from 4: two images, a file specification, a Hide action, a structure element, a
    // Movie action without /Type, and the embedded file as object 10. The same parts are converted
    // at both levels to show what depends on the level.
    const FixupFileParts parts{
        .objects = {
            {"/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
             "/BitsPerComponent 8 /Interpolate true /OPI << /2.0 << >> >>",
             std::string("\x80", 1)},
            {"/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB "
             "/BitsPerComponent 8 /Interpolate false",
             std::string("\x80\x80\x80", 3)},
            {"<< /Type /Filespec /F (a.txt) /EF << /F 10 0 R >> >>"},
            {"<< /Type /Action /S /Hide /T (x) >>"},
            {"<< /S /Sound /P 1 0 R /K [] >>"},
            {"<< /S /Movie /T (m) >>"},
            {"/Type /EmbeddedFile", std::string("hello")},
        }};
    {
        cos::Document document = file(parts);
        auto result = run_pdfa_fixup(document, PdfaLevel::A3b);
        ASSERT_TRUE(result) << result.error().message();
        // The two actions are objects 7 and 9. Only the image with /Interpolate true is counted,
        // and marking the file specification is a step for 3b alone.
        EXPECT_EQ(result->report, (std::vector<std::string>{
                                      kAddedIntent, "2: removed forbidden or additional actions",
                                      "1: cleared image interpolation and alternates",
                                      "1: marked embedded files' relationship", kIdentified3b}));
        const cos::SharedObject image = object_of(document, 4);
        ASSERT_NE(image->as_stream(), nullptr);
        // Interpolation is switched off by value and the key stays, whereas /OPI is removed
        // altogether.
        EXPECT_EQ(*cos::dict_get(image->as_stream()->dict, "Interpolate")->as_bool(), false);
        EXPECT_FALSE(cos::dict_contains(image->as_stream()->dict, "OPI"));
        // Only the dictionary was edited; the one byte of grey pixel data must come through
        // unchanged.
        EXPECT_EQ(cos::decode_stream(*image->as_stream(), 16).value(), cos::Bytes{0x80});
        // An image that already has /Interpolate false and nothing to remove is not written back.
        EXPECT_FALSE(document.changed_objects.contains(5));
        EXPECT_TRUE(cos::dict_get(dict_of(object_of(document, 6)), "AFRelationship")
                        ->is_name("Unspecified"));
        EXPECT_TRUE(object_of(document, 7)->is_null());
        // Its /S is /Sound, as in a forbidden action, but /P and /K mark it as part of the
        // structure tree. Going by /S alone would destroy document structure.
        EXPECT_FALSE(object_of(document, 8)->is_null());  // a structure element
        EXPECT_TRUE(object_of(document, 9)->is_null());
    }
    {
        cos::Document document = file(parts);
        auto result = run_pdfa_fixup(document, PdfaLevel::A2b);
        ASSERT_TRUE(result) << result.error().message();
        EXPECT_FALSE(cos::dict_contains(dict_of(object_of(document, 6)), "AFRelationship"));
        // What stays is what the conversion cannot fix, and so the file
        // claims no conformance.
        ASSERT_EQ(result->findings.size(), 2u);
        EXPECT_EQ(result->findings[0].template_text, kUnidentifiedTemplate);
        EXPECT_EQ(result->findings[1].clause, "6.8");
        EXPECT_FALSE(result->findings[1].fixable);
        // The packet is there but declares no level, so a reader is not told of a conformance the
        // file lacks.
        EXPECT_FALSE(read_declared_conformance(document).pdfa.has_value());
        EXPECT_TRUE(read_xmp_packet(document).has_value());
        EXPECT_TRUE(document.rewrite_required);
    }
}

// Runs the conversion on files that qpdf encrypted with RC4 and with a 256-bit key; qpdf refuses
// the former without --allow-weak-crypto. Only the report, the findings and the trailer are
// checked, since qpdf may renumber objects when it writes the file.
TEST(PdfaFixup, EncryptedHiddenSquareExample) {
    const std::string plain =
        file_text({.pages = {"/Annots [4 0 R]"},
                   .objects = {{"<< /Type /Annot /Subtype /Square /Rect [0 0 1 1] /F 2 "
                                "/AP << /N 3 0 R >> >>"}}});
    cos::testing::QpdfTool qpdf;
    for (const std::string options :
         {"--allow-weak-crypto --encrypt u o 128 --use-aes=n --", "--encrypt u o 256 --"}) {
        SCOPED_TRACE(options);
        const std::optional<std::string> encrypted = qpdf.transform(plain, options);
        ASSERT_TRUE(encrypted);
        // Opens with the user password "u"; the owner password "o" is not needed for the
        // conversion to remove the encryption.
        auto loaded = cos::testing::open_text(*encrypted, cos::OpenCredentials::password("u"));
        ASSERT_TRUE(loaded) << loaded.error().message();
        // Makes sure the loaded file really is encrypted, or the absence of /Encrypt after the
        // conversion would prove nothing.
        ASSERT_TRUE(cos::dict_contains(loaded->trailer, "Encrypt"));
        auto result = run_pdfa_fixup(*loaded, PdfaLevel::A2b);
        ASSERT_TRUE(result) << result.error().message();
        EXPECT_EQ(result->report, (std::vector<std::string>{"Removed encryption", kAddedIntent,
                                                            "1: set annotations to print and show",
                                                            kIdentified2b}));
        EXPECT_FALSE(cos::dict_contains(loaded->trailer, "Encrypt"));
        EXPECT_TRUE(result->findings.empty()) << result->findings.front().message;
    }
}

}  // namespace
}  // namespace ts::preflight

namespace ts::preflight {
namespace {

// The converted file saved and read back by qpdf, which must accept it; the
// identification is looked for in qpdf's decoded copy.
TEST(PdfaFixup, OnlyAFileThatPassesTheCheckIsDeclared) {
    // `declared` stands for two things that must agree: the check finds nothing, and the saved
    // file carries the identification. `damaged` only skips the demand that qpdf accept the file
    // without complaint.
    struct Case {
        std::string label;
        FixupFileParts parts;
        bool declared;
        bool damaged = false;  // qpdf finds the damage too
    };
    // The rows mix what the conversion cannot repair with near misses. An unembedded font that
    // page content uses blocks the declaration, while the same font listed only in the form's
    // resources does not. The row with an earlier PDF/A-2b claim shows that such a claim is
    // withdrawn when the file fails.
    const std::vector<Case> cases = {
        {"clean", {}, true},
        {"a font that is not embedded",
         {.pages = {"/Resources << /Font << /F1 4 0 R >> >>"},
          .objects = {{"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}},
          .contents = "BT /F1 9 Tf (x) Tj ET"},
         false},
        {"a font that is not embedded, in a file that claimed PDF/A-2b",
         {.catalog = "/Metadata 5 0 R",
          .pages = {"/Resources << /Font << /F1 4 0 R >> >>"},
          .objects =
              {{"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
               {"/Type /Metadata /Subtype /XML",
                "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/"
                "1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
                "xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\" pdfaid:part=\"2\" "
                "pdfaid:conformance=\"B\"/></rdf:RDF></x:xmpmeta>"}},
          .contents = "BT /F1 9 Tf (x) Tj ET"},
         false},
        {"DeviceCMYK without an output intent", {.contents = "0 0 0 1 k 0 0 9 9 re f"}, false},
        {"page content that can't be decoded",
         {.contents_entries = "/Filter /FlateDecode"},
         false,
         true},
        {"an embedded font program that can't be decoded",
         {.pages = {"/Resources << /Font << /F1 4 0 R >> >>"},
          .objects = {{"<< /Type /Font /Subtype /TrueType /BaseFont /Arial /FontDescriptor 5 0 R "
                       ">>"},
                      {"<< /Type /FontDescriptor /FontName /Arial /FontFile2 6 0 R >>"},
                      {"/Filter /FlateDecode /Length1 40", "not deflate data"}},
          .contents = "BT /F1 9 Tf (x) Tj ET"},
         false,
         true},
        {"a scan whose data behind the JPEG can't be decoded",
         {.pages = {"/Resources << /XObject << /Im 4 0 R >> >>"},
          .objects = {{"/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB "
                       "/BitsPerComponent 8 /Filter [/FlateDecode /DCTDecode]",
                       "not deflate data"}},
          .contents = "0 0 1 rg q 9 0 0 9 0 0 cm /Im Do Q"},
         false,
         true},
        {"a JPEG image with no data",
         {.pages = {"/Resources << /XObject << /Im 4 0 R >> >>"},
          .objects = {{"/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB "
                       "/BitsPerComponent 8 /Filter /DCTDecode",
                       ""}},
          .contents = "0 0 1 rg q 9 0 0 9 0 0 cm /Im Do Q"},
         false},
        {"an unembedded font only a form field could use",
         {.catalog = "/AcroForm << /Fields [] /DR << /Font << /Helv 4 0 R >> >> >>",
          .objects = {{"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        cos::Document document = file(c.parts);
        auto result = run_pdfa_fixup(document, PdfaLevel::A2b);
        ASSERT_TRUE(result) << result.error().message();
        EXPECT_EQ(result->findings.empty(), c.declared);
        // Holds for undeclared files too, so a failed check does not switch the document back to
        // an appended save.
        EXPECT_TRUE(document.rewrite_required);
        auto saved = cos::save_document(document, {});
        ASSERT_TRUE(saved) << saved.error().message();
        if (!c.damaged) EXPECT_QPDF_ACCEPTS(*saved);
        // Expands the streams to plain text, so the string searches below see the whole saved file
        // and not just the current metadata.
        const std::string expanded = cos::testing::text_of(cos::testing::qpdf_transform(
            *saved, "--qdf --object-streams=disable --decode-level=all"));
        // The packet has to be visible first; otherwise a missing "pdfaid" could simply mean that
        // the metadata was not written or not decoded.
        ASSERT_NE(expanded.find("<x:xmpmeta"), std::string::npos);
        EXPECT_EQ(expanded.find("<pdfaid:part>2</pdfaid:part>") != std::string::npos, c.declared);
        // Searches for the bare prefix because the earlier claim is written as attributes,
        // pdfaid:part="2", which the element search above would miss. A leftover namespace
        // declaration or stale metadata stream fails here as well.
        EXPECT_EQ(expanded.find("pdfaid") != std::string::npos, c.declared);
    }
}

}  // namespace
}  // namespace ts::preflight
