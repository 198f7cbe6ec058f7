/*
 * Builds small template and XDP texts, runs them through parse_xfa_template and compares the
 * resulting tree, page set, warnings or error with expected values. Most tests pass XML fragments
 * through root_of, which fills a root subform, has in_template add the namespaced template element
 * and lets parsed unwrap the result. Tests about the template element itself, the form packet or
 * failures build the text themselves. No state is shared between tests, so they can run in any
 * order.
 */
#include "xfa/template_parser.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace ts::xfa {
namespace {

constexpr std::string_view kNs = "http://www.xfa.org/schema/xfa-template/3.3/";

std::string in_template(std::string_view inner) {
    return fmt::format("<template xmlns=\"{}\">{}</template>", kNs, inner);
}

// On failure this records a non-fatal test failure with the parser's message and hands back a
// default XfaTemplate, so the calling test keeps running. Callers that index into children should
// therefore assert the size first.
XfaTemplate parsed(std::string_view text) {
    auto result = parse_xfa_template(text);
    EXPECT_TRUE(result.has_value()) << (result ? "" : result.error().message());
    return result ? std::move(*result) : XfaTemplate{};
}

// Keeps only the root subform; warnings and page number fields of the template are dropped, so
// tests about those call parsed directly.
XfaSubform root_of(std::string_view root_inner, std::string_view attributes = "name=\"form1\"") {
    return parsed(in_template(fmt::format("<subform {}>{}</subform>", attributes, root_inner)))
        .root;
}

// The core sits inside the innermost subform: nested(2, "x") gives
// <subform><subform>x</subform></subform>, and zero levels give the core alone.
std::string nested(std::size_t levels, std::string_view core) {
    std::string text;
    for (std::size_t i = 0; i < levels; ++i) text += "<subform>";
    text += core;
    for (std::size_t i = 0; i < levels; ++i) text += "</subform>";
    return text;
}

// Throws std::bad_variant_access when the node holds another kind. The reference points into the
// node, so the tree must outlive it.
const XfaSubform& subform(const XfaNode& node) { return std::get<XfaSubform>(node.record); }

// A missing or unreadable min counts as 1. A missing max becomes 1 or min, whichever is larger, so
// min 3 gives max 3 but min 0 gives max 1. A max of -1 means no limit and comes back as nullopt.
// Counts are capped at 1000, and initial is forced into the range: 0 rises to a min of 2, and 7
// drops to a max of 5.
TEST(ParseXfaTemplate, ReadsOccurrence) {
    const struct {
        std::string_view occur;
        std::uint64_t min;
        std::optional<std::uint64_t> max;
        std::uint64_t initial;
    } cases[] = {
        {"", 1, 1, 1},
        {"<occur min=\"3\"/>", 3, 3, 3},
        {"<occur max=\"-1\"/>", 1, std::nullopt, 1},
        {"<occur min=\"5000\"/>", 1000, 1000, 1000},
        {"<occur min=\"2\" initial=\"0\"/>", 2, 2, 2},
        {"<occur initial=\"7\" max=\"5\"/>", 1, 5, 5},
        {"<occur min=\"0\"/>", 0, 1, 0},
        {"<occur min=\"x\" max=\"+4\"/>", 1, 4, 1},
    };
    for (const auto& c : cases) {
        const XfaSubform root = root_of(fmt::format("<subform>{}</subform>", c.occur));
        ASSERT_EQ(root.children.size(), 1u);
        const XfaSubform& child = subform(root.children[0]);
        EXPECT_EQ(child.occur_min, c.min) << c.occur;
        EXPECT_EQ(child.occur_max, c.max) << c.occur;
        EXPECT_EQ(child.occur_initial, c.initial) << c.occur;
    }
}

// Sizes are in points, so 8.5in is 612 and 11in is 792, which is also the size used without a
// medium. Landscape swaps the two sides. Sides are held between 1 and 14400: 300in would be 21600.
// A page area without a content area gets one covering the page. A content area 20in wide (1440)
// is cut to the page's 612, while its negative x is kept.
TEST(ParseXfaTemplate, ReadsPageAreasAndContentAreas) {
    const struct {
        std::string_view page_area;
        double width, height;
        XfaContentArea content;
    } cases[] = {
        {"<pageArea/>", 612, 792, {0, 0, 612, 792}},
        {"<pageArea><medium short=\"8.5in\" long=\"11in\"/></pageArea>",
         612,
         792,
         {0, 0, 612, 792}},
        {"<pageArea><medium short=\"8.5in\" long=\"11in\" orientation=\"landscape\"/></pageArea>",
         792,
         612,
         {0, 0, 792, 612}},
        {"<pageArea><medium short=\"0\" long=\"300in\"/></pageArea>", 1, 14400, {0, 0, 1, 14400}},
        {"<pageArea><contentArea x=\"-5pt\" w=\"20in\" h=\"1in\"/></pageArea>",
         612,
         792,
         {-5, 0, 612, 72}},
    };
    for (const auto& c : cases) {
        const XfaSubform root = root_of(fmt::format("<pageSet>{}</pageSet>", c.page_area));
        ASSERT_TRUE(root.page_set.has_value());
        ASSERT_EQ(root.page_set->size(), 1u);
        const XfaPageArea& area = (*root.page_set)[0];
        EXPECT_EQ(area.width, c.width) << c.page_area;
        EXPECT_EQ(area.height, c.height) << c.page_area;
        ASSERT_EQ(area.content_areas.size(), 1u);
        EXPECT_EQ(area.content_areas[0].x, c.content.x) << c.page_area;
        EXPECT_EQ(area.content_areas[0].w, c.content.w) << c.page_area;
        EXPECT_EQ(area.content_areas[0].h, c.content.h) << c.page_area;
        // Without an occur element a page area may appear from zero times to without limit, unlike
        // a subform, which defaults to exactly one.
        EXPECT_EQ(area.occur_min, 0u);
        EXPECT_EQ(area.occur_max, std::nullopt);
    }
    // Nested page sets are flattened after their parent's page areas; the
    // template's own page set serves a root without one.
    const XfaTemplate form = parsed(
        in_template("<subform name=\"f\"/><pageSet><pageSet><pageArea name=\"inner\"/></pageSet>"
                    "<pageArea name=\"outer\"><occur min=\"1\" max=\"2\"/><field "
                    "name=\"pn\"/></pageArea></pageSet>"));
    ASSERT_EQ(form.root.page_set->size(), 2u);
    EXPECT_EQ((*form.root.page_set)[0].name, "outer");
    EXPECT_EQ((*form.root.page_set)[0].occur_max, 2u);
    EXPECT_EQ((*form.root.page_set)[0].children.size(), 1u);
    EXPECT_EQ((*form.root.page_set)[1].name, "inner");
}

// Layout names are trimmed but case-sensitive, so " tb " is read while "TB" falls back to
// Position. A subformSet becomes an ordinary Subform node, and the unknown element adds no child,
// which leaves five. In columnWidths the unreadable "x" is skipped instead of ending the list.
TEST(ParseXfaTemplate, ReadsSubformProperties) {
    const XfaSubform root = root_of(
        "<subform layout=\" tb \" columnWidths=\"1in x 2cm\"><breakBefore targetType=\"pageArea\"/>"
        "<overflow leader=\"\"/></subform><subformSet layout=\"lr-tb\"/><subform layout=\"TB\">"
        "<break before=\"contentArea\"/><breakAfter/></subform>"
        "<area name=\"a\"><draw><value><text>hi</text></value></draw></area>"
        "<exclGroup layout=\"row\"><field name=\"r1\"/><subform/><field name=\"r2\"/>"
        "<assist><toolTip> </toolTip></assist></exclGroup><unknown/>");
    ASSERT_EQ(root.children.size(), 5u);
    const XfaSubform& first = subform(root.children[0]);
    EXPECT_EQ(first.layout, ContainerLayout::Tb);
    ASSERT_EQ(first.column_widths.size(), 2u);
    EXPECT_EQ(first.column_widths[0], 72);
    EXPECT_NEAR(first.column_widths[1], 56.69, 0.01);
    EXPECT_TRUE(first.break_before);
    EXPECT_FALSE(first.break_after);
    EXPECT_EQ(first.overflow_leader, "");
    EXPECT_EQ(subform(root.children[1]).layout, ContainerLayout::Tb);
    EXPECT_EQ(root.children[1].kind(), XfaNodeKind::Subform);
    const XfaSubform& third = subform(root.children[2]);
    // The older break element and the breakBefore and breakAfter elements set the same flags, and
    // a bare breakAfter is enough.
    EXPECT_EQ(third.layout, ContainerLayout::Position);
    EXPECT_TRUE(third.break_before);
    EXPECT_TRUE(third.break_after);
    const XfaArea& area = std::get<XfaArea>(root.children[3].record);
    EXPECT_EQ(std::get<std::string>(std::get<XfaDraw>(area.children[0].record).value), "hi");
    // An exclusion group keeps only its fields, so the subform between r1 and r2 is left out. A
    // tooltip of white space alone counts as none.
    const XfaExclGroup& group = std::get<XfaExclGroup>(root.children[4].record);
    EXPECT_EQ(group.fields.size(), 2u);
    EXPECT_EQ(group.layout, ContainerLayout::Row);
    EXPECT_EQ(group.tooltip, std::nullopt);
}

// Reasons are compared as prefixes, so the XML reader's own wording after "template XML: " can
// change freely. The first two cases differ by namespace: a bare template element holding just a
// page set is not taken for a template, while a namespaced one is found and then lacks its root.
// In the last case, 1024 subforms plus the template element make 1025 levels.
TEST(ParseXfaTemplate, FailsWithItsReasons) {
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        {"<template><pageSet/></template>", "no <template> element"},
        {in_template("<pageSet/>"), "the template has no root subform"},
        {"<template><subform", "template XML: "},
        {"<!DOCTYPE template><template><subform/></template>", "template XML: document type"},
        {in_template(nested(1024, "")),
         "the template nests XML elements 1025 deep, past the 1024 the reader accepts"},
    };
    for (const auto& c : cases) {
        auto result = parse_xfa_template(c.text);
        ASSERT_FALSE(result.has_value()) << c.reason;
        EXPECT_TRUE(std::holds_alternative<XfaError::TemplateUnreadable>(result.error().value()));
        EXPECT_TRUE(
            result.error().message().starts_with("the XFA template could not be read: " + c.reason))
            << result.error().message();
    }
    // 1024 levels in all (the template element is one of them) still parse.
    EXPECT_TRUE(parse_xfa_template(in_template(nested(1023, ""))).has_value());
    // The two million a and b elements, plus template and subform, come to 2,000,002, just over
    // kTemplateNodeLimit.
    std::string many = "<template><subform>";
    for (int i = 0; i < 1'000'000; ++i) many += "<a/><b/>";
    many += "</subform></template>";
    EXPECT_FALSE(parse_xfa_template(many).has_value());
}

TEST(ParseXfaTemplate, FindsTheTemplateElementAndLeavesOutDeepContainers) {
    EXPECT_TRUE(parse_xfa_template("<template><subform/></template>").has_value());
    // With several subforms directly under the template, the first becomes the root.
    const XfaTemplate two = parsed(in_template("<subform name=\"a\"/><subform name=\"b\"/>"));
    EXPECT_EQ(two.root.props.name, "a");
    // Field 64 levels below the root is kept; 65 is not.
    for (const std::size_t levels : {63u, 64u}) {
        // The wrapping subforms sit below the root, so 63 of them put the field at level 64 and 64
        // put it at 65. Both texts stay far below the XML nesting limit, so parsing succeeds and
        // only the field goes missing; the walk then ends on a subform without children.
        const XfaSubform root = root_of(nested(levels, "<field name=\"deep\"/>"));
        const XfaNode* at = root.children.empty() ? nullptr : &root.children[0];
        std::size_t depth = 1;
        while (at != nullptr && at->kind() == XfaNodeKind::Subform &&
               !subform(*at).children.empty()) {
            at = &subform(*at).children[0];
            ++depth;
        }
        EXPECT_EQ(at != nullptr && at->kind() == XfaNodeKind::Field, levels == 63) << levels;
    }
}

// Form nodes are paired with template nodes by name and by position among siblings of that name,
// whatever their element kind. The first A takes over access, presence and caption text from its
// form counterpart.
TEST(ParseXfaTemplate, LaysTheFormPacketOverTheTemplate) {
    const std::string xdp = fmt::format(
        "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template xmlns=\"{}\"><subform "
        "name=\"f\">"
        "<field name=\"A\"><caption><value><text>old</text></value></caption></field>"
        "<field name=\"A\"/><subform name=\"A\"/><field name=\"B\" "
        "presence=\"hidden\"/></subform></template>"
        "<form xmlns=\"http://www.xfa.org/schema/xfa-form/2.8/\"><subform name=\"f\" "
        "presence=\"invisible\">"
        "<field name=\"A\" access=\"readOnly\" "
        "presence=\"hidden\"><caption><value><text>new</text></value>"
        "</caption></field><field name=\"A\" access=\" readOnly\"/><field name=\"A\" "
        "presence=\"hidden\"/>"
        "<field name=\"B\"/></subform></form></xdp:xdp>",
        kNs);
    const XfaTemplate form = parsed(xdp);
    EXPECT_EQ(form.root.props.presence, XfaPresence::Invisible);
    const XfaField& first = std::get<XfaField>(form.root.children[0].record);
    EXPECT_EQ(first.access, XfaAccess::ReadOnly);
    EXPECT_EQ(first.props.presence, XfaPresence::Hidden);
    EXPECT_EQ(std::get<std::string>(first.caption->value), "new");
    // The form's " readOnly" has a leading space and is not trimmed, so it is not recognised and
    // the field stays Open.
    EXPECT_EQ(std::get<XfaField>(form.root.children[1].record).access, XfaAccess::Open);
    // The third form field A matches the third template node named A, a subform.
    EXPECT_EQ(form.root.children[2].props().presence, XfaPresence::Hidden);
    // Without a presence attribute the template's stays.
    EXPECT_EQ(form.root.children[3].props().presence, XfaPresence::Hidden);
}

// Only scripts of the ready and layoutReady events count, which is why the click script of n is
// ignored and its later event makes it a PageNumber. When a script asks for both, as in c, the
// page count wins. A field without an id and a field inside an exclusion group are not listed.
// Fields of page areas are, here after those of the body.
TEST(ParseXfaTemplate, ListsPageNumberFields) {
    const XfaTemplate form = parsed(in_template(
        "<subform name=\"f\"><field id=\"c\"><event activity=\"ready\"><script>pageCount() "
        "layout.page(this)"
        "</script></event></field><field id=\"n\"><event "
        "activity=\"click\"><script>pageCount()</script></event>"
        "<event activity=\"layoutReady\"><script>xfa.layout.page(this)</script></event></field>"
        "<field><event activity=\"ready\"><script>pageCount()</script></event></field>"
        "<exclGroup><field id=\"g\"><event "
        "activity=\"ready\"><script>pageCount()</script></event></field>"
        "</exclGroup><pageSet><pageArea><field id=\"p\"><event "
        "activity=\"ready\"><script>layout.absPage(0)"
        "</script></event></field></pageArea></pageSet></subform>"));
    ASSERT_EQ(form.page_number_fields.size(), 3u);
    EXPECT_EQ(form.page_number_fields[0].id, "c");
    EXPECT_EQ(form.page_number_fields[0].kind, PageNumberKind::PageCount);
    EXPECT_EQ(form.page_number_fields[1].id, "n");
    EXPECT_EQ(form.page_number_fields[1].kind, PageNumberKind::PageNumber);
    EXPECT_EQ(form.page_number_fields[2].id, "p");
}

// 1001 items is one past the limit, and "%%" is not base64. Neither fails the parse; each adds a
// warning, and the list is compared in order.
TEST(ParseXfaTemplate, CollectsWarningsAndCopiesDeeply) {
    std::string list = "<items>";
    for (int i = 0; i < 1001; ++i) list += "<text>x</text>";
    list += "</items>";
    const XfaTemplate form =
        parsed(in_template("<subform name=\"f\"><field name=\"c\">" + list +
                           "</field><draw><value><image>%%</image></value></draw>"
                           "</subform>"));
    EXPECT_EQ(form.warnings,
              (std::vector<std::string>{
                  "the choice list c has more than 1000 items; the rest are left out",
                  "an image's base64 data could not be decoded; it is left out"}));
    // Changing a child of the copy must leave the original untouched, so copying a subform has to
    // copy its child nodes rather than share them.
    XfaSubform copy = form.root;
    copy.children[0].props().presence = XfaPresence::Hidden;
    EXPECT_EQ(form.root.children[0].props().presence, XfaPresence::Visible);
}

}  // namespace
}  // namespace ts::xfa
