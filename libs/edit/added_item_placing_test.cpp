// Writing added text boxes and pictures: the request's checks, the content
// and description written, the fonts and pictures put into the resources,
// and the Type3 fonts of shaped text.
#include "edit/added_item_placing.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cos/testing/save_oracle.hpp"
#include "edit/number_text.hpp"
#include "edit/shaped_text_box.hpp"
#include "edit/testing/edit_fixtures.hpp"
#include "edit/testing/image_pages.hpp"

namespace ts::edit {
namespace {

using testing::decoded;
using testing::open_pdf;

// The default box is 200 wide with its top at 700. Size, colour and alignment stay at the
// AddedText defaults, which the first test pins down as 12, black and left.
AddedText placed_text_box(std::string text, std::array<double, 4> rect = {100, 700, 300, 650}) {
    AddedText box;
    box.text = std::move(text);
    box.rect = rect;
    return box;
}

// Object 5 is the image in the fixtures these tests open, and the default box is 100 by 50 with
// its lower left corner at (10, 20).
AddedImage picture(std::array<double, 4> rect = {10, 20, 110, 70}, cos::Reference image = {5, 0}) {
    AddedImage out;
    out.rect = rect;
    out.image = image;
    return out;
}

std::string content_of(const cos::Document& document, cos::Reference ref) {
    return decoded(document, cos::Object(ref));
}

// The reference must lead to a stream. A missing description gives an empty dictionary, so later
// lookups in it find nothing.
cos::Dictionary description_of(const cos::Document& document, cos::Reference ref) {
    const cos::SharedObject object = cos::get_object(document, ref.number);
    const cos::Object* description = cos::dict_get(object->as_stream()->dict, "TSAdded");
    return description ? *description->as_dict() : cos::Dictionary{};
}

// An absent key becomes a fixed text, so that the case tables can expect absence in the same way
// as a value.
std::string entry_text(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    return value ? cos::testing::written(*value) : "<none>";
}

// Follows references for the resources and for the dictionary of the given kind. A kind the page
// lacks gives an empty dictionary, but /Resources itself must exist, since its lookup is
// dereferenced unchecked.
cos::Dictionary page_resource(const cos::Document& document, std::string_view kind,
                              std::size_t page = 0) {
    const cos::PageEntry entry = cos::collect_pages(document).at(page);
    const auto resources = cos::resolve_dict(document, *cos::dict_get(entry.dict, "Resources"));
    const cos::Object* value = resources ? cos::dict_get(*resources, kind) : nullptr;
    return value ? cos::resolve_dict(document, *value).value_or(cos::Dictionary{})
                 : cos::Dictionary{};
}

// Keeps the dictionary's order, so comparisons with these lists also fix the order of the entries.
std::vector<std::string> keys_of(const cos::Dictionary& dict) {
    std::vector<std::string> keys;
    for (const cos::DictEntry& entry : dict.entries) keys.push_back(entry.key);
    return keys;
}

// Follows the simplest box all the way. The baseline is 700 - 0.95 × 12 = 688.6, and the recorded
// bottom is 700 - 1.2 × 12 = 685.6, one line below the top, although the box asked for 650.
TEST(PlaceAddedItem, HelloExampleByteForByte) {
    cos::Document document = testing::pages_document(1);
    auto placed = place_added_item(document, 0, placed_text_box("Hello"), std::nullopt);
    ASSERT_TRUE(placed) << placed.error().message();
    EXPECT_EQ(
        content_of(document, *placed),
        "q 1 0 0 1 0 0 cm\nBT /TSFHelvetica 12 Tf 0 0 0 rg\n1 0 0 1 100 688.6 Tm 0 Tw (Hello) "
        "Tj\nET\nQ\n");
    // The new stream must be the last one in /Contents, which draws it on top, and must be the one
    // whose reference was returned.
    ASSERT_TRUE(testing::contents_of(document, 0).back().as_ref());
    EXPECT_EQ(*testing::contents_of(document, 0).back().as_ref(), *placed);
    EXPECT_EQ(entry_text(page_resource(document, "Font"), "TSFHelvetica"),
              "<</Type /Font/Subtype /Type1/BaseFont /Helvetica/Encoding /WinAnsiEncoding>>");
    const cos::Dictionary d = description_of(document, *placed);
    // UserUnit is absent because the page's unit is 1.
    EXPECT_EQ(keys_of(d),
              (std::vector<std::string>{"Kind", "Text", "Font", "Size", "Color", "Align", "Rect"}));
    EXPECT_EQ(entry_text(d, "Kind"), "/Text");
    EXPECT_EQ(entry_text(d, "Text"), "(Hello)");
    EXPECT_EQ(entry_text(d, "Font"), "/Helvetica");
    EXPECT_EQ(entry_text(d, "Size"), "12");
    EXPECT_EQ(entry_text(d, "Color"), "[0 0 0]");
    EXPECT_EQ(entry_text(d, "Align"), "0");
    EXPECT_EQ(entry_text(d, "Rect"), "[100 685.6 300 700]");
    const cos::SharedObject stream = cos::get_object(document, placed->number);
    EXPECT_EQ(stream->as_stream()->dict.entries.front().key, "TSMark");
    EXPECT_EQ(entry_text(stream->as_stream()->dict, "TSMark"), "/Added");
}

TEST(PlaceAddedItem, ChecksComeFirstAndChangeNothing) {
    const double nan = std::nan("");
    // Finite by itself, but a box from -huge to huge has an infinite width, which the position
    // check must refuse.
    const double huge = std::numeric_limits<double>::max();
    auto sized = [](double size) {
        AddedText box = placed_text_box("abc");
        box.size = size;
        return box;
    };
    // The row with both a Chinese and a Thai character fixes the order of two checks: it must get
    // the Thai message although the Chinese character comes first in the text.
    const std::pair<AddedContent, std::string> cases[] = {
        {placed_text_box("abc", {nan, 0, 100, 50}), "invalid position"},
        {placed_text_box("abc", {-huge, 0, huge, 50}), "invalid position"},
        {placed_text_box(" \t\u00a0 "), "type some text first"},
        {sized(0.5), "the font size must be between 1 and 500 points"},
        {sized(500.5), "the font size must be between 1 and 500 points"},
        {sized(nan), "the font size must be between 1 and 500 points"},
        {placed_text_box("abc", {0, 0, 0.9, 50}), "the text box is too narrow"},
        {placed_text_box("\u4e2d \u0e01"),
         "Thai text needs a Thai font in this build; rebuild with DUNMARL_FONTS_DIR pointing to "
         "dunmarl-fonts with a Thai face"},
        {placed_text_box("ok \u4e2d"),
         "the standard fonts can't draw \"\u4e2d\" (U+4E2D); only Western European characters can "
         "be added as text for now"},
        {placed_text_box("a\u2192"),
         "the standard fonts can't draw \"\u2192\" (U+2192); only Western European characters can "
         "be added as text for now"},
        // Arabic text is checked by the Arabic rule, which draws no Hebrew.
        {placed_text_box("\u0645 \u05d0"),
         "the standard fonts can't draw \"\u05d0\" (U+05D0); only Western European characters can "
         "be added as text for now"},
        {picture({0, 0, 100, 0.5}), "the image is too small"},
        {picture({0, 0, 0.5, 100}), "the image is too small"},
        {picture({-huge, -huge, huge, huge}), "invalid position"},
        {picture({10, 10, 50, 50}, {3, 0}), "not an image"},  // the page object
        {picture({10, 10, 50, 50}, {99, 0}), "not an image"},
        {picture({10, 10, 50, 50}, {6, 0}), "not an image"},  // a form XObject
    };
    // A fresh document for each row, so an empty changed_objects afterwards belongs to that row's
    // refusal. Object 3 is the page, 5 the image and 6 the form; 99 does not exist.
    for (const auto& [content, message] : cases) {
        cos::Document document = open_pdf(testing::image_page_pdf(
            {"0 0 1 rg 0 0 10 10 re f"}, "/Im1 5 0 R",
            {testing::red_image(), testing::form_body("/BBox [0 0 1 1]", "")}));
        auto placed = place_added_item(document, 0, content, std::nullopt);
        ASSERT_FALSE(placed) << message;
        EXPECT_EQ(placed.error().message(), message);
        EXPECT_TRUE(document.changed_objects.empty()) << message;
    }
    cos::Document document = testing::pages_document(2);
    // Both the page and the picture are missing here. The page error must win, because the page is
    // looked up before the picture is read, and index 2 is reported as page 3.
    auto missing = place_added_item(document, 2, picture({0, 0, 10, 10}, {99, 0}), std::nullopt);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "page 3 does not exist");
}

TEST(PlaceAddedItem, AcceptedEdges) {
    cos::Document document = testing::pages_document(1);
    AddedText largest = placed_text_box("abc", {0, 500, 100, 500});  // height 0 is fine
    // The upper limit itself is allowed. The baseline then lies at 500 - 0.95 × 500 = 25.
    largest.size = 500;
    auto placed = place_added_item(document, 0, largest, std::nullopt);
    ASSERT_TRUE(placed) << placed.error().message();
    EXPECT_NE(content_of(document, *placed).find("1 0 0 1 0 25 Tm"), std::string::npos);

    auto euro = place_added_item(document, 0, placed_text_box("\u20ac5"), std::nullopt);
    ASSERT_TRUE(euro);
    // The euro sign is the single byte 0x80 in WinAnsi. The literal is split because a C++ hex
    // escape would otherwise take the following 5 as another digit.
    EXPECT_NE(content_of(document, *euro)
                  .find("(\x80"
                        "5) Tj"),
              std::string::npos);
}

TEST(PlaceAddedItem, StandardFontsAlwaysCarryWinAnsiEncoding) {
    // A Courier box of ASCII text placed after "café" shares its font entry:
    // without an encoding the first box's é would be drawn wrongly.
    cos::Document document = testing::pages_document(1);
    // The second box writes the font entry again under the name the first one uses, so the entry
    // written for plain ASCII text must suit both.
    for (const char* text : {"caf\u00e9", "abc"}) {
        AddedText box = placed_text_box(text);
        box.family = StandardFamily::Courier;
        ASSERT_TRUE(place_added_item(document, 0, box, std::nullopt));
    }
    AddedText times = placed_text_box("abc");
    times.family = StandardFamily::Times;
    times.bold = true;
    ASSERT_TRUE(place_added_item(document, 0, times, std::nullopt));
    const cos::Dictionary fonts = page_resource(document, "Font");
    // Two keys for three boxes: the Courier boxes share one, and bold Times gets a name of its
    // own.
    EXPECT_EQ(keys_of(fonts), (std::vector<std::string>{"TSFCourier", "TSFTimesBold"}));
    for (const cos::DictEntry& font : fonts.entries) {
        EXPECT_EQ(entry_text(*font.value.as_dict(), "Encoding"), "/WinAnsiEncoding") << font.key;
    }
}

TEST(PlaceAddedItem, AlignmentsAndJustifiedSpacing) {
    cos::Document document = testing::pages_document(1);
    // Helvetica 10: "aaa" is 16.68 wide, "aaa bbb" 36.14; the box is 40 wide.
    auto with = [&](std::uint8_t align, std::string text) {
        // Size 10 in a box whose top is 100 puts the baselines at 90.5 and 78.5. The boxes pile up
        // in one document, but each content is read through the reference just returned.
        AddedText box = placed_text_box(std::move(text), {0, 100, 40, 0});
        box.size = 10;
        box.align = align;
        auto placed = place_added_item(document, 0, box, std::nullopt);
        // ASSERT_TRUE can't be used in a lambda that returns a value, so the failure is recorded
        // here and the empty string makes the searches below fail too.
        EXPECT_TRUE(placed);
        return placed ? content_of(document, *placed) : std::string();
    };
    // Centred: (40 - 16.68) / 2 = 11.66. Right aligned: 40 - 16.68 = 23.32.
    EXPECT_NE(with(1, "aaa").find("1 0 0 1 11.66 90.5 Tm 0 Tw (aaa)"), std::string::npos);
    EXPECT_NE(with(2, "aaa").find("1 0 0 1 23.32 90.5 Tm 0 Tw (aaa)"), std::string::npos);
    // The first two words fit on one line and leave 40 - 36.14 = 3.86 for its one space. The last
    // line keeps a word spacing of 0.
    const std::string justified = with(3, "aaa bbb ccccccc");
    EXPECT_NE(justified.find("1 0 0 1 0 90.5 Tm 3.86 Tw (aaa bbb)"), std::string::npos)
        << justified;
    EXPECT_NE(justified.find("1 0 0 1 0 78.5 Tm 0 Tw (ccccccc)"), std::string::npos) << justified;
    // Eleven letters at 5.56 make 61.16, wider than the box, and the word stays in one piece. The
    // line has no space to stretch, so its word spacing must be 0 even though it is not the last
    // line.
    const std::string no_space = with(3, "aaaaaaaaaaa\nb");
    EXPECT_NE(no_space.find("1 0 0 1 0 90.5 Tm 0 Tw (aaaaaaaaaaa)"), std::string::npos) << no_space;
}

TEST(PlaceAddedItem, PictureMatrices) {
    struct Case {
        const char* what;
        AddedImage image;
        // The operators expected between the page's cm line and the closing Q.
        std::string drawn;
        std::string crop;
    };
    auto with = [](auto change) {
        // The corners run from top right to bottom left, so the rows also show that the rectangle
        // is sorted both for drawing and for the description.
        AddedImage image = picture({110, 70, 10, 20});  // corners in any order
        change(image);
        return image;
    };
    // The matrices follow from the unit square stretched by 100 and 50 and moved to (10, 20). For
    // the quarter turn, 0 1 -1 0 1 0 becomes 0 50 -100 0 with x offset 100 + 10 = 110. The clip
    // rectangle is the same in all rows.
    const Case cases[] = {
        {"plain", with([](AddedImage&) {}), "10 20 100 50 re W n 100 0 0 50 10 20 cm /TSImg5 Do",
         "<none>"},
        {"quarter turn", with([](AddedImage& i) { i.quarter_turns = 1; }),
         "10 20 100 50 re W n 0 50 -100 0 110 20 cm /TSImg5 Do", "<none>"},
        {"five turns count as one", with([](AddedImage& i) { i.quarter_turns = 5; }),
         "10 20 100 50 re W n 0 50 -100 0 110 20 cm /TSImg5 Do", "<none>"},
        {"half turn", with([](AddedImage& i) { i.quarter_turns = 2; }),
         "10 20 100 50 re W n -100 0 0 -50 110 70 cm /TSImg5 Do", "<none>"},
        {"mirrored", with([](AddedImage& i) { i.flip_h = true; }),
         "10 20 100 50 re W n -100 0 0 50 110 20 cm /TSImg5 Do", "<none>"},
        {"upside down", with([](AddedImage& i) { i.flip_v = true; }),
         "10 20 100 50 re W n 100 0 0 -50 10 70 cm /TSImg5 Do", "<none>"},
        // Crops past 0.45 are clamped: the middle tenth fills the box.
        {"cropped", with([](AddedImage& i) {
             // The drawing cuts 0.45 from each of the two sides, while the description must keep
             // the 0.5 that was asked for.
             i.crop = {0.5, 0, 0.5, 0};
         }),
         "10 20 100 50 re W n 1000 0 0 50 -440 20 cm /TSImg5 Do", "[0.5 0 0.5 0]"},
    };
    for (const Case& c : cases) {
        cos::Document document = open_pdf(testing::one_image_pdf("0 0 1 rg 0 0 10 10 re f"));
        auto placed = place_added_item(document, 0, c.image, std::nullopt);
        ASSERT_TRUE(placed) << c.what << ": " << placed.error().message();
        // The leading matrix is the identity because the fixture page is not turned.
        EXPECT_EQ(content_of(document, *placed), "q 1 0 0 1 0 0 cm\n" + c.drawn + "\nQ\n")
            << c.what;
        const cos::Dictionary d = description_of(document, *placed);
        EXPECT_EQ(entry_text(d, "Rect"), "[10 20 110 70]") << c.what;
        EXPECT_EQ(entry_text(d, "Crop"), c.crop) << c.what;
        EXPECT_EQ(entry_text(d, "Image"), "5 0 R");
        // The page's own Im1 survives the merge, and the new name carries the image's object
        // number.
        EXPECT_EQ(keys_of(page_resource(document, "XObject")),
                  (std::vector<std::string>{"Im1", "TSImg5"}));
    }
    // Sets the turn and both flips together to fix the keys and their order in the description.
    // Three turns are recorded in degrees, as 270, and Crop is absent because nothing is cut off.
    AddedImage all = picture();
    all.quarter_turns = 3;
    all.flip_h = all.flip_v = true;
    cos::Document document = open_pdf(testing::one_image_pdf(""));
    auto placed = place_added_item(document, 0, all, std::nullopt);
    ASSERT_TRUE(placed);
    const cos::Dictionary d = description_of(document, *placed);
    EXPECT_EQ(keys_of(d),
              (std::vector<std::string>{"Kind", "Image", "Rect", "Rotate", "FlipH", "FlipV"}));
    EXPECT_EQ(entry_text(d, "Rotate"), "270");
}

// The drawing must start with the matrix of the page as displayed, so that box coordinates are
// those of the page after its /Rotate is applied.
TEST(PlaceAddedItem, TurnedPagesAndUserUnits) {
    cos::Document document =
        testing::pages_document(1, "", "/MediaBox [0 0 612 792] /Rotate 90 /UserUnit 2");
    auto placed = place_added_item(document, 0, placed_text_box("up"), std::nullopt);
    ASSERT_TRUE(placed);
    const cos::Matrix m = cos::page_display_matrix(cos::collect_pages(document)[0].dict, document);
    EXPECT_TRUE(content_of(document, *placed)
                    .starts_with(fmt::format("q {} {} {} {} {} {} cm\n", pdf_number_text(m.a),
                                             pdf_number_text(m.b), pdf_number_text(m.c),
                                             pdf_number_text(m.d), pdf_number_text(m.e),
                                             pdf_number_text(m.f))));
    // Makes sure the matrix is not the identity, with which the comparison above would show
    // nothing about turned pages.
    EXPECT_NE(m, cos::Matrix{});
    EXPECT_EQ(entry_text(description_of(document, *placed), "UserUnit"), "2");
}

TEST(PlaceAddedItem, ReplacingKeepsTheReferenceAndSwapsFallbackFonts) {
    cos::Document document = open_pdf(testing::one_image_pdf(""));
    auto text = place_added_item(document, 0, placed_text_box("\u05e9\u05dc\u05d5\u05dd"), std::nullopt);
    ASSERT_TRUE(text);
    const std::vector<std::string> before = keys_of(page_resource(document, "Font"));
    // The Hebrew word leaves two fonts on the page: the standard one, and after it the fallback
    // font built for its shapes.
    ASSERT_EQ(before.size(), 2u);
    EXPECT_TRUE(before[1].starts_with("TSAr")) << before[1];
    const std::size_t contents = testing::contents_of(document, 0).size();

    // A replaced box with right-to-left text is shaped again; the old
    // fallback font goes, a new one comes.
    auto replaced = place_added_item(document, 0, placed_text_box("\u05d0\u05d1"), *text);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(*replaced, *text);
    const std::vector<std::string> after = keys_of(page_resource(document, "Font"));
    ASSERT_EQ(after.size(), 2u);
    // The fallback name contains the number of its font object, so a newly added font gets another
    // name.
    EXPECT_NE(after[1], before[1]);
    EXPECT_TRUE(after[1].starts_with("TSAr"));
    // An equal count shows that the replacement was not appended as a second stream.
    EXPECT_EQ(testing::contents_of(document, 0).size(), contents);
    EXPECT_EQ(content_of(document, *text).find('?'), std::string::npos);

    auto image = place_added_item(document, 0, picture(), std::nullopt);
    ASSERT_TRUE(image);
    // Copies the image under a new object number, which gives the replacement picture a different
    // resource name.
    const std::uint32_t other = cos::add_object(
        document, cos::Object(cos::Stream(*cos::get_object(document, 5)->as_stream())));
    auto swapped = place_added_item(document, 0, picture({10, 20, 110, 70}, {other, 0}), *image);
    ASSERT_TRUE(swapped);
    EXPECT_EQ(*swapped, *image);
    const std::string name = fmt::format("TSImg{}", other);
    // TSImg5 is still listed after the swap: replacing takes out the old item's fallback fonts,
    // not its image entry.
    EXPECT_EQ(keys_of(page_resource(document, "XObject")),
              (std::vector<std::string>{"Im1", "TSImg5", name}));
    EXPECT_NE(content_of(document, *image).find("/" + name + " Do"), std::string::npos);
}

// The Type3 font objects of the box's one fallback font.
struct Type3 {
    cos::Dictionary font;
    cos::Dictionary descriptor;
    // The decoded ToUnicode map, which gives the text for each character code.
    std::string cmap;
};

// The lookups are dereferenced unchecked, so the font must have a descriptor and a ToUnicode
// stream.
Type3 type3_font(const cos::Document& document, const cos::Object& reference) {
    Type3 out;
    out.font = *cos::resolve_dict(document, reference);
    out.descriptor = *cos::resolve_dict(document, *cos::dict_get(out.font, "FontDescriptor"));
    out.cmap = decoded(document, *cos::dict_get(out.font, "ToUnicode"));
    return out;
}

TEST(PlaceAddedItem, ShapedTextBecomesType3FontsWithActualText) {
    cos::Document document = testing::pages_document(1);
    // The same Arabic word twice: its clusters are stored once.
    const std::string word = "\u0645\u0631\u062d\u0628\u0627";
    auto placed = place_added_item(document, 0, placed_text_box(word + " " + word), std::nullopt);
    ASSERT_TRUE(placed) << placed.error().message();
    const cos::Dictionary fonts = page_resource(document, "Font");
    ASSERT_EQ(fonts.size(), 2u);
    const Type3 font = type3_font(document, fonts.entries[1].value);
    EXPECT_EQ(fonts.entries[1].key, fmt::format("TSAr{}", fonts.entries[1].value.as_ref()->number));
    EXPECT_EQ(entry_text(font.font, "Subtype"), "/Type3");
    EXPECT_EQ(entry_text(font.font, "FontMatrix"), "[0.001 0 0 0.001 0 0]");
    EXPECT_EQ(entry_text(font.descriptor, "FontName"), "/Arabic");
    // Five letters and the space between the words, each its own cluster.
    EXPECT_EQ(entry_text(font.font, "LastChar"), "6");
    // The line is wrapped with its text in UTF-16BE hex: FEFF is the byte order mark, the five
    // letters follow in reading order, then 0020 for the space and the same five letters again.
    const std::string content = content_of(document, *placed);
    EXPECT_NE(content.find("/Span <</ActualText <FEFF06450631062D0628062700200645063106"
                           "2D06280627>>> BDC\n"),
              std::string::npos)
        << content;
    // One Tf for all the clusters of the one font.
    EXPECT_EQ(content.find(" Tf "), content.rfind(" Tf ")) << content;
    // One entry per stored cluster: the repeated word adds none.
    EXPECT_NE(font.cmap.find("6 beginbfchar\n"), std::string::npos) << font.cmap;
}

TEST(PlaceAddedItem, ExistingNamesGetASuffix) {
    cos::Document document = testing::pages_document(1);
    cos::Dictionary page_fonts;
    // The new font's object number is not known in advance, so the names for 1 to 49 are all
    // taken. The keys are what matters here, hence the dummy value 0.
    for (int n = 1; n < 50; ++n)
        cos::dict_set(page_fonts, fmt::format("TSAr{}", n), cos::Object::integer(0));
    cos::Dictionary additions;
    std::string content;
    AddedText box = placed_text_box("\u05d0");
    auto shaped = shape_text_box_text(box, "\u05d0", true);
    ASSERT_TRUE(shaped);
    const std::vector<ShapedLine> lines{{"\u05d0", shaped->runs, true, shaped->width}};
    // Called directly, without place_added_item, so that the names already in use can be handed
    // in.
    ASSERT_TRUE(write_shaped_text_box(document, box, lines, page_fonts, additions, content));
    ASSERT_EQ(additions.size(), 1u);
    // The name with the object number alone is taken, so the font gets that name with the suffix
    // _1.
    EXPECT_EQ(additions.entries[0].key,
              fmt::format("TSAr{}_1", additions.entries[0].value.as_ref()->number));
}

// Clusters made up from one Hebrew glyph with distinct advances.
ShapedLine synthetic_line(std::size_t clusters,
                          fonts::ScriptFont script = fonts::ScriptFont::Hebrew) {
    auto shaped = fonts::shape_with_script_font(
        script == fonts::ScriptFont::Hebrew ? "\u05d0" : "\u0628", true, script);
    EXPECT_TRUE(shaped);
    ShapedLine line;
    ShapedRun run;
    for (std::size_t i = 0; i < clusters; ++i) {
        fonts::ShapedCluster cluster = shaped->front();
        // Steps of 1/1024 give each copy its own advance, so none is merged with another as a
        // repeated cluster. The text is the index, so a ToUnicode entry can be traced back to its
        // cluster.
        cluster.advance = 0.5 + static_cast<double>(i) / 1024;
        cluster.text = fmt::format("{}", i);
        run.clusters.push_back(cluster);
    }
    line.runs.emplace_back(std::move(run));
    return line;
}

TEST(WriteShapedTextBox, TwoHundredFortyOneClustersMakeTwoFonts) {
    cos::Document document = testing::pages_document(1);
    cos::Dictionary additions;
    std::string content;
    const std::vector<ShapedLine> lines{synthetic_line(241)};
    // One font takes 240 clusters with codes from 1, so the 241st opens a second font and starts
    // again at code 1.
    ASSERT_TRUE(write_shaped_text_box(document, placed_text_box("x"), lines, {}, additions, content));
    ASSERT_EQ(additions.size(), 2u);
    const Type3 first = type3_font(document, additions.entries[0].value);
    const Type3 second = type3_font(document, additions.entries[1].value);
    EXPECT_EQ(entry_text(first.font, "LastChar"), "240");
    EXPECT_EQ(entry_text(second.font, "LastChar"), "1");
    EXPECT_EQ(entry_text(second.descriptor, "FontName"), "/Hebrew");
    // The 240 entries are written as blocks of 100, 100 and 40.
    EXPECT_NE(first.cmap.find("100 beginbfchar\n"), std::string::npos);
    EXPECT_NE(first.cmap.find("40 beginbfchar\n"), std::string::npos);
    // The last cluster has index 240, and its text "240" is 0032 0034 0030 in UTF-16.
    EXPECT_NE(second.cmap.find("<01> <003200340030>\n"), std::string::npos) << second.cmap;
    // The 241st cluster: the second font's code 1.
    const std::string second_font = "/" + additions.entries[1].key + " 12 Tf ";
    const std::size_t switched = content.find(second_font);
    ASSERT_NE(switched, std::string::npos);
    EXPECT_NE(content.find("Tm (\x01) Tj", switched), std::string::npos);
    const cos::Object* widths = cos::dict_get(first.font, "Widths");
    EXPECT_EQ(widths->as_array()->size(), 240u);
    // Entry 1 belongs to the second cluster, whose advance is 0.5 + 1/1024.
    EXPECT_EQ(cos::testing::written(widths->as_array()->at(1)), "501");  // 500.98 rounded
}

TEST(WriteShapedTextBox, ToUnicodeBlocksOfAHundred) {
    // Equal entries will do, since they are counted and not compared: 250 of them split into
    // blocks of 100, 100 and 50.
    std::vector<std::string> entries(250, "<01> <0041>\n");
    const std::string cmap = shaped_to_unicode_cmap(entries);
    EXPECT_TRUE(
        cmap.starts_with("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                         "/CMapType 2 def\n1 begincodespacerange\n<01> <FF>\n"
                         "endcodespacerange\n100 beginbfchar\n"));
    std::size_t blocks = 0;
    // Searching on from at + 1 passes the match just found, so each block is counted once.
    for (std::size_t at = cmap.find("beginbfchar"); at != std::string::npos;
         at = cmap.find("beginbfchar", at + 1))
        ++blocks;
    EXPECT_EQ(blocks, 3u);
    EXPECT_NE(cmap.find("endbfchar\n50 beginbfchar\n"), std::string::npos);
    EXPECT_TRUE(cmap.ends_with(
        "endbfchar\nendcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n"));
    // Without entries no block is opened at all.
    EXPECT_EQ(shaped_to_unicode_cmap({}).find("beginbfchar"), std::string::npos);
}

TEST(WriteShapedTextBox, MixedFacesSpacesAndRightToLeftJustification) {
    cos::Document document = testing::pages_document(1);
    // Builds one line from an Arabic run and a Hebrew run of letter, space and the same letter.
    // The repeated letter reuses its code, so the codes are 1 for the Arabic letter, 2 for the
    // Hebrew one and 3 for the space.
    ShapedLine mixed = synthetic_line(1, fonts::ScriptFont::Arabic);
    ShapedLine hebrew = synthetic_line(1);
    auto space = fonts::shape_with_script_font(" ", true, fonts::ScriptFont::Hebrew);
    ASSERT_TRUE(space);
    std::get<ShapedRun>(hebrew.runs[0]).clusters.push_back(space->front());
    std::get<ShapedRun>(hebrew.runs[0])
        .clusters.push_back(std::get<ShapedRun>(hebrew.runs[0]).clusters[0]);
    mixed.runs.push_back(hebrew.runs[0]);
    // Text and width are set by hand and need not match the clusters. A width of 50 in a box of
    // 100 leaves 50 for the one space.
    mixed.text = "a b";
    mixed.right_to_left = true;
    mixed.width = 50;
    // The last line of justified text is not stretched. Being right to left, it starts at 100 - 50
    // = 50, and its baseline is one line lower, at 88.6 - 14.4 = 74.2.
    ShapedLine last{"c d", {PlainRun{"c d"}}, true, 50};
    AddedText box = placed_text_box("x", {0, 100, 100, 0});
    box.align = 3;
    cos::Dictionary additions;
    std::string content;
    const std::vector<ShapedLine> lines{mixed, last};
    ASSERT_TRUE(write_shaped_text_box(document, box, lines, {}, additions, content));
    const Type3 font = type3_font(document, additions.entries[0].value);
    // With both scripts in one font, the name is a general one and not that of a single script.
    EXPECT_EQ(entry_text(font.descriptor, "FontName"), "/TessolanShapedText");
    EXPECT_EQ(entry_text(font.descriptor, "FontFamily"), "(Tessolan Shaped Text)");
    // The space glyph has no contour: a bare d1 line.
    const cos::Dictionary procs =
        *cos::resolve_dict(document, *cos::dict_get(font.font, "CharProcs"));
    // g03 is the glyph procedure for code 3, the space.
    const std::string space_procedure = decoded(document, *cos::dict_get(procs, "g03"));
    EXPECT_EQ(space_procedure,
              fmt::format("{} 0 0 0 0 0 d1\n", format_number(space->front().advance * 1000)));
    // The stretched line starts at the left edge, and the space cluster adds
    // the word spacing (50 for one space in the 100-wide box).
    const std::size_t first_line = content.find("BDC\n");
    EXPECT_NE(content.find("1 0 0 1 0 88.6 Tm", first_line), std::string::npos) << content;
    // The start of the last cluster: the Arabic and the Hebrew letter before it are each 0.5 × 12
    // = 6 wide, and the space adds its own advance and the extra 50.
    const double after_space = 0.5 * 12 + 0.5 * 12 + space->front().advance * 12 + 50;
    EXPECT_NE(content.find(fmt::format("1 0 0 1 {} 88.6 Tm", format_number(after_space))),
              std::string::npos)
        << content;
    // The last line ends at the right edge with no spacing.
    EXPECT_NE(content.find("0 Tw 1 0 0 1 50 74.2 Tm (c d) Tj"), std::string::npos) << content;
}

}  // namespace
}  // namespace ts::edit
