/*
 * Checks page extraction and split ranges on PDF files built as text. SharedImages writes a
 * ten-page file, a test changes its fields or replaces objects, and built() runs the extraction.
 * Helpers then follow the page, its resources and its XObject dictionary in the result and return
 * sorted names, so a test states just which names must survive. Some results are also saved and
 * given to qpdf or MuPDF, to check that the written file is well formed and draws the same. The
 * form and font tests probe where pruning must stop.
 */
#include "organize/derived_document.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "cos/full_save.hpp"
#include "organize/dictionary_like.hpp"
#include "organize/document_info.hpp"
#include "organize/page_refs.hpp"
#include "organize/testing/fixture.hpp"
#include "organize/testing/mupdf_gray.hpp"

namespace ts::organize {
namespace {

using testing::build_file;
using testing::Objects;
using testing::stream_text;

constexpr int kPages = 10;

std::string image_name(int i) { return "Im" + std::to_string(i); }

// Ten pages sharing one resources dictionary (3) of twenty one-pixel
// images (10..29); page p draws Im{2p} and Im{2p+1} unless `contents`
// gives its content. With `indirect`, the XObject dictionary is object 4.
struct SharedImages {
    bool indirect = false;
    // An empty string at index p selects the default drawing, so a test can't ask for an empty
    // stream through this field.
    std::vector<std::string> contents = std::vector<std::string>(kPages);
    std::string extra_xobjects;  // more entries of the XObject dictionary
    // Goes into resources dictionary 3 beside /XObject, and so applies to all ten pages.
    std::string resource_entries;
    std::string info;  // the trailer's /Info dictionary (object 90), when given
    std::string catalog_entries;
    // Applied after the fixture's own objects: an entry with a used number, such as 100 for the
    // first page, replaces that object.
    Objects extra;

    // Object numbers are fixed so that tests can aim at them: catalog 1, page tree 2, images 10 to
    // 29, contents 30 to 39, pages 100 to 109. An extra object needs a number outside these ranges
    // unless it is meant to replace one.
    std::string file() const {
        std::string xobjects;
        for (int i = 0; i < 2 * kPages; ++i) {
            xobjects += "/" + image_name(i) + " " + std::to_string(10 + i) + " 0 R ";
        }
        xobjects = "<< " + xobjects + extra_xobjects + " >>";
        std::map<std::uint32_t, std::string> objects{
            {1, "<< /Type /Catalog /Pages 2 0 R " + catalog_entries + " >>"},
            {3, "<< /XObject " + (indirect ? std::string("4 0 R") : xobjects) + " " +
                    resource_entries + " >>"}};
        if (indirect) objects[4] = xobjects;
        for (int i = 0; i < 2 * kPages; ++i) {
            // Each image gets its own gray, from 0 to 19 * 12 = 228, which still fits a byte; a
            // wrong image therefore shows up when renderings are compared.
            objects[10 + i] = stream_text(
                "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                "/BitsPerComponent 8",
                std::string(1, static_cast<char>(i * 12)));
        }
        std::string kids;
        for (int p = 0; p < kPages; ++p) {
            // Page 2, for example, draws Im4 on the left and Im5 on the right, each 100 units
            // square.
            const std::string content = contents[p].empty()
                                            ? "q 100 0 0 100 10 10 cm /" + image_name(2 * p) +
                                                  " Do Q q 100 0 0 100 150 10 cm /" +
                                                  image_name(2 * p + 1) + " Do Q"
                                            : contents[p];
            objects[30 + p] = stream_text("", content);
            objects[100 + p] =
                "<< /Type /Page /Parent 2 0 R /Contents " + std::to_string(30 + p) + " 0 R >>";
            kids += std::to_string(100 + p) + " 0 R ";
        }
        // Pages inherit /MediaBox and /Resources from this node. xobject_names_in looks at the
        // page dictionary alone, so in the new document the resources must have been put on the
        // page itself.
        objects[2] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) +
                     " /MediaBox [0 0 300 150] /Resources 3 0 R >>";
        for (const auto& [number, body] : extra) objects[number] = body;
        // The map has settled all replacements by now, so each number is listed once.
        const Objects listed(objects.begin(), objects.end());
        if (!info.empty()) {
            Objects with_info = listed;
            with_info.emplace_back(90, info);
            return build_file(with_info, "/Root 1 0 R /Info 90 0 R");
        }
        return build_file(listed);
    }

    cos::Document open() const { return open_text(file()); }

    static cos::Document open_text(const std::string& text) {
        auto document = cos::testing::open_text(text);
        // A helper that returns a value can't use ASSERT, so a failed open is recorded here and an
        // empty document returned.
        EXPECT_TRUE(document.has_value());
        return document ? std::move(*document) : cos::Document{};
    }
};

cos::Bytes bytes_of(const std::string& text) { return cos::Bytes(text.begin(), text.end()); }

// The names of the XObject dictionary that the resources reach from `dict`.
std::vector<std::string> xobject_names_in(const cos::Document& document,
                                          const cos::Dictionary& dict) {
    std::vector<std::string> names;
    const cos::Object* resources = cos::dict_get(dict, "Resources");
    // Missing /Resources or /XObject gives an empty list, the same as a dictionary without
    // entries.
    if (!resources) return names;
    const cos::SharedObject resolved = cos::resolve_object(document, *resources);
    const cos::Dictionary* resources_dict = dictionary_of(*resolved);
    const cos::Object* xobjects =
        resources_dict ? cos::dict_get(*resources_dict, "XObject") : nullptr;
    if (!xobjects) return names;
    const cos::SharedObject xobject_dict = cos::resolve_object(document, *xobjects);
    for (const cos::DictEntry& entry : dictionary_of(*xobject_dict)->entries) {
        names.push_back(entry.key);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> page_xobject_names(const cos::Document& document, std::size_t page) {
    auto pages = collect_page_refs(document);
    // An impossible name makes the caller's comparison fail instead of reading past the list.
    if (!pages || page >= pages->size()) return {"no page"};
    const cos::SharedObject object = cos::get_object(document, (*pages)[page].reference.number);
    return xobject_names_in(document, *dictionary_of(*object));
}

// The object the page's XObject dictionary names `name`.
cos::SharedObject page_xobject(const cos::Document& document, std::size_t page,
                               std::string_view name) {
    // Precondition: the page exists and reaches an XObject dictionary; only a missing name is
    // handled.
    auto pages = collect_page_refs(document);
    const cos::SharedObject object = cos::get_object(document, (*pages)[page].reference.number);
    const cos::SharedObject resources =
        cos::resolve_object(document, *cos::dict_get(*dictionary_of(*object), "Resources"));
    const cos::SharedObject xobjects =
        cos::resolve_object(document, *cos::dict_get(*dictionary_of(*resources), "XObject"));
    const cos::Object* entry = cos::dict_get(*dictionary_of(*xobjects), name);
    // A missing name gives a default object rather than a null pointer, so callers can dereference
    // and test the result.
    return entry ? cos::resolve_object(document, *entry) : std::make_shared<const cos::Object>();
}

std::vector<std::string> all_images() {
    std::vector<std::string> names;
    for (int i = 0; i < 2 * kPages; ++i) names.push_back(image_name(i));
    // Text order puts Im10 before Im2, so counting up is not enough to match xobject_names_in.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// Indices are zero-based source pages. A failed build is reported with its message, and the test
// goes on with an empty document.
cos::Document built(const cos::Document& source, std::vector<std::uint64_t> indices) {
    auto document = build_document_from_pages(source, indices);
    EXPECT_TRUE(document.has_value()) << (document ? "" : document.error().message());
    return document ? std::move(*document) : cos::Document{};
}

TEST(BuildDocumentFromPages, ExtractedPageNamesOnlyTheImagesItDraws) {
    for (const bool indirect : {false, true}) {
        SCOPED_TRACE(indirect ? "indirect XObject dictionary" : "direct XObject dictionary");
        SharedImages fixture;
        fixture.indirect = indirect;
        // The text is kept because the rendering and size checks below need the source file as
        // well as the parsed document.
        const std::string file = fixture.file();
        const cos::Document source = SharedImages::open_text(file);
        const cos::Document extracted = built(source, {2});
        // Index 2 is the third page, which draws Im{2*2} and Im{2*2+1}.
        EXPECT_EQ(page_xobject_names(extracted, 0), sorted({"Im4", "Im5"}));
        auto saved = cos::save_document(extracted, cos::SaveOptions{});
        ASSERT_TRUE(saved);
        const cos::testing::CommandResult check = cos::testing::qpdf_check(*saved);
        EXPECT_EQ(check.exit_code, 0) << check.output;
        EXPECT_EQ(testing::mupdf_page_count(*saved), 1);
        const std::vector<std::uint8_t> drawn = testing::mupdf_gray(*saved, 0);
        ASSERT_FALSE(drawn.empty());
        // Page 0 of the new file must match page 2 of the source pixel for pixel, which fails if
        // pruning took a drawn image.
        EXPECT_EQ(drawn, testing::mupdf_gray(bytes_of(file), 2));
        // The other images are not written at all.
        EXPECT_LT(saved->size(), bytes_of(file).size() / 2);
    }
}

// The dictionary serves both pages, so cutting it for one alone would break the other: Im4 and Im5
// are kept for page 2, Im6 and Im7 for page 3, and both pages list all four.
TEST(BuildDocumentFromPages, PagesSharingResourcesKeepTheUnionOfWhatTheyDraw) {
    const cos::Document source = SharedImages{}.open();
    const cos::Document extracted = built(source, {2, 3});
    EXPECT_EQ(page_xobject_names(extracted, 0), sorted({"Im4", "Im5", "Im6", "Im7"}));
    EXPECT_EQ(page_xobject_names(extracted, 1), sorted({"Im4", "Im5", "Im6", "Im7"}));
}

// Each case gives pruning a reason to hold back, so all twenty names are expected although page 0
// draws two at most.
TEST(BuildDocumentFromPages, WhatCannotBeReadKeepsTheDictionaryWhole) {
    struct Case {
        const char* name;
        std::string content;
        std::string resources;
        Objects extra;
    };
    std::string many_fonts;
    // The loop includes 10000 itself, so the names run from F0 to F10000.
    for (int i = 0; i <= 10000; ++i) many_fonts += "/F" + std::to_string(i) + " 1 ";
    // A Type3 font draws its glyphs with content streams, which may use XObjects from the font's
    // own resources or, lacking those, from the page's. Either way a glyph can draw a name that
    // the page content doesn't mention.
    const std::string type3 =
        "/Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [1 0 0 1 0 0] /CharProcs "
        "<< >> /Encoding << >> /FirstChar 0 /LastChar 0 /Widths [0]";
    const std::vector<Case> cases = {
        {"no Do at all", "0 0 m 1 1 l S", "", {}},
        {"content that does not decode",
         "",
         "",
         {{30, stream_text("/Filter /FlateDecode", "definitely not deflate data")}}},
        {"a Type3 font without resources",
         "",
         "/Font << /T 60 0 R >>",
         {{60, "<< " + type3 + " >>"}}},
        {"a Type3 font whose resources reach the images",
         "",
         "/Font << /T 60 0 R >>",
         {{60, "<< " + type3 + " /Resources 3 0 R >>"}}},
        {"a font dictionary of 10,001 entries", "", "/Font << " + many_fonts + ">>", {}},
    };
    for (const bool indirect : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (indirect ? ", indirect" : ", direct"));
            SharedImages fixture;
            fixture.indirect = indirect;
            // Where the case leaves this empty, the page gets its default content with Im0 and
            // Im1, so keeping all names must be due to the other fields of the case.
            fixture.contents[0] = c.content;
            fixture.resource_entries = c.resources;
            fixture.extra = c.extra;
            const cos::Document source = fixture.open();
            EXPECT_EQ(page_xobject_names(built(source, {0}), 0), all_images());
        }
    }
}

TEST(BuildDocumentFromPages, ContentArraysSkipWhatIsNoStream) {
    SharedImages fixture;
    // Replaces the first page by one that lists its own stream, a null and the second page's
    // stream. Reading must go on after the null, or Im2 and Im3 would be lost.
    fixture.extra = {{100, "<< /Type /Page /Parent 2 0 R /Contents [30 0 R null 31 0 R] >>"}};
    const cos::Document source = fixture.open();
    EXPECT_EQ(page_xobject_names(built(source, {0}), 0), sorted({"Im0", "Im1", "Im2", "Im3"}));
}

// Forms: Fm (50) is listed beside the images; `form` is its stream.
cos::Document with_form(const std::string& form, Objects more = {}) {
    SharedImages fixture;
    fixture.extra_xobjects = "/Fm 50 0 R";
    // Page 0 draws just the form, so the page itself needs none of the image names.
    fixture.contents[0] = "/Fm Do";
    fixture.extra = {{50, form}};
    // Later entries win in file(), so `more` may replace object 50 as well.
    for (auto& object : more) fixture.extra.push_back(std::move(object));
    return fixture.open();
}

// The page draws Fm and Fm draws B, so the page loses all twenty images and resources object 51
// loses A and C. Object 51 can be cut because it is an object of its own, in contrast to the next
// test.
TEST(BuildDocumentFromPages, FormsKeepWhatTheyDrawFromIndirectResources) {
    const cos::Document source = with_form(
        stream_text("/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources 51 0 R", "/B Do"),
        {{51, "<< /XObject << /A 10 0 R /B 11 0 R /C 12 0 R >> >>"}});
    const cos::Document extracted = built(source, {0});
    EXPECT_EQ(page_xobject_names(extracted, 0), sorted({"Fm"}));
    const cos::SharedObject form = page_xobject(extracted, 0, "Fm");
    ASSERT_TRUE(dictionary_of(*form));
    EXPECT_EQ(xobject_names_in(extracted, *dictionary_of(*form)), sorted({"B"}));
}

TEST(BuildDocumentFromPages, FormsWithDirectResourcesKeepThemWhole) {
    const cos::Document source = with_form(stream_text(
        "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /A 10 0 R /B "
        "11 0 R >> >>",
        "/B Do"));
    // The page's own dictionary is still cut to Fm; the form's direct resources don't stop that.
    const cos::Document extracted = built(source, {0});
    EXPECT_EQ(page_xobject_names(extracted, 0), sorted({"Fm"}));
    // A direct dictionary inside a form is never pruned.
    const cos::SharedObject form = page_xobject(extracted, 0, "Fm");
    // Stops here if Fm was lost, since page_xobject then returns a default object and the next
    // line dereferences the dictionary.
    ASSERT_TRUE(dictionary_of(*form));
    EXPECT_EQ(xobject_names_in(extracted, *dictionary_of(*form)), sorted({"A", "B"}));
}

// Forms F1..F{levels} (50, 51, ...) each drawing the next `draws` times from
// indirect resources (70, 71, ...) that also list an image nobody draws.
cos::Document nested_forms(int levels, int draws) {
    Objects more;
    for (int k = 1; k <= levels; ++k) {
        std::string content;
        // The last form has empty content and no /F entry, which ends the chain.
        if (k < levels) {
            for (int d = 0; d < draws; ++d) content += "/F Do\n";
        }
        // For k = 1 this is form 50 with resources 70, whose /F points to form 51.
        more.emplace_back(49 + k,
                          stream_text("/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources " +
                                          std::to_string(69 + k) + " 0 R",
                                      content));
        const std::string next = k < levels ? "/F " + std::to_string(50 + k) + " 0 R " : "";
        more.emplace_back(69 + k, "<< /XObject << " + next + "/Junk 10 0 R >> >>");
    }
    // The empty text given for object 50 is replaced by the first form, which `more` lists under
    // the same number.
    return with_form("", more);
}

// The XObject names of the resources of form F{level}, as the new document
// holds them.
std::vector<std::string> form_level_names(const cos::Document& document, int level) {
    cos::SharedObject form = page_xobject(document, 0, "Fm");
    // Level 1 is Fm itself, so level 3 takes two steps through /F.
    for (int k = 1; k < level; ++k) {
        const cos::SharedObject resources =
            cos::resolve_object(document, *cos::dict_get(*dictionary_of(*form), "Resources"));
        const cos::SharedObject xobjects =
            cos::resolve_object(document, *cos::dict_get(*dictionary_of(*resources), "XObject"));
        form = cos::resolve_object(document, *cos::dict_get(*dictionary_of(*xobjects), "F"));
    }
    return xobject_names_in(document, *dictionary_of(*form));
}

TEST(BuildDocumentFromPages, FormsBelowEightLevelsAreNotRead) {
    const cos::Document extracted = built(nested_forms(9, 1), {0});
    // Form 8 lost Junk, so it was still read and its resources cut.
    EXPECT_EQ(form_level_names(extracted, 8), sorted({"F"}));
    EXPECT_EQ(form_level_names(extracted, 9), sorted({"Junk"}));
}

TEST(BuildDocumentFromPages, AFormDrawnManyTimesIsReadOnce) {
    // Read again for every draw this would be 1000^7 readings.
    const cos::Document extracted = built(nested_forms(8, 1000), {0});
    // The seven forms that draw another must each lose Junk, so one reading has to record what the
    // form draws.
    for (int level = 1; level < 8; ++level) {
        EXPECT_EQ(form_level_names(extracted, level), sorted({"F"})) << level;
    }
    // The last form draws nothing, so its dictionary is not cut.
    EXPECT_EQ(form_level_names(extracted, 8), sorted({"Junk"}));
}

TEST(BuildDocumentFromPages, ATypeThreeWalkPastTheBudgetPrunesNothing) {
    // The font's resources reach 5,000 objects of two entries each.
    SharedImages fixture;
    fixture.resource_entries = "/Font << /T 60 0 R >>";
    std::string list;
    for (std::uint32_t i = 0; i < 5000; ++i) {
        // Numbers 1000 to 5999 stay clear of the fixture's own objects.
        list += std::to_string(1000 + i) + " 0 R ";
        fixture.extra.emplace_back(1000 + i, "[1 2]");
    }
    fixture.extra.emplace_back(
        60, "<< /Type /Font /Subtype /Type3 /Resources << /List [" + list + "] >> >>");
    // Page 0 draws only Im0 and Im1, so a full list means that the whole pruning step was given
    // up.
    EXPECT_EQ(page_xobject_names(built(fixture.open(), {0}), 0), all_images());
}

TEST(BuildDocumentFromPages, CarriesFourInformationEntriesAndNoDocumentStructure) {
    SharedImages fixture;
    // The title is three spaces, which counts as blank and so leaves no entry. The last three keys
    // must not be carried over, although Creator and Producer are standard ones.
    fixture.info =
        "<< /Title (   ) /Author (Ann) /Subject (Sub) /Keywords (k1 k2) /Creator (C) "
        "/Producer (P) /Custom (x) >>";
    // /OpenAction points to page object 100, which is not among the extracted pages, so carrying
    // it over would leave a target outside the new page list.
    fixture.catalog_entries =
        "/Outlines 91 0 R /PageLabels << /Nums [0 << /S /r >>] >> /PageMode /UseOutlines "
        "/OpenAction [100 0 R /Fit]";
    fixture.extra = {{91, "<< /Type /Outlines /First 92 0 R /Last 92 0 R /Count 1 >>"},
                     {92, "<< /Title (b) /Parent 91 0 R /Dest [102 0 R /Fit] >>"}};
    // Naming page 2 twice must give two pages, not one.
    const cos::Document extracted = built(fixture.open(), {2, 2});
    EXPECT_EQ(count_pages(extracted).value_or(0), 2u);
    EXPECT_FALSE(document_info_text(extracted, "Title"));
    EXPECT_EQ(document_info_text(extracted, "Author"), "Ann");
    EXPECT_EQ(document_info_text(extracted, "Subject"), "Sub");
    EXPECT_EQ(document_info_text(extracted, "Keywords"), "k1 k2");
    for (const char* gone : {"Creator", "Producer", "Custom"}) {
        EXPECT_FALSE(document_info_text(extracted, gone)) << gone;
    }
    // The catalog is found through the trailer, so the test doesn't depend on its number in the
    // new document.
    const cos::SharedObject catalog =
        cos::get_object(extracted, cos::trailer_root_ref(extracted.trailer)->number);
    for (const char* gone : {"Outlines", "PageLabels", "PageMode", "OpenAction"}) {
        EXPECT_FALSE(cos::dict_contains(*dictionary_of(*catalog), gone)) << gone;
    }
    auto saved = cos::save_document(extracted, cos::SaveOptions{});
    ASSERT_TRUE(saved);
    EXPECT_EQ(cos::testing::qpdf_check(*saved).exit_code, 0);
}

// The source has pages 0 to 9, so index 10 is the first one past the end; the message counts from
// one, hence page 11.
TEST(BuildDocumentFromPages, RefusesAPageThatDoesNotExist) {
    auto document =
        build_document_from_pages(SharedImages{}.open(), std::vector<std::uint64_t>{10});
    ASSERT_FALSE(document);
    EXPECT_EQ(document.error().message(), "page 11 does not exist");
}

// Starts {5, 0, 2, 2, 9} over 7 pages drop 0 and 9 and reduce to 2 and 5, which gives [0, 2), [2,
// 5) and [5, 7). The UINT64_MAX case checks that a huge step yields one part without wrapping, and
// the zero-page cases that no empty range appears.
TEST(SplitPoints, RangesOfEachRule) {
    using Ranges = std::vector<PartRange>;
    struct Case {
        std::uint64_t pages;
        SplitSpec rule;
        Ranges ranges;
    };
    const std::vector<Case> cases = {
        {7, {SplitSpec::Every{3}}, {{0, 3}, {3, 6}, {6, 7}}},
        {3, {SplitSpec::Every{0}}, {{0, 1}, {1, 2}, {2, 3}}},
        {7, {SplitSpec::Every{10}}, {{0, 7}}},
        {7, {SplitSpec::Every{7}}, {{0, 7}}},
        {7, {SplitSpec::Every{UINT64_MAX}}, {{0, 7}}},
        {7, {SplitSpec::Starts{{5, 0, 2, 2, 9}}}, {{0, 2}, {2, 5}, {5, 7}}},
        {7, {SplitSpec::Starts{{0, 7, 100}}}, {{0, 7}}},
        {0, {SplitSpec::Every{2}}, {}},
        {0, {SplitSpec::Starts{{1}}}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(split_points(c.pages, c.rule), c.ranges) << c.pages << " pages";
    }
}

}  // namespace
}  // namespace ts::organize
