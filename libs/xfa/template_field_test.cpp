/*
 * Checks read_xfa_field by wrapping small XML fragments in a `field` element, parsing them and
 * comparing the resulting record with literal values. The helpers build the element and long item
 * lists; the tests cover widget choice, value limits, item caps with their warnings, and captions
 * with scripts. Where a test reuses one warnings vector, the order of its calls matters, since
 * earlier warnings stay in it.
 */
#include "xfa/template_field.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "xfa/testing/xml_element.hpp"

namespace ts::xfa {
namespace {

XfaField field_of(std::string_view inner, std::vector<std::string>& warnings,
                  std::string_view attributes = "name=\"f\"") {
    // The parsed document ends with this call; the returned field owns its strings and lists, so
    // it can outlive the XML.
    testing::ParsedXml xml(fmt::format("<field {}>{}</field>", attributes, inner));
    return read_xfa_field(xml.root(), warnings);
}

// For cases that do not look at the warnings, which are dropped on return.
XfaField field_of(std::string_view inner) {
    std::vector<std::string> warnings;
    return field_of(inner, warnings);
}

// The texts are the numbers from 0 to count - 1, so items(2) holds "0" and "1".
std::string items(int count, std::string_view attributes = "") {
    std::string xml = fmt::format("<items {}>", attributes);
    for (int i = 0; i < count; ++i) xml += fmt::format("<text>{}</text>", i);
    return xml + "</items>";
}

TEST(ReadXfaField, FindsTheWidgetAndItsAttributes) {
    EXPECT_EQ(field_of("<ui><extras/><picture/><checkButton size=\"10pt\" shape=\"Round\"/></ui>")
                  .ui_kind,
              XfaUiKind::CheckButton);
    const XfaField check = field_of("<ui><checkButton size=\"10pt\" shape=\"round\"/></ui>");
    EXPECT_EQ(check.check_size, 10);
    EXPECT_TRUE(check.round_shape);
    EXPECT_EQ(field_of("<ui><checkButton size=\"-1\"/></ui>").check_size, std::nullopt);
    // `extras` is not taken as a widget, so the kind keeps its default and no widget border is
    // read.
    const XfaField plain = field_of("<ui><extras/></ui>");
    EXPECT_EQ(plain.ui_kind, XfaUiKind::TextEdit);
    EXPECT_FALSE(plain.ui_border.has_value());
    // `slider` is not in the widget table: the kind becomes Other, yet its border, margin and
    // multiLine are still read.
    const XfaField other = field_of(
        "<ui><slider multiLine=\"true\"><border/><margin topInset=\"2pt\"/></slider></ui>");
    EXPECT_EQ(other.ui_kind, XfaUiKind::Other);
    EXPECT_TRUE(other.multi_line);
    EXPECT_TRUE(other.ui_border.has_value());
    EXPECT_EQ(other.ui_margin.top, 2);

    const XfaField multi = field_of("<ui><choiceList open=\"multiSelect\" textEntry=\"1\"/></ui>");
    EXPECT_TRUE(multi.open_list && multi.multi_select && multi.text_entry);
    const XfaField always = field_of("<ui><choiceList open=\"always\"/></ui>");
    EXPECT_TRUE(always.open_list);
    EXPECT_FALSE(always.multi_select);
    EXPECT_FALSE(field_of("<ui><choiceList/></ui>").open_list);
    // textEntry has an effect on a choice list alone.
    EXPECT_FALSE(field_of("<ui><textEdit textEntry=\"true\"/></ui>").text_entry);
}

TEST(ReadXfaField, ReadsValueLimitsAccessAndPictures) {
    // Zero, a minus sign and a trailing letter give no limit, while surrounding blanks and a
    // leading plus are accepted.
    const struct {
        std::string_view max;
        std::optional<std::uint64_t> read;
    } limits[] = {
        {"0", std::nullopt}, {"+12", 12}, {" 7 ", 7}, {"-3", std::nullopt}, {"7a", std::nullopt}};
    for (const auto& c : limits) {
        EXPECT_EQ(field_of(fmt::format("<value><text maxChars=\"{}\"/></value>", c.max)).max_chars,
                  c.read)
            << c.max;
    }
    EXPECT_TRUE(field_of("<value><decimal/></value>").numeric);
    EXPECT_TRUE(field_of("<ui><numericEdit/></ui>").numeric);
    EXPECT_FALSE(field_of("<value><text/></value>").numeric);
    std::vector<std::string> warnings;
    EXPECT_EQ(field_of("", warnings, "access=\"readOnly\"").access, XfaAccess::ReadOnly);
    // Access keywords are compared untrimmed, so the leading space leaves the default.
    EXPECT_EQ(field_of("", warnings, "access=\" readOnly\"").access, XfaAccess::Open);
    // The display picture comes first: dates are shown in it.
    EXPECT_EQ(field_of("<ui><picture>ui</picture></ui><format><picture> shown </picture></format>")
                  .ui_picture,
              "shown");
    EXPECT_EQ(field_of("<ui><picture> ui </picture></ui>").ui_picture, "ui");
    EXPECT_EQ(field_of("<ui><picture> </picture></ui>").ui_picture, std::nullopt);
    EXPECT_EQ(field_of("<assist><toolTip> tip </toolTip></assist>").tooltip, "tip");
}

TEST(ReadXfaField, ReadsItemListsWithTheirCap) {
    // The save list holds "0" alone and is padded with the second display text, "1".
    const XfaField two = field_of(items(2) + items(1, "save=\"1\""));
    EXPECT_EQ(two.display_items, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(two.save_items, (std::vector<std::string>{"0", "1"}));
    // A lone list is shown even when marked as saved, and it does not double as the save list.
    const XfaField single = field_of(items(2, "save=\"1\""));
    EXPECT_EQ(single.display_items.size(), 2u);
    EXPECT_TRUE(single.save_items.empty());

    std::vector<std::string> warnings;
    // Both lists exceed the cap by one, yet a single warning results.
    const XfaField cut = field_of(items(1001) + items(1001, "presence=\"hidden\""), warnings);
    EXPECT_EQ(cut.display_items.size(), 1000u);
    EXPECT_EQ(cut.save_items.size(), 1000u);
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "the choice list f has more than 1000 items; the rest are left out"}));
    // Empty attributes leave the field without a name, which selects the general wording.
    field_of(items(1001), warnings, "");
    EXPECT_EQ(warnings.back(), "a choice list has more than 1000 items; the rest are left out");
    // The resize fills the vector to 100 entries, so the next cut finds it full and adds nothing.
    warnings.resize(100);
    field_of(items(1001), warnings);
    EXPECT_EQ(warnings.size(), 100u);
}

TEST(ReadXfaField, ReadsCaptionsAndScripts) {
    const XfaField captioned = field_of(
        "<caption placement=\"top\" reserve=\"-1\" "
        "presence=\"hidden\"><value><text>Name</text></value>"
        "<font weight=\"bold\"/></caption>");
    ASSERT_TRUE(captioned.caption.has_value());
    EXPECT_EQ(captioned.caption->placement, XfaCaptionPlacement::Top);
    EXPECT_EQ(captioned.caption->reserve, std::nullopt);
    EXPECT_EQ(captioned.caption->presence, XfaPresence::Hidden);
    EXPECT_EQ(std::get<std::string>(captioned.caption->value), "Name");
    EXPECT_EQ(captioned.caption->font.bold, true);

    std::string events;
    // One event more than the cap of 64, with a mixed-case content type that must still count as
    // JavaScript.
    for (int i = 0; i < 65; ++i) {
        events += fmt::format(
            "<event activity=\"a{}\"><script "
            "contentType=\"application/x-JavaScript\">s</script></event>",
            i);
    }
    // The calculate script has no contentType and so reads as FormCalc. The scriptTest text wins
    // although it comes second.
    const XfaField scripted = field_of(
        events +
        "<calculate><script> 1+1 </script></calculate>"
        "<validate><script/><message><text>plain</text><text name=\"scriptTest\"> bad </text>"
        "</message></validate>");
    EXPECT_EQ(scripted.events.size(), 64u);
    EXPECT_FALSE(scripted.events[0].formcalc);
    EXPECT_EQ(scripted.calculate->source, "1+1");
    EXPECT_TRUE(scripted.calculate->formcalc);
    EXPECT_EQ(scripted.validate->label, "validate");
    EXPECT_EQ(scripted.validation_message, "bad");
    EXPECT_EQ(field_of("<event><script/></event>").events[0].label, "click");
}

}  // namespace
}  // namespace ts::xfa
