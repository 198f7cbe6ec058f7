#include "forms/check_appearance.hpp"

#include <gtest/gtest.h>

#include "cos/stream.hpp"
#include "forms/testing/form_pdf.hpp"

namespace ts::forms {
namespace {

using testing::FormPdf;

// A document whose object 2 is a widget with these entries.
cos::Document widget_document(std::string_view entries) {
    FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog >>");
    pdf.object(2, fmt::format("<< /Type /Annot /Subtype /Widget {} >>", entries));
    return pdf.open();
}

FieldWidget widget_of(std::array<double, 4> rect) {
    FieldWidget widget;
    widget.object = {2, 0};
    widget.rect = rect;
    return widget;
}

struct Drawn {
    std::string content;
    const cos::Dictionary* dict = nullptr;
    cos::SharedObject object;
};

Drawn drawn(const cos::Document& document, const cos::Object& ref) {
    Drawn result;
    result.object = cos::resolve_object(document, ref);
    const cos::Stream* stream = result.object->as_stream();
    if (!stream) return result;
    result.dict = &stream->dict;
    const auto bytes = cos::decode_stream(*stream, 1 << 20);
    if (bytes) result.content.assign(bytes->begin(), bytes->end());
    return result;
}

const cos::Dictionary& normal_states(const cos::Dictionary& ap) {
    return *cos::dict_get(ap, "N")->as_dict();
}

TEST(BuildCheckAppearance, TenByTenCheckBoxExactContent) {
    cos::Document document = widget_document("");
    const cos::Dictionary ap =
        build_check_appearance(document, widget_of({0, 0, 10, 10}), FieldKind::CheckBox, "Yes");
    ASSERT_EQ(ap.size(), 1u);
    const cos::Dictionary& states = normal_states(ap);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states.entries[0].key, "Yes");
    EXPECT_EQ(states.entries[1].key, "Off");
    const Drawn on = drawn(document, states.entries[0].value);
    const Drawn off = drawn(document, states.entries[1].value);
    EXPECT_EQ(on.content, "0 G\n1 w 1 J 1 j\n2.2 5 m 4.2 2.8 l 8 7.5 l S\n");
    EXPECT_EQ(off.content, "");
    ASSERT_NE(on.dict, nullptr);
    EXPECT_EQ(on.dict->entries[0].key, "Type");
    EXPECT_EQ(on.dict->entries[1].key, "Subtype");
    EXPECT_EQ(on.dict->entries[2].key, "BBox");
    EXPECT_EQ(cos::dict_get(*on.dict, "Resources"), nullptr);
    EXPECT_EQ(cos::dict_get(*on.dict, "Matrix"), nullptr);
    // The on appearance is stored first.
    EXPECT_LT(states.entries[0].value.as_ref()->number, states.entries[1].value.as_ref()->number);
}

TEST(BuildCheckAppearance, GlyphFollowsCaptionAndKind) {
    struct Case {
        std::string entries;
        FieldKind kind;
        std::string expected;
    };
    const Case cases[] = {
        {"", FieldKind::Radio,
         "0 g\n7.5 5 m 7.5 6.381 6.381 7.5 5 7.5 c 3.619 7.5 2.5 6.381 2.5 5 c 2.5 3.619 3.619 "
         "2.5 5 2.5 c 6.381 2.5 7.5 3.619 7.5 5 c f\n"},
        {"/MK << /CA (u) >>", FieldKind::Radio, "0 g\n5 8 m 8 5 l 5 2 l 2 5 l h f\n"},
        {"/MK << /CA (u) >>", FieldKind::CheckBox, "0 g\n5 8 m 8 5 l 5 2 l 2 5 l h f\n"},
        {"/MK << /CA (8) >>", FieldKind::CheckBox,
         "0 G\n1 w 1 J\n2.5 2.5 m 7.5 7.5 l S\n2.5 7.5 m 7.5 2.5 l S\n"},
        {"/MK << /CA (n) >>", FieldKind::CheckBox, "0 g\n2.8 2.8 4.4 4.4 re f\n"},
        {"/MK << /CA (4) >>", FieldKind::Radio, "0 G\n1 w 1 J 1 j\n2.2 5 m 4.2 2.8 l 8 7.5 l S\n"},
        {"/MK << /CA (uu) >>", FieldKind::CheckBox,
         "0 G\n1 w 1 J 1 j\n2.2 5 m 4.2 2.8 l 8 7.5 l S\n"},
        {"/MK 5", FieldKind::Radio,
         "0 g\n7.5 5 m 7.5 6.381 6.381 7.5 5 7.5 c 3.619 7.5 2.5 6.381 2.5 5 c 2.5 3.619 3.619 "
         "2.5 5 2.5 c 6.381 2.5 7.5 3.619 7.5 5 c f\n"},
    };
    for (const Case& c : cases) {
        cos::Document document = widget_document(c.entries);
        const cos::Dictionary ap =
            build_check_appearance(document, widget_of({0, 0, 10, 10}), c.kind, "On");
        EXPECT_EQ(drawn(document, normal_states(ap).entries[0].value).content, c.expected)
            << c.entries;
    }
}

TEST(BuildCheckAppearance, StarHasTenPointsAroundTheCentre) {
    cos::Document document = widget_document("/MK << /CA (H) >>");
    const cos::Dictionary ap =
        build_check_appearance(document, widget_of({0, 0, 100, 100}), FieldKind::CheckBox, "On");
    const std::string content = drawn(document, normal_states(ap).entries[0].value).content;
    // Point 0 is straight up at the outer radius, point 5 straight down at the inner.
    EXPECT_TRUE(content.starts_with("0 g\n50 82 m ")) << content;
    EXPECT_NE(content.find(" l 50 37.776 l "), std::string::npos) << content;
    EXPECT_EQ(std::count(content.begin(), content.end(), 'l'), 9);
    EXPECT_TRUE(content.ends_with(" h f\n"));
}

TEST(BuildCheckAppearance, RotatedWidgetTurnsTheForm) {
    cos::Document document = widget_document("/MK << /R 90 >>");
    const cos::Dictionary ap =
        build_check_appearance(document, widget_of({10, 10, 50, 30}), FieldKind::CheckBox, "On");
    const Drawn on = drawn(document, normal_states(ap).entries[0].value);
    // s = 20, line width 2, centre (10, 20) of a 20 by 40 form.
    EXPECT_EQ(on.content, "0 G\n2 w 1 J 1 j\n4.4 20 m 8.4 15.6 l 16 25 l S\n");
    const cos::Array* bbox = cos::dict_get(*on.dict, "BBox")->as_array();
    ASSERT_NE(bbox, nullptr);
    EXPECT_EQ((*bbox)[2].as_number(), 20.0);
    EXPECT_EQ((*bbox)[3].as_number(), 40.0);
    const cos::Array* matrix = cos::dict_get(*on.dict, "Matrix")->as_array();
    ASSERT_NE(matrix, nullptr);
    const double expected[] = {0, 1, -1, 0, 40, 0};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ((*matrix)[i].as_number(), expected[i]);
}

TEST(BuildCheckAppearance, BorderAndBackgroundInBothStates) {
    cos::Document document = widget_document("/MK << /BG [1] /BC [0 0 1] >> /BS << /S /I /W 1 >>");
    const cos::Dictionary ap =
        build_check_appearance(document, widget_of({0, 0, 10, 10}), FieldKind::CheckBox, "A#20B");
    const cos::Dictionary& states = normal_states(ap);
    EXPECT_EQ(states.entries[0].key, "A B");
    const Drawn on = drawn(document, states.entries[0].value);
    const Drawn off = drawn(document, states.entries[1].value);
    EXPECT_TRUE(off.content.starts_with("1 g\n0 0 10 10 re f\n")) << off.content;
    EXPECT_NE(off.content.find("0 0 1 RG"), std::string::npos) << off.content;
    EXPECT_EQ(on.content, off.content + "0 G\n1 w 1 J 1 j\n2.2 5 m 4.2 2.8 l 8 7.5 l S\n");
}

TEST(BuildCheckAppearance, WidgetThatIsNoDictionaryGetsTheDefaultGlyph) {
    FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog >>");
    pdf.object(2, "[1 2 3]");
    cos::Document document = pdf.open();
    const cos::Dictionary ap =
        build_check_appearance(document, widget_of({0, 0, 10, 10}), FieldKind::CheckBox, "On");
    EXPECT_EQ(drawn(document, normal_states(ap).entries[0].value).content,
              "0 G\n1 w 1 J 1 j\n2.2 5 m 4.2 2.8 l 8 7.5 l S\n");
}

TEST(FilledPolygon, WritesClosedFilledPath) {
    EXPECT_EQ(filled_polygon({{0, 0}, {1.5, 0}, {0, 2}}), "0 g\n0 0 m 1.5 0 l 0 2 l h f\n");
    EXPECT_EQ(filled_polygon({}), "0 g\nh f\n");
}

}  // namespace
}  // namespace ts::forms
