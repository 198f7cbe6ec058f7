/*
 * Builds small documents from object text and compares the flags of a full scan with the expected
 * ones, then tests the glyph procedure search and the name classification directly. Objects are
 * numbered by their position in the list, and the references written inside the test strings rely
 * on that. Scans are compared as whole ColourUse values, so a flag set by mistake fails a test
 * just as a missing one does.
 */
#include "preflight/device_colour.hpp"

#include <gtest/gtest.h>

#include "preflight/test_document.hpp"

namespace ts::preflight {
namespace {

using testing::document_of;
using testing::TestObject;

// A catalog, a page tree of one page whose content is object 4, then `more`
// from object 5 on.
cos::Document page_with(std::string_view content, std::vector<TestObject> more = {},
                        std::string_view page_extra = "") {
    std::vector<TestObject> objects{
        {"<< /Type /Catalog /Pages 2 0 R >>"},
        {"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Contents 4 0 R {} >>",
                     page_extra)},
        {"", std::string(content)}};
    // The four fixed objects must stay in front: the first of `more` becomes object 5, the third
    // object 7. Adding a fixed object would shift the references in the tests below.
    objects.insert(objects.end(), more.begin(), more.end());
    return document_of(objects);
}

ColourUse scan(const cos::Document& document) {
    return scan_device_colour(document, collect_objects(document));
}

// Arguments follow the field order of ColourUse, since the braces fill it by position. The two
// default flags can be left out where a case has no default spaces.
ColourUse flags(bool gray, bool rgb, bool cmyk, bool default_rgb = false,
                bool default_cmyk = false) {
    return {gray, rgb, cmyk, default_rgb, default_cmyk};
}

TEST(ScanDeviceColour, PageContentOperators) {
    // The operator alone decides for g, rg and k, whatever the operand values. For cs the name
    // counts: "/RGB cs" sets nothing, while /CS /RGB in an inline image sets rgb.
    const std::pair<const char*, ColourUse> cases[] = {
        {"0 0 0 1 k", flags(false, false, true)},
        {"0.5 G", flags(true, false, false)},
        {"1 0 0 RG 0 g", flags(true, true, false)},
        {"/DeviceRGB cs", flags(false, true, false)},
        {"/DeviceCMYK CS", flags(false, false, true)},
        {"/RGB cs /CS0 cs 1 sc", flags(false, false, false)},
        {"BI /W 1 /H 1 /CS /RGB /BPC 8 ID \x01\x02\x03 EI", flags(false, true, false)},
        {"BI /W 1 /H 1 /CS [/I /G 1 <0000>] /BPC 8 ID \x01 EI", flags(true, false, false)},
        {"BI /W 1 /H 1 /ColorSpace /CMYK /BPC 8 ID \x01\x02\x03\x04 EI", flags(false, false, true)},
        {"BI /W 1 /H 1 /CS /CS0 /BPC 8 ID \x01 EI", flags(false, false, false)},
        {"q Q", flags(false, false, false)},
    };
    for (const auto& [content, expected] : cases)
        EXPECT_EQ(scan(page_with(content)), expected) << content;
}

TEST(ScanDeviceColour, ResourceNamesAreNotFollowed) {
    // A cs operand naming a resource sets nothing, even when the resource is
    // a device space.
    const cos::Document document =
        page_with("/CS0 cs", {}, "/Resources << /ColorSpace << /CS0 /DeviceRGB >> >>");
    // The page's ColorSpace entry is a dictionary here, not a name, and it is searched only for
    // DefaultRGB and DefaultCMYK, so the value of /CS0 is never classified.
    EXPECT_EQ(scan(document), flags(false, false, false));
}

TEST(ScanDeviceColour, ImagesFormsAndOtherStreams) {
    const cos::Document document = page_with(
        "q Q", {{"/Subtype /Image /ColorSpace /DeviceCMYK /Filter /NoSuchFilter", "x"},
                {"/Subtype /Image /ColorSpace [/Indexed /DeviceRGB 1 <000000FFFFFF>]", "1 g"},
                {"/Subtype /Form /BBox [0 0 1 1]", "1 0 0 rg"},
                {"/BBox [0 0 1 1] /ShadingType 1", "0 G"},
                {"/Subtype /PS /BBox [0 0 1 1]", "0 G"}});
    // The cmyk flag comes from the first image's dictionary, although its filter is unknown, and
    // rgb comes from the form. Gray stays false only if the data of the indexed image, the shading
    // and the PS stream, which all hold gray operators, is left unread.
    EXPECT_EQ(scan(document), flags(false, true, true));

    // Without a Subtype or ShadingType, the BBox alone makes the stream count as content, so its
    // "0 G" is read.
    const cos::Document pattern = page_with("q Q", {{"/PatternType 1 /BBox [0 0 1 1]", "0 G"}});
    EXPECT_EQ(scan(pattern), flags(true, false, false));
}

TEST(ScanDeviceColour, DefaultSpacesWithoutContent) {
    // The extra objects are 5, 6 and 7. Object 5 sets default_rgb through its own ColorSpace.
    // Object 7 holds DefaultCMYK and is reached both by itself and through the Resources of object
    // 6. The ICCBased array need not lead to a real profile, as only the key is looked for. The "0
    // rg" lacks two operands and still counts.
    const cos::Document document =
        page_with("0 g 0 rg 0 0 0 0 k", {{"<< /ColorSpace << /DefaultRGB [/ICCBased 7 0 R] >> >>"},
                                         {"<< /Resources 7 0 R >>"},
                                         {"<< /ColorSpace << /DefaultCMYK /DeviceCMYK >> >>"}});
    EXPECT_EQ(scan(document), flags(true, true, true, true, true));
}

TEST(ScanDeviceColour, ContentsArraysAndType3GlyphProcedures) {
    // Page contents given through an array object, and a glyph procedure that
    // carries none of the marks of a content stream.
    const cos::Document document = document_of({
        {"<< /Type /Catalog /Pages 2 0 R >>"},
        {"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Contents 4 0 R >>"},
        {"[5 0 R]"},
        {"", "0 g"},
        {"<< /Type /Font /Subtype /Type3 /CharProcs << /a 7 0 R >> >>"},
        {"", "1 0 0 rg"},
    });
    // Gray comes from object 5, reached through the array in object 4, and rgb from object 7,
    // reached through the font's CharProcs. If either reference were not collected, its stream
    // would be skipped and its flag would stay false.
    EXPECT_EQ(scan(document), flags(true, true, false));
}

TEST(CollectCharprocStreams, NestingBelowEightLevelsIsNotVisited) {
    // Wraps the font in the given number of dictionaries, so that it sits at exactly that depth.
    // Object 9 does not exist in the document, which does not matter: the reference is stored
    // without being resolved.
    const auto nested_font = [](int levels) {
        std::string text = "<< /Subtype /Type3 /CharProcs << /a 9 0 R >> >>";
        for (int i = 0; i < levels; ++i) text = "<< /K " + text + " >>";
        return text;
    };
    // The edge of the limit: eight wrappers put the font at depth 8, which is still examined, and
    // a ninth puts it at 9, which is not.
    const std::pair<int, bool> cases[] = {{0, true}, {8, true}, {9, false}};
    for (const auto& [levels, found] : cases) {
        const cos::Document document =
            document_of({{"<< /Type /Catalog >>"}, {nested_font(levels)}});
        const cos::SharedObject holder = cos::get_object(document, 2);
        // Stops the test here if the object did not parse as a dictionary, since the pointer is
        // dereferenced below.
        ASSERT_NE(holder->as_dict(), nullptr);
        ContentStreamSet streams;
        collect_charproc_streams(document, *holder->as_dict(), 0, streams);
        EXPECT_EQ(streams.contains(cos::Reference{9, 0}), found) << levels << " levels";
    }
    // Inside arrays each element counts one level more.
    const cos::Document in_array =
        document_of({{"<< /Type /Catalog >>"},
                     {"<< /A [[[<< /Subtype /Type3 /CharProcs << /a 9 0 R >> >>]]] >>"}});
    ContentStreamSet streams;
    // The value of /A is at depth 1, the two inner arrays at 2 and 3, and the font at 4, well
    // within the limit. The temporary holder lives until the end of the full expression, so the
    // dictionary stays valid during the call.
    collect_charproc_streams(in_array, *cos::get_object(in_array, 2)->as_dict(), 0, streams);
    EXPECT_TRUE(streams.contains(cos::Reference{9, 0}));
}

TEST(ClassifyColourSpaceName, AbbreviationsOnlyWhenAllowed) {
    // G and CMYK appear with the switch both on and off, so that only the switch explains the
    // difference. Indexed is no device space and sets nothing either way.
    const std::tuple<const char*, bool, ColourUse> cases[] = {
        {"DeviceGray", false, flags(true, false, false)},
        {"DeviceRGB", false, flags(false, true, false)},
        {"DeviceCMYK", false, flags(false, false, true)},
        {"G", false, flags(false, false, false)},
        {"G", true, flags(true, false, false)},
        {"RGB", true, flags(false, true, false)},
        {"CMYK", true, flags(false, false, true)},
        {"CMYK", false, flags(false, false, false)},
        {"Indexed", true, flags(false, false, false)},
    };
    for (const auto& [name, abbreviations, expected] : cases) {
        // Needs a new value for each case, because classification never clears a flag.
        ColourUse use;
        classify_colour_space_name(use, name, abbreviations);
        EXPECT_EQ(use, expected) << name << " " << abbreviations;
    }
}

}  // namespace
}  // namespace ts::preflight
