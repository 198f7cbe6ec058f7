/*
 * Runs short XML strings through xfdf_annotation_dictionary and compares the entries that come
 * back. The helpers do the common work: read parses one element and converts it for a fixed page
 * reference, reals builds an expected array, and expect_entry looks a key up and compares its
 * value. The tests go from the required rectangle through attributes, line endings and callouts to
 * child elements, and check for absent entries as well as present ones.
 */
#include "xfdf/xfdf_annotation.hpp"

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace ts::xfdf {
namespace {

constexpr cos::Reference kPageRef{3, 0};

// The parsed document dies on return, so the dictionary must not keep views into the XML. A parse
// failure is recorded but does not stop the call.
std::optional<cos::Dictionary> read(std::string_view xml, std::string_view subtype = "Square") {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_buffer(xml.data(), xml.size()));
    return xfdf_annotation_dictionary(document.document_element(), subtype, kPageRef);
}

cos::Object reals(std::vector<double> numbers) {
    cos::Array array;
    for (const double n : numbers) array.push_back(cos::Object::real(n));
    return cos::Object(std::move(array));
}

// The null check returns from this helper alone, so the calling test goes on to its next
// expectation.
void expect_entry(const cos::Dictionary& dict, std::string_view key, const cos::Object& value) {
    const cos::Object* found = cos::dict_get(dict, key);
    ASSERT_NE(found, nullptr) << key;
    EXPECT_TRUE(cos::objects_equal(*found, value)) << key;
}

// "1,2,x,3,4" passes because the unreadable "x" is dropped and four numbers remain, while three or
// five numbers give no dictionary. Commas and semicolons both separate.
TEST(XfdfAnnotationDictionary, RectMustHoldFourFiniteNumbers) {
    const std::vector<std::pair<std::string_view, bool>> cases = {
        {R"(<s rect="1,2,3"/>)", false},
        {R"(<s rect="1,2,3,4,5"/>)", false},
        {R"(<s/>)", false},
        {R"(<s rect="1, 2, 3, 4"/>)", true},
        {R"(<s rect="1;2;3;4"/>)", true},
        {R"(<s rect="1,2,x,3,4"/>)", true},
        {R"(<s rect="1,2,inf,4"/>)", false},
        {R"(<s rect="nan,2,3,4"/>)", false},
    };
    for (const auto& [xml, built] : cases) {
        SCOPED_TRACE(xml);
        EXPECT_EQ(read(xml).has_value(), built);
    }
    // The corners stay in the order given, without sorting, and the whole key list is compared so
    // that an extra entry fails too.
    const auto dict = read(R"(<s rect="30,40,10,20"/>)");
    ASSERT_TRUE(dict);
    std::vector<std::string> keys;
    for (const auto& entry : dict->entries) keys.push_back(entry.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Type", "Subtype", "P", "Rect", "F"}));
    expect_entry(*dict, "Rect", reals({30, 40, 10, 20}));
    expect_entry(*dict, "P", cos::Object(kPageRef));
    expect_entry(*dict, "F", cos::Object::integer(4));  // print by default
}

TEST(XfdfAnnotationDictionary, FlagsReplyTypeColoursOpacityAndWidth) {
    struct Case {
        std::string_view attributes;
        std::string_view key;
        // Empty means the key must be missing from the dictionary.
        std::optional<cos::Object> value;
    };
    const double orange = 128.0 / 255.0;
    // Print is 4 and NoView 32, hence 36; flags that are present but unknown or empty give 0,
    // unlike a missing attribute, which gives 4. A colour is read in pairs of characters, so "+F"
    // counts as 15 and gives 15/255. Opacity is clamped to 0..1, but a leading space or an
    // infinite value drops the entry.
    const std::vector<Case> cases = {
        {R"(flags="Print, NoView")", "F", cos::Object::integer(36)},
        {R"(flags="unknown")", "F", cos::Object::integer(0)},
        {R"(flags="")", "F", cos::Object::integer(0)},
        {R"(replyType="GROUP")", "RT", cos::Object::name("Group")},
        {R"(replyType="reply")", "RT", cos::Object::name("R")},
        {R"(color="#FF8000")", "C", reals({1, orange, 0})},
        {R"(color="##ff8000")", "C", reals({1, orange, 0})},
        {R"(color=" FF8000 ")", "C", reals({1, orange, 0})},
        {R"(color="+F+F+F")", "C", reals({15 / 255.0, 15 / 255.0, 15 / 255.0})},
        {R"(color="#FF800")", "C", std::nullopt},
        {R"(color="#FF80000")", "C", std::nullopt},
        {R"(interior-color="000000")", "IC", reals({0, 0, 0})},
        {R"(opacity="1.7")", "CA", cos::Object::real(1)},
        {R"(opacity="-1")", "CA", cos::Object::real(0)},
        {R"(opacity=" 0.5")", "CA", std::nullopt},
        {R"(opacity="inf")", "CA", std::nullopt},
        {R"(width="nan")", "BS", std::nullopt},
        {R"(coords="")", "QuadPoints", reals({})},
        {R"(coords="1,2,inf,3")", "QuadPoints", reals({1, 2, 3})},
        {R"(start="1,2" end="3,4,5")", "L", std::nullopt},
        {R"(start="1,2" end="3,4")", "L", reals({1, 2, 3, 4})},
        {R"(name="n" title="t" date="D:2020")", "NM", cos::Object(cos::text_string_object("n"))},
        {R"(icon="Comment")", "Name", cos::Object::name("Comment")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        const auto dict = read("<s rect=\"0,0,1,1\" " + std::string(c.attributes) + "/>");
        ASSERT_TRUE(dict);
        if (c.value) {
            expect_entry(*dict, c.key, *c.value);
        } else {
            EXPECT_EQ(cos::dict_get(*dict, c.key), nullptr);
        }
    }
    // A negative width becomes 0 and keeps the border style, where "nan" above drops it.
    const auto border = read(R"(<s rect="0,0,1,1" width="-2"/>)");
    ASSERT_TRUE(border);
    const cos::Dictionary& bs = *cos::dict_get(*border, "BS")->as_dict();
    expect_entry(bs, "W", cos::Object::real(0));
    expect_entry(bs, "S", cos::Object::name("S"));
    EXPECT_EQ(cos::dict_get(*border, "Border"), nullptr);
}

TEST(XfdfAnnotationDictionary, LineEndingsAndCallouts) {
    const auto none = cos::Object::name("None");
    // Without a callout the missing end is filled with None to make a pair; with one, the head
    // stands alone as a single name.
    const auto plain = read(R"(<s rect="0,0,1,1" head="OpenArrow"/>)");
    expect_entry(*plain, "LE", cos::Object(cos::Array{cos::Object::name("OpenArrow"), none}));
    const auto callout =
        read(R"(<s rect="0,0,1,1" head="OpenArrow" callout="1,2,3,4" fringe="1,1,1,1"/>)");
    expect_entry(*callout, "LE", cos::Object::name("OpenArrow"));
    expect_entry(*callout, "CL", reals({1, 2, 3, 4}));
    expect_entry(*callout, "RD", reals({1, 1, 1, 1}));
    expect_entry(*callout, "IT", cos::Object::name("FreeTextCallout"));
    // A callout with only a tail gets no LE, and an explicit intent replaces FreeTextCallout.
    const auto headless =
        read(R"(<s rect="0,0,1,1" tail="Butt" callout="1,2,3,4,5,6" intent="X"/>)");
    EXPECT_EQ(cos::dict_get(*headless, "LE"), nullptr);
    expect_entry(*headless, "IT", cos::Object::name("X"));
    // Five numbers make no callout, and the well-formed fringe and the default intent go with it.
    const auto five = read(R"(<s rect="0,0,1,1" callout="1,2,3,4,5" fringe="1,1,1,1"/>)");
    for (const std::string_view key : {"CL", "RD", "IT"}) {
        EXPECT_EQ(cos::dict_get(*five, key), nullptr) << key;
    }
}

TEST(XfdfAnnotationDictionary, ChildElements) {
    // "\n" and "\r\n" each become one "\r". The fifth vertex has no partner and is dropped. An
    // empty gesture still gives an empty array, while the unknown child gives nothing.
    const auto dict = read(
        "<s rect=\"0,0,1,1\"><contents>a\nb\r\nc</contents><vertices>1,2,3,4,5</vertices>"
        "<inklist><gesture>1,2;3,4</gesture><gesture/><other/></inklist>"
        "<defaultappearance>/Helv 12 Tf</defaultappearance><popup rect=\"1,1,1,1\"/></s>");
    ASSERT_TRUE(dict);
    expect_entry(*dict, "Contents", cos::Object(cos::text_string_object("a\rb\rc")));
    expect_entry(*dict, "Vertices", reals({1, 2, 3, 4}));
    expect_entry(*dict, "InkList", cos::Object(cos::Array{reals({1, 2, 3, 4}), reals({})}));
    expect_entry(*dict, "DA", cos::Object::string("/Helv 12 Tf"));
    EXPECT_EQ(cos::dict_get(*dict, "Popup"), nullptr);
    // One number holds no full pair, so Vertices is left out, whereas an empty inklist still gives
    // an empty InkList.
    const auto one = read(R"(<s rect="0,0,1,1"><vertices>1</vertices><inklist/></s>)");
    EXPECT_EQ(cos::dict_get(*one, "Vertices"), nullptr);
    expect_entry(*one, "InkList", cos::Object(cos::Array{}));
}

}  // namespace
}  // namespace ts::xfdf
