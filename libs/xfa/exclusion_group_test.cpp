/*
 * Lays out small forms that hold one exclusion group and checks the field boxes that come out.
 * button writes the markup of one field, group_fields lays the group out against some data, and
 * radio_states cuts the boxes down to what the selection tests compare. The group has to be named
 * "g", because the data is wrapped in an element of that name and radio_states expects it as the
 * group name.
 */
#include "xfa/exclusion_group.hpp"

#include <gtest/gtest.h>

#include "xfa/testing/layout_forms.hpp"

namespace ts::xfa {
namespace {

using namespace ts::xfa::testing;

// The fixed size of 100 by 12 points is what the position checks below count on. With empty items
// no items element is written, so the button falls back to its number. extra lands among the
// field's attributes, not its children.
std::string button(std::string_view name, std::string_view items = "",
                   std::string_view extra = "") {
    return fmt::format(
        "<field name=\"{}\" w=\"100pt\" h=\"12pt\" {}><ui><checkButton/></ui>{}</field>", name,
        extra, items.empty() ? "" : fmt::format("<items><text>{}</text></items>", items));
}

// The boxes are copied out because the form is local to this function.
std::vector<FieldBox> group_fields(std::string_view group, std::string_view data_text) {
    const XfaDataNode data = layout_data_of(fmt::format("<form1><g>{}</g></form1>", data_text));
    const LaidOutForm form = laid_out(form_of(group), &data);
    std::vector<FieldBox> out;
    for (const FieldBox* field : fields_of(form)) out.push_back(*field);
    return out;
}

struct RadioState {
    std::string export_value;
    bool on = false;
    friend bool operator==(const RadioState&, const RadioState&) = default;
};

// Also checks each box on the way: its only state is its export value. std::get throws when a
// field did not become a radio button, which fails the test.
std::vector<RadioState> radio_states(const std::vector<FieldBox>& fields) {
    std::vector<RadioState> out;
    for (const FieldBox& f : fields) {
        const auto& radio = std::get<field_kind::Radio>(f.kind);
        out.push_back({radio.export_value, f.value.has_value()});
        EXPECT_EQ(f.states, std::vector<std::string>{radio.export_value});
        EXPECT_EQ(radio.group_name, "g");
    }
    return out;
}

// "  B " selects the same button as "B", and "C", which no button exports, leaves all of them off.
TEST(ExclusionGroup, ExportValuesAndTheSelectedButton) {
    const std::string numbered = "<exclGroup name=\"g\" layout=\"tb\">" + button("a") +
                                 button("b") + button("c") + "</exclGroup>";
    const std::string lettered = "<exclGroup name=\"g\" layout=\"tb\">" + button("a", "A") +
                                 button("b", "B") + "</exclGroup>";
    const struct {
        std::string group;
        const char* data;
        std::vector<RadioState> states;
    } cases[] = {
        {numbered, "2", {{"1", false}, {"2", true}, {"3", false}}},
        {lettered, "B", {{"A", false}, {"B", true}}},
        {lettered, "  B ", {{"A", false}, {"B", true}}},
        {lettered, "C", {{"A", false}, {"B", false}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(radio_states(group_fields(c.group, c.data)), c.states) << c.data;
    }
    // The on value of a selected button is its own (first item or "1").
    EXPECT_EQ(group_fields(lettered, "B")[1].value, "B");
    // The group's data is "2", the number of the second button, yet the value of that box is "1":
    // the two are separate and only radio.export_value is matched against the data.
    EXPECT_EQ(group_fields(numbered, "2")[1].value, "1");
}

// The third button sits 12 points below the first, one button height, so the hidden one took no
// room. It still exports "3", and data "3" selects it.
TEST(ExclusionGroup, HiddenButtonsTakeNoPlaceButKeepTheirNumber) {
    const std::string group = "<exclGroup name=\"g\" layout=\"tb\">" + button("a") +
                              button("b", "", "presence=\"hidden\"") + button("c") + "</exclGroup>";
    const auto fields = group_fields(group, "3");
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_NEAR(fields[1].y - fields[0].y, 12, 1e-9);
    EXPECT_EQ(radio_states(fields), (std::vector<RadioState>{{"1", false}, {"3", true}}));
}

// A field's own tool tip wins over the group's. Two fields named "a" stay apart by index in the
// path, a[0] and a[1], and the second gets the field name "a_2".
TEST(ExclusionGroup, ToolTipsAndSomPaths) {
    const std::string group =
        "<exclGroup name=\"g\" layout=\"tb\"><assist><toolTip>Pick one</toolTip></assist>" +
        button("a", "", "") +
        "<field name=\"a\" w=\"100pt\" h=\"12pt\"><ui><checkButton/></ui><assist><toolTip>Mine"
        "</toolTip></assist></field></exclGroup>";
    const auto fields = group_fields(group, "");
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].tool_tip, "Pick one");
    EXPECT_EQ(fields[1].tool_tip, "Mine");
    EXPECT_EQ(fields[0].som_path, "form1[0].g[0].a[0]");
    EXPECT_EQ(fields[1].som_path, "form1[0].g[0].a[1]");
    EXPECT_EQ(fields[1].name, "a_2");
}

// In the first form 5 and 7 are the group's margins, 20 and 30 the button's own offsets, and 36 is
// where the group's box starts.
TEST(ExclusionGroup, PositionedAndWrappedButtons) {
    const std::string positioned =
        "<exclGroup name=\"g\"><margin leftInset=\"5pt\" topInset=\"7pt\"/>" +
        button("a", "", "x=\"20pt\" y=\"30pt\"") + "</exclGroup>";
    const auto placed = group_fields(positioned, "");
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_NEAR(placed[0].x, 36 + 5 + 20, 1e-9);
    EXPECT_NEAR(placed[0].y, 36 + 7 + 30, 1e-9);

    const std::string wrapped = "<exclGroup name=\"g\" layout=\"lr-tb\" w=\"250pt\">" +
                                button("a") + button("b") + button("c") + "</exclGroup>";
    const auto lines = group_fields(wrapped, "");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NEAR(lines[1].x - lines[0].x, 100, 1e-9);
    EXPECT_NEAR(lines[2].y - lines[0].y, 12, 1e-9);
}

}  // namespace
}  // namespace ts::xfa
