/*
 * Feeds complete small PDF files to check_pdfa and compares the whole list of findings, in order.
 * A case states only what it adds to a file that passes, as FileParts, and pdfa_file turns that
 * into a document with fixed object numbers. Tables of cases cover the single rules, while the
 * later tests cover order, duplicates, font use and damaged input. Since the full list is
 * compared, a case also fails when another rule reports something it should not, so its objects
 * must satisfy the rules it isn't about.
 */
#include "preflight/pdfa_check.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include "preflight/test_document.hpp"

namespace ts::preflight {

// GoogleTest finds this function through the namespace of PdfaFinding. Inside the unnamed
// namespace below it would not be found, and failures would print without readable findings.
void PrintTo(const PdfaFinding& finding, std::ostream* out) {
    *out << finding.clause << " \"" << finding.message << "\" page "
         << (finding.page ? std::to_string(*finding.page) : "-")
         << (finding.fixable ? " fixable" : " not fixable");
}

namespace {

using testing::document_of;
using testing::TestObject;

// Writes a packet with the part and conformance as attributes and the title as the x-default entry
// of a language alternative. The values go in without escaping, so they must not hold characters
// that are special in XML.
std::string xmp_packet(std::string_view part, std::string_view conformance,
                       std::string_view title = {}) {
    std::string text =
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
        "xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" pdfaid:part=\"" +
        std::string(part) + "\" pdfaid:conformance=\"" + std::string(conformance) + "\">";
    // An empty title leaves dc:title out altogether, so the title rule has nothing to compare with
    // the document information.
    if (!title.empty()) {
        text += "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" + std::string(title) +
                "</rdf:li></rdf:Alt></dc:title>";
    }
    return text + "</rdf:Description></rdf:RDF></x:xmpmeta>";
}

// A file that passes the check for PDF/A-2b until a case adds to it.
// Objects: 1 catalog, 2 page tree, 3 XMP (null without one), 4 page
// contents, 5 onwards `objects`, then the pages.
struct FileParts {
    // PDF source put inside the catalog dictionary, after the entries each file has.
    std::string catalog = {};
    // One string per page with extra entries for its dictionary. The default is one page with
    // nothing added.
    std::vector<std::string> pages = {""};
    // The first of these is object 5, the second 6, and so on. Cases refer to them by these
    // numbers, so inserting one shifts the references to those after it.
    std::vector<TestObject> objects = {};
    // With nullopt, object 3 becomes null instead of being left out, so the later numbers stay the
    // same while the catalog's /Metadata leads to no stream.
    std::optional<std::string> xmp = xmp_packet("2", "B");
    // Saves and restores the graphics state: content that can be read but uses no colour and no
    // font.
    std::string contents = "q Q";
    // Trailer entries added after /Root, such as /Info 5 0 R.
    std::string trailer = {};
};

// Puts the parts together as PDF source. The order in which objects are appended decides their
// numbers, so it must match the references written into the catalog, the page tree and the cases.
cos::Document pdfa_file(const FileParts& parts) {
    // Pages come after the case's own objects: with two of those, the first page is object 7. The
    // numbers of a case's objects therefore don't depend on how many pages it has.
    const std::size_t first_page = 5 + parts.objects.size();
    std::string kids;
    for (std::size_t i = 0; i < parts.pages.size(); ++i) {
        // Must give the same numbers that the pages get when they are appended below.
        kids += fmt::format("{} 0 R ", first_page + i);
    }
    std::vector<TestObject> objects = {
        {fmt::format("<< /Type /Catalog /Pages 2 0 R /Metadata 3 0 R {} >>", parts.catalog)},
        {fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, parts.pages.size())},
        parts.xmp ? TestObject{"/Type /Metadata /Subtype /XML", *parts.xmp} : TestObject{"null"},
        {"", parts.contents},
    };
    objects.insert(objects.end(), parts.objects.begin(), parts.objects.end());
    // All pages share object 4 as their content, so a colour or font operator in it applies to
    // each page with that page's own resources.
    for (const std::string& page : parts.pages) {
        objects.push_back({"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R " +
                           page + " >>"});
    }
    return document_of(objects, "/Root 1 0 R " + parts.trailer);
}

// The page resources and content that draw with the fonts 5 and 6.
constexpr const char* kDrawsFonts = "/Resources << /Font << /F1 5 0 R /F2 6 0 R >> >>";
// Selects both fonts without showing text. Selecting a font is enough for the check to judge it.
constexpr const char* kSelectsFonts = "BT /F1 9 Tf /F2 9 Tf ET";

// What one finding must hold. The template and its argument are compared apart, not the filled
// message, which has its own test.
struct Expected {
    std::string_view clause;
    std::string_view template_text;
    // Written as {} it means no argument at all. That differs from "", the argument for an
    // annotation without a subtype.
    std::optional<std::string> argument;
    // Counted from 0, while an argument that names a page counts from 1. Empty for a finding that
    // belongs to no page.
    std::optional<std::uint64_t> page;
    bool fixable;
};

void expect_findings(const std::vector<PdfaFinding>& found, const std::vector<Expected>& expected,
                     std::string_view label) {
    // One test runs a whole table of cases, so the label is added to each failure to tell which
    // case it came from.
    SCOPED_TRACE(label);
    // Stops this function when the counts differ, so the indexes below stay within both lists.
    // Only this function returns, so the caller's loop goes on with the next case. The findings
    // are printed in full, as a count alone would not show which one is extra or missing.
    ASSERT_EQ(found.size(), expected.size()) << ::testing::PrintToString(found);
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].clause, expected[i].clause) << i;
        EXPECT_EQ(found[i].template_text, expected[i].template_text) << i;
        EXPECT_EQ(found[i].argument, expected[i].argument) << i;
        EXPECT_EQ(found[i].page, expected[i].page) << i;
        EXPECT_EQ(found[i].fixable, expected[i].fixable) << i;
    }
}

struct RuleCase {
    std::string_view label;
    FileParts parts;
    std::vector<Expected> expected;
    // Last, so that a case for PDF/A-2b can leave it out. A case for A3b usually needs an XMP
    // packet with part 3 too, or it gets the finding 6.6.4 as well.
    PdfaLevel level = PdfaLevel::A2b;
};

// Templates shared by several cases, with the placeholder left unfilled because Expected holds the
// argument apart.
constexpr std::string_view kNotPrinted = "A {} annotation isn't set to print, or is hidden";
constexpr std::string_view kNoAppearance = "A {} annotation has no appearance stream";
// Needs a font name. A font without one is reported with the template "A font isn't embedded" and
// no argument.
constexpr std::string_view kNotEmbedded = "The font {} isn't embedded";
constexpr std::string_view kEmbedded =
    "Embedded files must be PDF/A files themselves (use PDF/A-3 for others)";
constexpr std::string_view kInterpolated = "An image asks to be interpolated";
// The argument is the object's number and generation, as in "5 0", so two unreadable streams give
// two findings.
constexpr std::string_view kUnreadable = "The data of object {} can't be read";
// A PDF/A output intent whose profile is object 6.
constexpr std::string_view kIntentProfile6 =
    "/OutputIntents [<< /Type /OutputIntent /S /GTS_PDFA1 /DestOutputProfile 6 0 R >>]";

// Rules about the document as a whole. A reference to object 9 in the action cases leads nowhere
// or to a page, which doesn't matter, since the presence of /AA is what counts. The cases that use
// kIntentProfile6 need a filler as object 5 so that the profile becomes object 6.
std::vector<RuleCase> document_rule_cases() {
    // The string FEFF005200E9 is UTF-16 for "Ré" and equals the UTF-8 title, so that case has no
    // finding. With an RGB intent, content that uses CMYK, gray and RGB gives one finding, for
    // CMYK alone: RGB fits the profile and gray fits any. DefaultCMYK in the page's resources
    // removes that one too. The action on the fifth page is expected with the argument "5" and
    // page 4.
    return {
        {"clean file", {}, {}},
        {"D1 no XMP, even with an Info title",
         {.objects = {{"<< /Title (Report) >>"}}, .xmp = std::nullopt, .trailer = "/Info 5 0 R"},
         {{"6.6.2.1", "The document has no XMP metadata", {}, {}, true}}},
        {"D1 lower-case conformance passes for its own part", {.xmp = xmp_packet("2", "b")}, {}},
        {"D1 part 2 checked for PDF/A-3b",
         {.xmp = xmp_packet("2", "b")},
         {{"6.6.4", "The metadata doesn't identify the file as {}", "PDF/A-3b", {}, true}},
         PdfaLevel::A3b},
        {"D1 conformance U",
         {.xmp = xmp_packet("3", "U")},
         {{"6.6.4", "The metadata doesn't identify the file as {}", "PDF/A-3b", {}, true}},
         PdfaLevel::A3b},
        {"D1 titles differing in case",
         {.objects = {{"<< /Title (Report) >>"}},
          .xmp = xmp_packet("2", "B", "report"),
          .trailer = "/Info 5 0 R"},
         {{"6.6.3",
           "The title in the metadata and the document information differ",
           {},
           {},
           true}}},
        {"D1 equal titles, one a UTF-16 string",
         {.objects = {{"<< /Title <FEFF005200E9> >>"}},
          .xmp = xmp_packet("2", "B", "R\xC3\xA9"),
          .trailer = "/Info 5 0 R"},
         {}},
        {"D1 no dc:title", {.objects = {{"<< /Title (Report) >>"}}, .trailer = "/Info 5 0 R"}, {}},
        {"D3 gray without an intent",
         {.contents = "0 g"},
         {{"6.2.3", "Device colour is used, but there is no PDF/A output intent", {}, {}, true}}},
        {"D3 CMYK without an intent",
         {.contents = "0 0 0 1 k"},
         {{"6.2.3", "Device colour is used, but there is no PDF/A output intent", {}, {}, false},
          {"6.2.4.3",
           "DeviceCMYK is used: it needs a CMYK output intent (not added automatically)",
           {},
           {},
           false}}},
        {"D3 CMYK with an RGB intent",
         {.catalog = std::string(kIntentProfile6),
          .objects = {{"<< >>"}, {"/N 3", "x"}},
          .contents = "0 0 0 1 k 0 g 1 0 0 rg"},
         {{"6.2.4.3",
           "DeviceCMYK is used, but the PDF/A output intent isn't a CMYK profile",
           {},
           {},
           false}}},
        {"D3 CMYK with an RGB intent and DefaultCMYK",
         {.catalog = std::string(kIntentProfile6),
          .pages = {"/Resources 5 0 R"},
          .objects = {{"<< /ColorSpace << /DefaultCMYK /DeviceCMYK >> >>"}, {"/N 3", "x"}},
          .contents = "0 0 0 1 k"},
         {}},
        {"D3 RGB with a CMYK intent",
         {.catalog = std::string(kIntentProfile6),
          .objects = {{"<< >>"}, {"/N 4", "x"}},
          .contents = "1 0 0 rg"},
         {{"6.2.4.3",
           "DeviceRGB is used, but the PDF/A output intent isn't an RGB profile",
           {},
           {},
           false}}},
        {"D4 catalog actions",
         {.catalog = "/AA << /WC 9 0 R >>"},
         {{"6.5.2", "The document has additional actions (/AA)", {}, {}, true}}},
        {"D5 document JavaScript",
         {.catalog = "/Names 5 0 R", .objects = {{"<< /JavaScript << /Names [] >> >>"}}},
         {{"6.5.1", "The document has document-level JavaScript", {}, {}, true}}},
        {"D6 NeedAppearances",
         {.catalog = "/AcroForm << /Fields [] /NeedAppearances true >>"},
         {{"6.4.1", "The form asks viewers to make appearances (NeedAppearances)", {}, {}, true}}},
        {"D6 NeedAppearances false", {.catalog = "/AcroForm << /NeedAppearances false >>"}, {}},
        {"D7 page actions on the fifth page",
         {.pages = {"", "", "", "", "/AA << /O 9 0 R >>"}},
         {{"6.5.2", "Page {} has additional actions", "5", 4, true}}},
    };
}

// Rules about single objects. The annotation flags are bit sums: 4 is Print, 2 is Hidden and 32 is
// NoView. So 6 is printed but hidden and fails, 36 is printed but not viewed and fails, while 476
// (4+8+16+64+128+256) passes, as it holds 4 and neither 2 nor 32. A real number passes when it is
// whole, so 4.0 is read as 4 and 4.5 fails. A missing appearance is accepted for a rectangle with
// no width and no height, not for one that lacks only the height.
std::vector<RuleCase> object_rule_cases() {
    // Streams 5, 6 and 7 of the LZW case, by list, short name and reference, give one LZW finding,
    // since clause, message and page are equal. Among the undecodable streams, the image with /AHx
    // passes: its hex data decodes, and the JPEG data behind it is not looked into. Images 6 and 7
    // fail because their data is broken before the codec or is empty. Their /DeviceRGB counts as
    // used colour although no page draws them, hence the 6.2.3 finding. A Type0 font is reported
    // under its own name, "Bad", not its descendant's.
    return {
        {"O1 JavaScript action",
         {.objects = {{"<< /S /JavaScript /JS (app.alert(1)) >>"}}},
         {{"6.5.1", "A {} action isn't allowed", "JavaScript", {}, true}}},
        {"O1 structure element shape", {.objects = {{"<< /S /JavaScript /P 1 0 R /K 0 >>"}}}, {}},
        {"O1 structure element shape typed as an action",
         {.objects = {{"<< /Type /Action /S /Launch /P 1 0 R /K 0 >>"}}},
         {{"6.5.1", "A {} action isn't allowed", "Launch", {}, true}}},
        {"O1 another type", {.objects = {{"<< /Type /StructElem /S /Movie >>"}}}, {}},
        {"O1 allowed action", {.objects = {{"<< /Type /Action /S /GoTo /D [0 /Fit] >>"}}}, {}},
        {"O1 direct action inside an annotation",
         {.pages = {"/Annots [5 0 R]"},
          .objects = {{"<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /F 4 /A << /S "
                       "/JavaScript /JS (x) >> >>"}}},
         {}},
        {"O2 Movie annotation reports only that",
         {.pages = {"/Annots [5 0 R]"},
          .objects = {{"<< /Type /Annot /Subtype /Movie /Rect [0 0 9 9] /AA << >> >>"}}},
         {{"6.3.1", "{} annotations aren't allowed", "Movie", 0, true}}},
        {"O2 hidden Square",
         {.pages = {"/Annots [5 0 R]"},
          .objects = {{"<< /Type /Annot /Subtype /Square /Rect [0 0 9 9] /F 6 /AP << /N 6 0 R "
                       ">> >>"},
                      {"/BBox [0 0 9 9]", "q Q"}}},
         {{"6.3.2", kNotPrinted, "Square", 0, true}}},
        {"O2 flags 4.0 pass",
         {.objects = {{"<< /Type /Annot /Subtype /Square /Rect [0 0 9 9] /F 4.0 /AP << /N 6 0 R "
                       ">> >>"},
                      {"/BBox [0 0 9 9]", "q Q"}}},
         {}},
        {"O2 flags 4.5 fail",
         {.objects = {{"<< /Type /Annot /Subtype /Square /Rect [0 0 9 9] /F 4.5 /AP << /N 6 0 R "
                       ">> >>"},
                      {"/BBox [0 0 9 9]", "q Q"}}},
         {{"6.3.2", kNotPrinted, "Square", {}, true}}},
        {"O2 printed but NoView, other high bits ignored",
         {.objects = {{"<< /Type /Annot /Subtype /Square /Rect [0 0 9 9] /F 36 /AP << /N 6 0 R "
                       ">> >>"},
                      {"<< /Type /Annot /Subtype /Circle /Rect [0 0 9 9] /F 476 /AP << /N 6 0 R "
                       ">> >>"}}},
         {{"6.3.2", kNotPrinted, "Square", {}, true}}},
        {"O2 Popup without flags or appearance",
         {.objects = {{"<< /Type /Annot /Subtype /Popup /Rect [0 0 9 9] >>"}}},
         {}},
        {"O2 Link without appearance",
         {.objects = {{"<< /Subtype /Link /Rect [0 0 9 9] /P 1 0 R /F 4 >>"}}},
         {}},
        {"O2 Text without appearance, zero size",
         {.objects = {{"<< /Type /Annot /Subtype /Text /Rect [10 10 10 10] /F 4 >>"}}},
         {}},
        {"O2 Text without appearance, zero height only",
         {.pages = {"", "/Annots 6 0 R"},
          .objects = {{"<< /Type /Annot /Subtype /Text /Rect [10 10 20 10] /F 4 >>"}, {"[5 0 R]"}}},
         {{"6.3.3", kNoAppearance, "Text", 1, false}}},
        {"O2 annotation actions",
         {.objects = {{"<< /Type /Annot /Subtype /Link /Rect [0 0 9 9] /F 4 /AA << >> >>"}}},
         {{"6.5.2", "A {} annotation has additional actions", "Link", {}, true}}},
        {"O2 annotation without a subtype",
         {.objects = {{"<< /Type /Annot /Rect [0 0 9 9] /F 4 >>"}}},
         {{"6.3.3", kNoAppearance, "", {}, false}}},
        {"O2 first page listing the annotation",
         {.pages = {"", "/Annots [5 0 R]", "/Annots [5 0 R]"},
          .objects = {{"<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] >>"}}},
         {{"6.3.2", kNotPrinted, "Text", 1, true}, {"6.3.3", kNoAppearance, "Text", 1, false}}},
        {"O2 another generation is another object",
         {.pages = {"/Annots [5 1 R]"},
          .objects = {{"<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /F 4 >>"}}},
         {{"6.3.3", kNoAppearance, "Text", {}, false}}},
        {"O3 field actions",
         {.objects = {{"<< /FT /Tx /T (name) /AA << /K 9 0 R >> >>"}}},
         {{"6.5.2", "A form field has additional actions", {}, {}, true}}},
        {"O4 standard font",
         {.pages = {kDrawsFonts},
          .objects = {{"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}},
          .contents = kSelectsFonts},
         {{"6.2.11.4", kNotEmbedded, "Helvetica", {}, false}}},
        {"O4 embedded font, Type3 font",
         {.pages = {kDrawsFonts},
          .objects = {{"<< /Type /Font /Subtype /TrueType /BaseFont /A /FontDescriptor 7 0 R >>"},
                      {"<< /Type /Font /Subtype /Type3 /FontMatrix [1 0 0 1 0 0] >>"},
                      {"<< /Type /FontDescriptor /FontFile2 8 0 R >>"},
                      {"", "font"}},
          .contents = kSelectsFonts},
         {}},
        {"O4 Type0 judged by its first descendant",
         {.pages = {"/Resources << /Font << /F1 5 0 R /F2 7 0 R >> >>"},
          .objects = {{"<< /Type /Font /Subtype /Type0 /BaseFont /Good /DescendantFonts [6 0 R] "
                       ">>"},
                      {"<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Good /FontDescriptor << "
                       "/FontFile3 9 0 R >> >>"},
                      {"<< /Type /Font /Subtype /Type0 /BaseFont /Bad /DescendantFonts 8 0 R >>"},
                      {"[<< /Subtype /CIDFontType0 /FontDescriptor << /FontName /X >> >>]"}},
          .contents = kSelectsFonts},
         {{"6.2.11.4", kNotEmbedded, "Bad", {}, false}}},
        {"O4 fonts without names",
         {.pages = {kDrawsFonts},
          .objects = {{"<< /Type /Font /Subtype /Type1 >>"},
                      {"<< /Subtype /TrueType /BaseFont (string) >>"}},
          .contents = kSelectsFonts},
         {{"6.2.11.4", "A font isn't embedded", {}, {}, false}}},
        {"O5 LZW in a filter list, once",
         {.objects = {{"/Filter [/FlateDecode /LZWDecode /LZWDecode]", "x"},
                      {"/Filter /LZW", "x"},
                      {"/Filter 8 0 R", "x"},
                      {"/LZWDecode"}}},
         {{"6.1.7.2", "A stream uses LZW compression", {}, {}, false},
          {"6.1.7.1", kUnreadable, "5 0", {}, false}}},
        {"O5 external stream data",
         {.objects = {{"/F (data.bin)", ""},
                      {"/FFilter /FlateDecode", ""},
                      {"<< /F (not a stream) >>"}}},
         {{"6.1.7.1", "A stream refers to an external file", {}, {}, false}}},
        {"O5 streams that can't be decoded, and one whose image codec is left to readers",
         {.objects = {{"/Filter /FlateDecode", "not deflate data"},
                      {"/Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB "
                       "/BitsPerComponent 8 /Filter [/FlateDecode /DCTDecode]",
                       "not deflate data"},
                      {"/Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB "
                       "/BitsPerComponent 8 /Filter /DCTDecode",
                       ""},
                      {"/Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB "
                       "/BitsPerComponent 8 /Filter [/AHx /DCTDecode]",
                       "FFD8FFD9>"}}},
         {{"6.2.3", "Device colour is used, but there is no PDF/A output intent", {}, {}, true},
          {"6.1.7.1", kUnreadable, "5 0", {}, false},
          {"6.1.7.1", kUnreadable, "6 0", {}, false},
          {"6.1.7.1", kUnreadable, "7 0", {}, false}}},
        {"O5 PostScript XObject",
         {.objects = {{"/Type /XObject /Subtype /PS", "0 0 moveto"}}},
         {{"6.2.9", "PostScript XObjects aren't allowed", {}, {}, false}}},
        {"O5 interpolated image with OPI",
         {.objects = {{"/Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /Interpolate true "
                       "/OPI << >>",
                       "x"},
                      {"<< /Subtype /Image /Interpolate true >>"}}},
         {{"6.2.8", kInterpolated, {}, {}, true},
          {"6.2.8", "An image has alternates or OPI information", {}, {}, true}}},
        {"O6 embedded file for PDF/A-2b",
         {.objects = {{"<< /Type /Filespec /F (a.txt) /EF << /F 6 0 R >> /AFRelationship /Data "
                       ">>"},
                      {"/Type /EmbeddedFile", "a"}}},
         {{"6.8", kEmbedded, {}, {}, false}}},
        {"O6 embedded file for PDF/A-3b",
         {.objects = {{"<< /Type /Filespec /F (a.txt) /EF << /F 7 0 R >> >>"},
                      {"<< /Type /Filespec /F (b.txt) /EF << /F 7 0 R >> /AFRelationship /Data "
                       ">>"},
                      {"/Type /EmbeddedFile", "a"}},
          .xmp = xmp_packet("3", "B")},
         {{"6.8", "An embedded file has no AFRelationship", {}, {}, true}},
         PdfaLevel::A3b},
    };
}

TEST(CheckPdfa, DocumentRules) {
    for (const RuleCase& rule : document_rule_cases()) {
        // Each case gets a newly built document, so the cases don't depend on each other or on
        // their order.
        expect_findings(check_pdfa(pdfa_file(rule.parts), rule.level), rule.expected, rule.label);
    }
}

TEST(CheckPdfa, ObjectRules) {
    for (const RuleCase& rule : object_rule_cases()) {
        expect_findings(check_pdfa(pdfa_file(rule.parts), rule.level), rule.expected, rule.label);
    }
}

TEST(CheckPdfa, EncryptionEntry) {
    // The loader would decrypt a file that has one, so it is set afterwards.
    cos::Document document = pdfa_file({});
    // Object 99 does not exist. The entry is reported for being there, without its value being
    // read.
    cos::dict_set(document.trailer, "Encrypt", cos::Object(cos::Reference{99, 0}));
    expect_findings(check_pdfa(document, PdfaLevel::A2b),
                    {{"6.1.3", "The document is encrypted", {}, {}, true}}, "encrypted");
}

TEST(CheckPdfa, MessagesAreFilledTemplates) {
    // An empty /AA dictionary is enough for the page finding. The annotation has no /Subtype, no
    // /F and no /AP, so it gives two findings, and no page lists it.
    const std::vector<PdfaFinding> found = check_pdfa(
        pdfa_file({.pages = {"/AA << >>"}, .objects = {{"<< /Type /Annot /Rect [0 0 9 9] >>"}}}),
        PdfaLevel::A2b);
    // Must stop the test when the count differs, since the lines below index the list.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].message, "Page 1 has additional actions");
    // Two spaces, because the missing subtype fills the placeholder with empty text.
    EXPECT_EQ(found[1].message, "A  annotation isn't set to print, or is hidden");
    EXPECT_EQ(found[2].message, "A  annotation has no appearance stream");
}

// Checks that findings follow the order of the rules and then of the object numbers, and that
// equal ones are merged only within the same page.
TEST(CheckPdfa, RulesInOrderAndDuplicatesDropped) {
    // Objects 5 to 7 are annotations, 8 to 11 fonts, and the pages are 12 and 13. Annotations 5
    // and 6 are both on the first page: one is hidden, the other not set to print, yet both lead
    // to the same message. Annotation 7 breaks the same rules on the second page. The fonts
    // alternate between no name and Courier.
    const cos::Document document = pdfa_file({
        .catalog = "/AA << >>",
        .pages = {"/AA << >> /Annots [5 0 R 6 0 R] /Resources << /Font << /F1 8 0 R /F2 9 0 R "
                  "/F3 10 0 R /F4 11 0 R >> >>",
                  "/AA << >> /Annots [7 0 R]"},
        .objects = {{"<< /Type /Annot /Subtype /Square /Rect [0 0 9 9] /F 2 >>"},
                    {"<< /Type /Annot /Subtype /Square /Rect [0 0 9 9] /F 0 >>"},
                    {"<< /Type /Annot /Subtype /Square /Rect [0 0 9 9] /F 2 >>"},
                    {"<< /Type /Font /Subtype /Type1 >>"},
                    {"<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"},
                    {"<< /Type /Font /Subtype /Type1 >>"},
                    {"<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"}},
        .xmp = std::nullopt,
        .contents = "BT /F1 9 Tf /F2 9 Tf /F3 9 Tf /F4 9 Tf ET",
    });
    // The three annotations give six findings, of which four stay: those of 6 repeat those of 5,
    // while those of 7 differ by page. The four fonts give two, because 10 repeats 8 and 11
    // repeats 9. A merged finding keeps the place of its first occurrence.
    expect_findings(check_pdfa(document, PdfaLevel::A2b),
                    {{"6.6.2.1", "The document has no XMP metadata", {}, {}, true},
                     {"6.5.2", "The document has additional actions (/AA)", {}, {}, true},
                     {"6.5.2", "Page {} has additional actions", "1", 0, true},
                     {"6.5.2", "Page {} has additional actions", "2", 1, true},
                     {"6.3.2", kNotPrinted, "Square", 0, true},
                     {"6.3.3", kNoAppearance, "Square", 0, false},
                     {"6.3.2", kNotPrinted, "Square", 1, true},
                     {"6.3.3", kNoAppearance, "Square", 1, false},
                     {"6.2.11.4", "A font isn't embedded", {}, {}, false},
                     {"6.2.11.4", kNotEmbedded, "Courier", {}, false}},
                    "ordered");
}

TEST(CheckPdfa, OnlyFontsThatSomethingDrawsWithAreJudged) {
    // Font 5 is only offered to form fields, 6 is selected inside a form the
    // page draws, 7 in an annotation's appearance, 8 nowhere; the image the
    // page draws holds no content to look into.
    const std::string helvetica = "<< /Type /Font /Subtype /Type1 /BaseFont /{} >>";
    // Builds the same file around different page content. The fonts are objects 5 to 8, the form
    // is 9, the annotation 10, its appearance 11, the image 12 and the page 13. The appearance is
    // a dictionary of states, so its stream is one level deeper, under /On. fmt::runtime is needed
    // because the pattern is a variable, not a constant known when compiling.
    const auto fonts = [&](std::string_view contents) {
        return FileParts{
            .catalog = "/AcroForm << /Fields [] /DR << /Font << /Helv 5 0 R >> >> >>",
            .pages = {"/Resources << /XObject << /Fm 9 0 R /Im 12 0 R >> >> /Annots [10 0 R]"},
            .objects = {{fmt::format(fmt::runtime(helvetica), "OnlyForFields")},
                        {fmt::format(fmt::runtime(helvetica), "InAForm")},
                        {fmt::format(fmt::runtime(helvetica), "InAnAppearance")},
                        {fmt::format(fmt::runtime(helvetica), "Unused")},
                        {"/Type /XObject /Subtype /Form /BBox [0 0 9 9] "
                         "/Resources << /Font << /F 6 0 R >> >>",
                         "BT /F 9 Tf (x) Tj ET"},
                        {"<< /Type /Annot /Subtype /Square /Rect [0 0 9 9] /F 4 "
                         "/AP << /N << /On 11 0 R >> >> >>"},
                        {"/Type /XObject /Subtype /Form /BBox [0 0 9 9] "
                         "/Resources << /Font << /A 7 0 R >> >>",
                         "BT /A 9 Tf (x) Tj ET"},
                        {"/Type /XObject /Subtype /Image /Width 1 /Height 1 /ImageMask true "
                         "/Filter /DCTDecode",
                         "not a JPEG"}},
            .contents = std::string(contents)};
    };
    // The image data is no JPEG, but this must not count as unreadable content, or the fonts 5 and
    // 8 would be reported as in the next call. The findings follow the object numbers, 6 and then
    // 7, not the order of drawing. In the next call the stray parentheses after /Fm Do make the
    // content unreadable, so all four fonts are judged.
    expect_findings(check_pdfa(pdfa_file(fonts("/Im Do /Fm Do")), PdfaLevel::A2b),
                    {{"6.2.11.4", kNotEmbedded, "InAForm", {}, false},
                     {"6.2.11.4", kNotEmbedded, "InAnAppearance", {}, false}},
                    "drawn");
    // Content that cannot be read whole may select any font.
    expect_findings(check_pdfa(pdfa_file(fonts("/Fm Do ) (")), PdfaLevel::A2b),
                    {{"6.2.11.4", kNotEmbedded, "OnlyForFields", {}, false},
                     {"6.2.11.4", kNotEmbedded, "InAForm", {}, false},
                     {"6.2.11.4", kNotEmbedded, "InAnAppearance", {}, false},
                     {"6.2.11.4", kNotEmbedded, "Unused", {}, false}},
                    "unreadable");
}

TEST(CheckPdfa, DamagedDocumentsReportWhatTheyCan) {
    // Values of the wrong kind, dangling references and odd shapes everywhere.
    const cos::Document document = pdfa_file({
        .catalog = "/AA 1 /Names 40 0 R /AcroForm (x) /OutputIntents 41 0 R",
        .pages = {"/Annots 42 0 R /Resources << /Font << /A 6 0 R /B 7 0 R /C 8 0 R >> >>",
                  "/Annots [null 1 (x) 5 0 R]"},
        .objects = {{"<< /Type /Annot /Subtype /Ink /Rect 43 0 R /F 9223372036854775807 /AP /N "
                     ">>"},
                    {"<< /Type /Font /Subtype /Type0 /DescendantFonts [] >>"},
                    {"<< /Type /Font /Subtype /Type0 /DescendantFonts [44 0 R] >>"},
                    {"<< /Type /Font /FontDescriptor [] >>"},
                    {"/Filter 45 0 R /Subtype /Image /Interpolate (true)", "x"},
                    {"<< /Type /Filespec /EF 46 0 R >>"},
                    {"<< /S 7 /Type /Action >>"},
                    {"[1 2 3]"}},
        .xmp = "<not xml",
        .contents = "BT /A 9 Tf /B 9 Tf /C 9 Tf ET",
        .trailer = "/Info 47 0 R",
    });
    // Objects 40 to 47 don't exist, and references to them count as absent values. The packet can
    // be decoded, so broken XML is reported as unidentified, not as missing. The largest 64-bit
    // integer has all the lower bits set, Hidden included, so the annotation fails the print rule.
    // It is found on the second page, index 1, among entries that are no references. The three
    // nameless fonts merge into one finding. A dangling /EF still counts as an embedded file,
    // while (true) as a string does not count as a true /Interpolate.
    expect_findings(
        check_pdfa(document, PdfaLevel::A3b),
        {{"6.6.4", "The metadata doesn't identify the file as {}", "PDF/A-3b", {}, true},
         {"6.5.2", "The document has additional actions (/AA)", {}, {}, true},
         {"6.3.2", kNotPrinted, "Ink", 1, true},
         {"6.3.3", kNoAppearance, "Ink", 1, false},
         {"6.2.11.4", "A font isn't embedded", {}, {}, false},
         {"6.8", "An embedded file has no AFRelationship", {}, {}, true}},
        "damaged");

    // No catalog at all: only the missing XMP is reported.
    cos::Document without_catalog = pdfa_file({});
    // The XMP stream is still in the file as object 3, but it is only found through the catalog,
    // so it counts as missing. The pages can't be reached either, and the check must still come to
    // its end.
    cos::dict_set(without_catalog.trailer, "Root", cos::Object(cos::Reference{99, 0}));
    expect_findings(check_pdfa(without_catalog, PdfaLevel::A2b),
                    {{"6.6.2.1", "The document has no XMP metadata", {}, {}, true}}, "no catalog");
}

}  // namespace
}  // namespace ts::preflight
