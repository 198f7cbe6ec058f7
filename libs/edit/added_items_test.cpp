/*
 * Tests how marked content streams are listed as added items and decorations, and how the fonts of
 * such items are found and removed. The listing cases build a small PDF in memory, open it and
 * compare list_added_items with expected values, often with page_added_item_count beside it. The
 * builders from page_drawing to updated control the stored objects and the cross-reference
 * entries, so that a case can also tell whether the listing had to load object 4. The last test
 * saves an edited document and compares its listing with what the qpdf command reports, so that
 * command must be available to run.
 */
#include "edit/added_items.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cos/parser.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "cos/testing/save_oracle.hpp"
#include "edit/header_footer.hpp"
#include "edit/page_content_list.hpp"
#include "edit/page_layers.hpp"
#include "edit/testing/edit_fixtures.hpp"
#include "edit/testing/sample_pages.hpp"
#include "edit/watermarks.hpp"

namespace ts::edit {
namespace {

using testing::open_pdf;
using testing::pdf_of;
using testing::stream_body;

// One page (object 3, /UserUnit as given) whose /Contents is [4 0 R], an
// added item stream with the description. The page's count agrees with the
// listing: both take or leave the same descriptions.
AddedItems list_one(std::string_view description, std::string_view page_entries = "") {
    // Objects are numbered by their place in this list, so the item stream is 4. Objects 5 to 7
    // are there for descriptions that refer to them: 5 is a whole description, 6 a string for
    // /Text and 7 an array for /Color.
    cos::Document document = open_pdf(pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        fmt::format("<< /Type /Page /Parent 2 0 R {} /Contents [4 0 R] >>", page_entries),
        stream_body(fmt::format("/TSMark /Added /TSAdded {}", description), "q Q"),
        "<< /Kind /Text /Rect [0 0 5 5] /Text (by reference) >>",
        "(referenced text)",
        "[1 2 3]",
    }));
    AddedItems listed = list_added_items(document);
    EXPECT_EQ(page_added_item_count(document, 0), listed.items.size()) << description;
    return listed;
}

TEST(AddedItems, ReadsTextDescriptionsWithTheirDefaults) {
    struct Case {
        std::string description;
        std::string page_entries;
        std::optional<AddedText> expected;
    };
    // Starts from a default AddedText, so a case spells out only what its description changes, and
    // every field it leaves alone is checked against the default.
    const auto text = [](std::array<double, 4> rect, auto change) {
        AddedText t;
        t.rect = rect;
        change(t);
        return std::optional<AddedText>(t);
    };
    const auto same = [](AddedText&) {};
    // A bad optional entry costs only that entry, while a bad /Kind or /Rect costs the whole item.
    // /UserUnit rescales the item by the page's unit over the description's: with 3 on the page
    // and 2 in the description the factor is 1.5, so [2 2 4 4] becomes [3 3 6 6] and size 10
    // becomes 15. The description with 0.5 keeps its rectangle as written.
    const Case cases[] = {
        {"<< /Kind /Text /Rect [1 2 3 4] >>", "", text({1, 2, 3, 4}, same)},
        {"<< /Kind /Text /Rect [1 2 3 4] /Text (Hi) /Font /Courier-BoldOblique /Size 9 "
         "/Color [1 0 0.5] /Align 2.0 >>",
         "",
         text({1, 2, 3, 4},
              [](AddedText& t) {
                  t.text = "Hi";
                  t.family = StandardFamily::Courier;
                  t.bold = t.italic = true;
                  t.size = 9;
                  t.color = {1, 0, 0.5};
                  // The file has the real number 2.0 here, which is accepted as the whole number
                  // 2.
                  t.align = 2;
              })},
        {"<< /Kind /Text /Rect [1 2 3 4] /Text 6 0 R /Color 7 0 R /Align 7 /Size /Big >>", "",
         text({1, 2, 3, 4},
              [](AddedText& t) {
                  // /Align 7 and /Size /Big are not usable values, so alignment and size stay at
                  // their defaults while the two references are followed.
                  t.text = "referenced text";
                  t.color = {1, 2, 3};  // through the reference
              })},
        {"<< /Kind /Text /Rect [1 2 3 4] /Text <FEFF03B1> /Font (Times) /Color [1 0] >>", "",
         text({1, 2, 3, 4}, [](AddedText& t) { t.text = "\xCE\xB1"; })},
        {"<< /Kind /Text /Rect [2 2 4 4] /Size 10 /UserUnit 2 >>", "/UserUnit 3",
         text({3, 3, 6, 6}, [](AddedText& t) { t.size = 15; })},
        {"<< /Kind /Text /Rect [2 2 4 4] /UserUnit 0.5 >>", "", text({2, 2, 4, 4}, same)},
        {"5 0 R", "", text({0, 0, 5, 5}, [](AddedText& t) { t.text = "by reference"; })},
        {"<< /Kind /Text /Rect [1 2 3 4 5] >>", "", std::nullopt},
        {"<< /Kind (Text) /Rect [1 2 3 4] >>", "", std::nullopt},
        {"<< /Kind /Note /Rect [1 2 3 4] >>", "", std::nullopt},
        {"<< /Kind /Text >>", "", std::nullopt},
        {"(not a dictionary)", "", std::nullopt},
    };
    for (const Case& c : cases) {
        const AddedItems listed = list_one(c.description, c.page_entries);
        // Cases without an expected value must give no item at all: a rectangle of five numbers or
        // none, a /Kind that is a string or an unknown name, and a description that is not a
        // dictionary.
        if (!c.expected) {
            EXPECT_TRUE(listed.items.empty()) << c.description;
            continue;
        }
        // An assertion rather than an expectation, because the lines below index the first item.
        ASSERT_EQ(listed.items.size(), 1u) << c.description;
        EXPECT_EQ(listed.items[0].stream, (cos::Reference{4, 0}));
        EXPECT_EQ(listed.items[0].page, 0u);
        ASSERT_TRUE(std::holds_alternative<AddedText>(listed.items[0].content)) << c.description;
        EXPECT_EQ(std::get<AddedText>(listed.items[0].content), *c.expected) << c.description;
    }
}

TEST(AddedItems, ReadsImageDescriptions) {
    struct Case {
        std::string description;
        std::optional<AddedImage> expected;
    };
    // The default expectation is a 10 by 10 rectangle showing object 9. The test file has no
    // object 9, so the reference must be listed as written, without its target being there.
    const auto image = [](auto change) {
        AddedImage i;
        i.rect = {0, 0, 10, 10};
        i.image = {9, 0};
        change(i);
        return std::optional<AddedImage>(i);
    };
    // /Rotate is reduced to whole quarter turns from 0 to 3, dropping any remainder: -90 gives 3,
    // 450 gives 1, 45 gives 0 and 135.0 gives 1. The number given for /FlipV is not a boolean and
    // the /Crop of two numbers is too short, so both keep their defaults. An /Image that is a
    // direct dictionary instead of a reference rejects the item.
    const Case cases[] = {
        {"<< /Kind /Image /Image 9 0 R /Rect [0 0 10 10] >>", image([](AddedImage&) {})},
        {"<< /Kind /Image /Image 9 0 R /Rect [0 0 10 10] /Rotate -90 /FlipH true /FlipV 1 "
         "/Crop [0.1 0 0.2 0.3] >>",
         image([](AddedImage& i) {
             i.quarter_turns = 3;
             i.flip_h = true;
             i.crop = {0.1, 0, 0.2, 0.3};
         })},
        {"<< /Kind /Image /Image 9 0 R /Rect [0 0 10 10] /Rotate 450 /Crop [1 2] >>",
         image([](AddedImage& i) { i.quarter_turns = 1; })},
        {"<< /Kind /Image /Image 9 0 R /Rect [0 0 10 10] /Rotate 45 >>", image([](AddedImage&) {})},
        {"<< /Kind /Image /Image 9 0 R /Rect [0 0 10 10] /Rotate 135.0 >>",
         image([](AddedImage& i) { i.quarter_turns = 1; })},
        {"<< /Kind /Image /Image 9 0 R /Rect [0 0 5 5] /Crop [0.5 0 0 0] /UserUnit 2 >>",
         image([](AddedImage& i) {
             // Only the rectangle follows the unit: 4 on the page over 2 in the description
             // doubles [0 0 5 5] to the default [0 0 10 10], while the crop stays as written.
             i.crop = {0.5, 0, 0, 0};
         })},
        {"<< /Kind /Image /Image << >> /Rect [0 0 10 10] >>", std::nullopt},
    };
    for (const Case& c : cases) {
        // Only the case that has a /UserUnit of its own gets one on the page, so the others are
        // compared without scaling.
        const std::string entries =
            c.description.find("UserUnit") != std::string::npos ? "/UserUnit 4" : "";
        const AddedItems listed = list_one(c.description, entries);
        if (!c.expected) {
            EXPECT_TRUE(listed.items.empty()) << c.description;
            continue;
        }
        ASSERT_EQ(listed.items.size(), 1u) << c.description;
        EXPECT_EQ(std::get<AddedImage>(listed.items[0].content), *c.expected) << c.description;
    }
}

TEST(AddedItems, ListsDecorationsOnceAndOnlyIndirectItems) {
    // The first page has /Contents as a direct array, the second as a reference to an array object
    // (8), so both forms are covered. Object 8 also holds a dictionary written directly between
    // two references.
    cos::Document document = open_pdf(pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /Contents [5 0 R 6 0 R 7 0 R] >>",
        "<< /Type /Page /Parent 2 0 R /Contents 8 0 R >>",
        stream_body("/TSMark /Watermark", "q Q"),
        stream_body("/TSMark /Added /TSAdded << /Kind /Text /Rect [0 0 1 1] >>", "q Q"),
        stream_body("/TSMark /Watermark", "q Q"),
        "[9 0 R << /TSMark /Background >> 10 0 R]",
        stream_body("/TSMark /HeaderFooter", "q Q"),
        stream_body("/TSMark /Added /TSAdded << /Kind /Text /Rect [0 0 2 2] >>", "q Q"),
    }));
    const AddedItems listed = list_added_items(document);
    // The watermark marks two streams but is listed once, and the kinds come in the order they are
    // first met. The background counts although its mark sits on a direct dictionary, which is not
    // enough for an added item.
    EXPECT_EQ(listed.decorations,
              (std::vector<DecorationKind>{DecorationKind::Watermark, DecorationKind::HeaderFooter,
                                           DecorationKind::Background}));
    ASSERT_EQ(listed.items.size(), 2u);
    EXPECT_EQ(listed.items[0].stream, (cos::Reference{6, 0}));
    EXPECT_EQ(listed.items[1].page, 1u);
    EXPECT_EQ(listed.items[1].stream, (cos::Reference{10, 0}));
    // added_items must give the same items in the same order as the full listing.
    EXPECT_EQ(added_items(document), listed.items);
    // The same description on a stream written directly into /Contents is
    // not listed.
    cos::Document direct = open_pdf(pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /Contents [<< /TSMark /Added /TSAdded << /Kind /Text "
        "/Rect [0 0 1 1] >> >>] >>",
    }));
    EXPECT_TRUE(list_added_items(direct).items.empty());
    EXPECT_TRUE(list_added_items(testing::pages_document(2)) == AddedItems{});
}

// Files whose page (object 3) draws /Contents `contents`, with objects from
// 4 on as given; the pieces of the cases below.
const std::string kMarked =
    stream_body("/TSMark /Added /TSAdded << /Kind /Text /Rect [0 0 1 1] >>", "q Q");
// The body is not valid Flate data, so a case that uses this stream cannot depend on decoding it.
const std::string kPlain = stream_body("/Filter /FlateDecode", "x");

// Writes objects 1 to 3 and leaves the file open, without a table, so that callers can append
// objects from 4 on in any form before they finish it.
cos::testing::PdfBuilder page_drawing(std::string_view contents) {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, fmt::format("<< /Type /Page /Parent 2 0 R /Contents {} >>", contents));
    return pdf;
}

// Ends the file with one table of the given entries. The entries must not be empty and must have
// the highest object number last, because /Size is that number plus one: a last object 4 gives
// /Size 5.
std::string finished(cos::testing::PdfBuilder& pdf, cos::testing::Entries entries) {
    const auto size = entries.back().first + 1;
    pdf.startxref(pdf.table(entries, fmt::format("/Size {} /Root 1 0 R", size)));
    return pdf.str();
}

std::string contents_file(std::string_view contents, const std::vector<std::string>& objects) {
    cos::testing::PdfBuilder pdf = page_drawing(contents);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The first string becomes object 4, the second object 5 and so on, which is what the
        // references inside the strings count on.
        pdf.object(static_cast<std::uint32_t>(4 + i), objects[i]);
    }
    return finished(pdf, pdf.all_objects());
}

// Object 4's entry points `shift` bytes past its header, so its load scans.
std::string listed_off_its_header(std::uint64_t shift) {
    cos::testing::PdfBuilder pdf = page_drawing("4 0 R");
    pdf.object(4, kMarked);
    cos::testing::Entries entries = pdf.all_objects();
    // Object 4 was added last and has the highest number, so the last entry is its own. Only the
    // table is changed; the object's bytes stay where they are.
    entries.back().second.offset += shift;
    return finished(pdf, entries);
}

// Two headers of object 4: `first`, then the listed `later`.
std::string written_twice(const std::string& first, const std::string& later) {
    cos::testing::PdfBuilder pdf = page_drawing("4 0 R");
    pdf.object(4, first);
    pdf.object(4, later);
    return finished(pdf, pdf.all_objects());
}

// Object 4 as `before`, then an update that stores it again as `after`.
std::string updated(const std::string& before, const std::string& after) {
    cos::testing::PdfBuilder pdf = page_drawing("4 0 R");
    pdf.object(4, before);
    // The first table has to be written before object 4 is stored again, so that it keeps pointing
    // at the old copy.
    const std::uint64_t first = pdf.table(pdf.all_objects(), "/Size 5 /Root 1 0 R");
    pdf.startxref(first);
    pdf.object(4, after);
    // The newer table lists object 4 alone and reaches the rest through /Prev. The entry is taken
    // after the second copy is written, so it points at that copy.
    pdf.startxref(pdf.table(pdf.in_use({4}), fmt::format("/Size 5 /Root 1 0 R /Prev {}", first)));
    return pdf.str();
}

// The listing passes over content objects whose stored bytes show no mark
// without building them, and lists exactly what loading them would list
// wherever those bytes could mislead it.
TEST(AddedItems, StoredBytesWithoutAMarkAreNotBuilt) {
    struct Case {
        const char* name;
        std::string file;
        std::size_t items;
        std::size_t decorations;
        bool built;  // whether object 4 had to be loaded
    };
    // The bytes can mislead in several ways, and each must lead to a load. In the escaped cases
    // #4D stands for M and #65 for e, so the names read /TSMark and /Added once decoded. A wrong
    // /Length forces a load even where there is no mark. A mark that is itself a reference is
    // loaded but not counted. Where an object is stored twice, the copy that the table lists
    // decides.
    const Case cases[] = {
        {"plain stream", contents_file("4 0 R", {kPlain}), 0, 0, false},
        {"plain dictionary", contents_file("4 0 R", {"<< /Type /Example >>"}), 0, 0, false},
        {"number", contents_file("4 0 R", {"7"}), 0, 0, false},
        {"marked stream", contents_file("4 0 R", {kMarked}), 1, 0, true},
        {"decoration", contents_file("4 0 R", {stream_body("/TSMark /Watermark", "q Q")}), 0, 1,
         true},
        {"escaped key",
         contents_file(
             "4 0 R",
             {stream_body("/TS#4Dark /Added /TSAdded << /Kind /Text /Rect [0 0 1 1] >>", "q Q")}),
         1, 0, true},
        {"escaped value",
         contents_file(
             "4 0 R",
             {stream_body("/TSMark /Add#65d /TSAdded << /Kind /Text /Rect [0 0 1 1] >>", "q Q")}),
         1, 0, true},
        {"mark held indirectly",
         contents_file(
             "4 0 R",
             {stream_body("/TSMark 5 0 R /TSAdded << /Kind /Text /Rect [0 0 1 1] >>", "q Q"),
              "/Added"}),
         0, 0, true},
        {"array object listing a marked stream",
         contents_file("5 0 R", {kMarked, "[4 0 R 6 0 R]", kPlain}), 1, 0, true},
        {"plain stream in an array object", contents_file("5 0 R", {kPlain, "[4 0 R]"}), 0, 0,
         false},
        {"marked stream with a wrong length",
         contents_file("4 0 R",
                       {"<< /TSMark /Added /TSAdded << /Kind /Text /Rect [0 0 1 1] >> /Length 99 "
                        ">>\nstream\nq Q\nendstream"}),
         1, 0, true},
        {"plain stream with a wrong length",
         contents_file("4 0 R", {"<< /Length 99 >>\nstream\nq Q\nendstream"}), 0, 0, true},
        {"marked stream listed off its header", listed_off_its_header(2), 1, 0, true},
        // Read as qpdf reads it: the data runs to "endobj".
        {"listed header of two lacks its endstream",
         written_twice(kMarked, "<< /Length 999 >>\nstream\nab"), 0, 0, true},
        {"listed header of two is plain", written_twice(kMarked, kPlain), 0, 0, false},
        {"update adds the mark", updated(kPlain, kMarked), 1, 0, true},
        {"update takes the mark away", updated(kMarked, kPlain), 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cos::Document document = open_pdf(c.file);
        const AddedItems listed = list_added_items(document);
        EXPECT_EQ(listed.items.size(), c.items);
        EXPECT_EQ(listed.decorations.size(), c.decorations);
        EXPECT_EQ(page_added_item_count(document, 0), c.items);
        // Checked after both the listing and the count, so neither of them may have loaded object
        // 4 in a case that expects it unbuilt.
        EXPECT_EQ(document.object_cache->find(4) != nullptr, c.built);
    }
}

// What the stored bytes showed is never taken for an object changed since.
TEST(AddedItems, AChangedContentObjectIsListedAsChanged) {
    cos::Document document = open_pdf(contents_file("4 0 R", {kPlain}));
    // This first listing has to come before the change: it lets the document look at the stored
    // bytes and find no mark, which the second listing must not rely on.
    EXPECT_TRUE(list_added_items(document).items.empty());
    const std::string marked = "<< /TSMark /Added /TSAdded << /Kind /Text /Rect [0 0 1 1] >> >>";
    // The lexer reads straight from the characters of the string, so that string has to stay alive
    // and unchanged until the object is parsed.
    cos::Lexer lexer{
        cos::FileSpan(reinterpret_cast<const std::uint8_t*>(marked.data()), marked.size())};
    auto object = cos::parse_object(lexer, 0);
    ASSERT_TRUE(object.has_value());
    // The replacement is a plain dictionary with no stream data. It is listed all the same,
    // because it is an indirect object with the mark and a usable description.
    cos::set_object(document, 4, 0, std::move(*object));
    EXPECT_EQ(list_added_items(document).items.size(), 1u);
    EXPECT_EQ(page_added_item_count(document, 0), 1u);
}

TEST(StandardFonts, NamesAndStylesGoBothWays) {
    EXPECT_EQ(standard_font_name(StandardFamily::Times, true, false), "Times-Bold");
    EXPECT_EQ(standard_font_name(StandardFamily::Courier, false, true), "Courier-Oblique");
    EXPECT_EQ(standard_font_name(StandardFamily::Helvetica, false, false), "Helvetica");
    for (auto family :
         {StandardFamily::Helvetica, StandardFamily::Times, StandardFamily::Courier}) {
        // The two low bits of the counter are bold and italic, so 0 to 3 run through regular,
        // bold, italic and both for each family.
        for (int style = 0; style < 4; ++style) {
            const bool bold = style & 1;
            const bool italic = style & 2;
            EXPECT_EQ(parse_font_style(standard_font_name(family, bold, italic)),
                      (FontStyle{family, bold, italic}));
        }
    }
    EXPECT_EQ(parse_font_style("Courier-BoldOblique"),
              (FontStyle{StandardFamily::Courier, true, true}));
    // A name that matches no known family gives the default style. Matching depends on case and
    // needs the whole family name, so "times" and "Tim" fail below, while extra letters after the
    // family, as in TimesNewRomanPS, are accepted.
    EXPECT_EQ(parse_font_style("Arial"), (FontStyle{}));
    EXPECT_EQ(parse_font_style("TimesNewRomanPS-Italic"),
              (FontStyle{StandardFamily::Times, false, true}));
    EXPECT_EQ(parse_font_style("times"), (FontStyle{}));
    EXPECT_EQ(parse_font_style("Tim"), (FontStyle{}));
}

TEST(AddedItemFonts, NamesAndRemoval) {
    cos::Document document = open_pdf(pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [] /Count 0 >>",
        // A NUL does not separate names.
        stream_body("", std::string("/TSAr1 9 Tf /TSAr1\t/TSAr\nx/TSAr2 /TSA /TSAr3\r/TSAr4") +
                            '\0' + "x\f/TSAr5"),
        "<< /F1 5 0 R /TSAr1 5 0 R /TSAr3 5 0 R >>",
        "<< /Type /Font >>",
    }));
    // Names come in the order of the data with repeats kept, and need no Tf after them. A name
    // counts only at the start of a piece between separators, so the one in x/TSAr2 is left out,
    // and /TSA is left out because it lacks the r.
    EXPECT_EQ(added_item_font_names(document, 3),
              (std::vector<std::string>{"TSAr1", "TSAr1", "TSAr", "TSAr3",
                                        std::string("TSAr4") + '\0' + "x", "TSAr5"}));
    // Object 4 is a dictionary without stream data, so there is nothing to search.
    EXPECT_TRUE(added_item_font_names(document, 4).empty());
    cos::Dictionary resources;
    // /Font is held by reference, as it is when several pages share one font dictionary.
    cos::dict_set(resources, "Font", cos::Object(cos::Reference{4, 0}));
    // TSAr9 is not in the dictionary; asking to remove it must do no harm.
    const std::vector<std::string> names{"TSAr1", "TSAr3", "TSAr9"};
    remove_fonts_from_resources(document, resources, names);
    const cos::Dictionary* fonts = cos::dict_get(resources, "Font")->as_dict();
    ASSERT_TRUE(fonts);
    ASSERT_EQ(fonts->size(), 1u);
    EXPECT_EQ(fonts->entries[0].key, "F1");
    // The shared dictionary still has its three fonts: the removal put a reduced copy into these
    // resources, so other users of object 4 keep theirs.
    EXPECT_EQ(cos::get_object(document, 4)->as_dict()->size(), 3u);
    cos::Dictionary no_fonts;
    // Without a /Font entry nothing is removed, and no empty one is created.
    remove_fonts_from_resources(document, no_fonts, names);
    EXPECT_TRUE(no_fonts.empty());
}

// qpdf, reading the saved file on its own, finds the same marked streams on
// the same pages as the listing.
TEST(DecorationFiles, ListingAgreesWithQpdf) {
    cos::Document document = testing::open_pdf(testing::sample_pages_pdf());
    const std::vector<std::uint64_t> pages = testing::all_sample_pages();
    HeaderFooterSettings header;
    header.texts[0] = "<<1>>";
    ASSERT_TRUE(add_header_footer(document, std::vector<std::uint64_t>{1, 2}, header, false, {}));
    WatermarkSettings watermark;
    watermark.text = "DRAFT";
    ASSERT_TRUE(add_watermark(document, pages, watermark, false));
    BackgroundSettings background;
    ASSERT_TRUE(add_background(document, std::vector<std::uint64_t>{9}, background, false));
    // Builds the added item by hand from the mark and its description, so the listing is checked
    // against a stream that was put together here.
    cos::Dictionary dict = mark_dictionary("Added");
    cos::Dictionary added;
    cos::dict_set(added, "Kind", cos::Object::name("Text"));
    cos::dict_set(added, "Rect",
                  cos::Object(cos::Array{cos::Object::integer(1), cos::Object::integer(2),
                                         cos::Object::integer(3), cos::Object::integer(4)}));
    cos::dict_set(dict, "TSAdded", cos::Object(added));
    const std::string_view data = "q Q";
    // Taken after the decorations are in place, so the contents read from this page include their
    // streams, and the item is appended behind them instead of replacing them.
    const cos::PageEntry page4 = cos::collect_pages(document)[4];
    const std::uint32_t item = cos::add_object(
        document, cos::Object(cos::new_stream(dict, cos::Bytes(data.begin(), data.end()))));
    std::vector<cos::Object> contents = page_contents_elements(document, page4.dict);
    contents.push_back(cos::Object(cos::Reference{item, 0}));
    ASSERT_TRUE(set_page_contents(document, {page4.number, page4.generation}, contents));

    const cos::Bytes file = testing::saved_bytes(document);
    cos::testing::TempFile temp(file);
    const auto json = cos::testing::run_command("qpdf --json " + temp.path().string());
    ASSERT_EQ(json.exit_code, 0) << json.output;
    const nlohmann::json parsed = nlohmann::json::parse(json.output);
    // In qpdf's JSON the second element of "qpdf" maps keys such as "obj:12 0 R" to objects, while
    // the contents of a page are listed as plain "12 0 R" strings. Hence the prefix added in the
    // lookup below.
    const nlohmann::json& objects = parsed["qpdf"][1];
    std::vector<std::string> qpdf_kinds;
    std::vector<std::pair<std::uint64_t, std::string>> qpdf_items;
    for (std::size_t page = 0; page < parsed["pages"].size(); ++page) {
        for (const auto& ref : parsed["pages"][page]["contents"]) {
            const auto& stream = objects["obj:" + ref.get<std::string>()]["stream"]["dict"];
            const std::string mark = stream.value("/TSMark", "");
            if (mark == "/Added") qpdf_items.emplace_back(page, ref.get<std::string>());
            // Keeps each kind once, in the order first met, to match the listing's own order.
            // /Added is collected separately, and /Wrap marks a stream that is not a decoration.
            if (!mark.empty() && mark != "/Added" && mark != "/Wrap" &&
                std::find(qpdf_kinds.begin(), qpdf_kinds.end(), mark) == qpdf_kinds.end()) {
                qpdf_kinds.push_back(mark);
            }
        }
    }
    // The listing runs on a document opened from the saved bytes, not on the edited one in memory,
    // so both sides judge the same file.
    const cos::Document reread = testing::open_pdf(std::string(file.begin(), file.end()));
    const AddedItems listed = list_added_items(reread);
    std::vector<std::string> kinds;
    for (DecorationKind kind : listed.decorations)
        kinds.push_back("/" + std::string(decoration_marker(kind)));
    EXPECT_EQ(kinds, qpdf_kinds);
    EXPECT_EQ(kinds, (std::vector<std::string>{"/Watermark", "/HeaderFooter", "/Background"}));
    std::vector<std::pair<std::uint64_t, std::string>> items;
    // The text of a reference has the same form as qpdf's strings, so the pairs can be compared
    // directly.
    for (const AddedItem& i : listed.items) items.emplace_back(i.page, i.stream.text());
    EXPECT_EQ(items, qpdf_items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].first, 4u);
}

}  // namespace
}  // namespace ts::edit
