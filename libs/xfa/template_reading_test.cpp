/*
 * Checks the shared readers directly, on literal strings for measurements and on small parsed
 * documents for element text and lookups.
 */
#include "xfa/template_reading.hpp"

#include <gtest/gtest.h>

#include "xfa/testing/xml_element.hpp"

namespace ts::xfa {
namespace {

// Units are case-sensitive, so 3IN is refused, as are percentages, exponents and trailing letters.
// An out-of-range number is clamped, not refused.
TEST(ParseMeasurement, ReadsNumbersWithUnits) {
    const struct {
        std::string_view text;
        std::optional<double> points;
    } cases[] = {
        {"12", 12},
        {"1in", 72},
        {" 2 cm ", 720.0 / 25.4 * 2},
        {"50%", std::nullopt},
        {"1e2pt", std::nullopt},
        {"3IN", std::nullopt},
        {"-200000", -100000},
        {"", std::nullopt},
        {".5in", 36},
        {"5mm", 5 * 72.0 / 25.4},
        {"2px", 1.5},
        {"1pc", 12},
        {"1.2.3", std::nullopt},
        {"+4pt", 4},
        {"4ptx", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> read = parse_measurement(c.text);
        // Presence is asserted first, so both optionals hold a value when they are compared below.
        ASSERT_EQ(read.has_value(), c.points.has_value()) << c.text;
        if (read) {
            EXPECT_NEAR(*read, *c.points, 1e-9) << c.text;
        }
    }
}

TEST(ElementText, JoinsTheSubtreeTextsWithoutComments) {
    testing::ParsedXml xml("<a>one<!--no--><b>two</b>three</a>");
    EXPECT_EQ(element_text(xml.root()), "onetwothree");
}

TEST(ElementText, IsCutAtOneMebibyteOnACharacterBoundary) {
    // A two-byte character begins before the limit and is kept whole; the
    // text after it is cut.
    const std::string text = "<a>" + std::string(kElementTextLimit - 1, 'x') + "\xC3\xA9tail</a>";
    testing::ParsedXml xml(text);
    const std::string read = element_text(xml.root());
    // The limit less one in x bytes plus the two bytes of the character make one byte over the
    // limit.
    EXPECT_EQ(read.size(), kElementTextLimit + 1);
    EXPECT_TRUE(read.ends_with("\xC3\xA9"));
}

TEST(TemplateReading, FindsChildrenInAnyNamespaceAndAttributesWithoutOne) {
    // The prefixed name comes first but is passed over, while the prefixed b is found before the
    // plain one.
    testing::ParsedXml xml("<a xmlns:p=\"u\" p:name=\"no\" name=\" yes \"><p:b/><b id=\"2\"/></a>");
    EXPECT_EQ(attribute_value(xml.root(), "name"), " yes ");
    EXPECT_EQ(child_element(xml.root(), "b").namespace_uri(), "u");
    EXPECT_FALSE(child_element(xml.root(), "c"));
}

}  // namespace
}  // namespace ts::xfa
