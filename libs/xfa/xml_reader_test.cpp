/*
 * Checks the tree reader and the event reader against fixed XML strings, mostly by running both on
 * the same input. A document is parsed into a result that holds either a tree or an error text,
 * and the tree is then walked from its root in document order. The two readers have to agree on
 * what counts as a node, since the same limit is handed to both. The last test compares the tree
 * with the one pugixml builds from the same text.
 */
#include "xfa/xml_reader.hpp"

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace ts::xfa {
namespace {

// Compares the local name, so a prefix makes no difference, and gives the first match in document
// order. When nothing matches it returns an empty node, which tests as false just like the node
// that ends the loop.
XmlNode first_element(const XmlDocument& xml, std::string_view name) {
    for (XmlNode node = xml.root(); node; node = node.next_in_document()) {
        if (node.is_element() && node.local_name() == name) return node;
    }
    return {};
}

TEST(XmlReader, GivesLocalNamesNamespacesAttributesAndRanges) {
    const std::string text =
        "<?xml version=\"1.0\"?><xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\">"
        "<template xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\">"
        "<field name=\"a&amp;b\" xdp:x=\"1\"/><!--note--><t>x<![CDATA[<y>]]>z</t></template>"
        "</xdp:xdp>";
    auto xml = read_xml(text, 1000);
    ASSERT_TRUE(xml.has_value()) << xml.error();
    const XmlNode root = xml->root();
    EXPECT_EQ(root.local_name(), "xdp");
    EXPECT_EQ(root.namespace_uri(), "http://ns.adobe.com/xdp/");
    const XmlNode form = first_element(*xml, "template");
    EXPECT_EQ(form.namespace_uri(), "http://www.xfa.org/schema/xfa-template/3.3/");
    const XmlNode field = first_element(*xml, "field");
    EXPECT_EQ(field.namespace_uri(), form.namespace_uri());
    // The namespace declarations stand on the outer elements, so the field has just its own two
    // attributes.
    ASSERT_EQ(field.attributes().size(), 2u);
    EXPECT_EQ(field.attributes()[0].local_name, "name");
    // A default namespace applies to elements but not to attributes without a prefix, so "name"
    // has no namespace although its element has one.
    EXPECT_EQ(field.attributes()[0].namespace_uri, "");
    EXPECT_EQ(field.attributes()[0].value, "a&b");
    EXPECT_EQ(field.attributes()[1].namespace_uri, "http://ns.adobe.com/xdp/");
    // The offsets point into the source text, so the slice shows the raw "&amp;" while the
    // attribute value above is already decoded to "&".
    EXPECT_EQ(text.substr(field.begin_offset(), field.end_offset() - field.begin_offset()),
              "<field name=\"a&amp;b\" xdp:x=\"1\"/>");
    // The range of an element with content runs from its start tag past its end tag: here from
    // "<template" up to the closing tag of the root.
    EXPECT_EQ(
        text.substr(form.begin_offset(), form.end_offset() - form.begin_offset()),
        text.substr(text.find("<template"), text.find("</xdp:xdp>") - text.find("<template")));
    // The field declares nothing itself: the default namespace comes from the template and "xdp"
    // from the root.
    const std::vector<XmlNamespace> scope = field.namespaces_in_scope();
    ASSERT_EQ(scope.size(), 2u);
    EXPECT_EQ(scope[0].prefix, "");
    EXPECT_EQ(scope[1].prefix, "xdp");
    // The comment is a node of its own kind; CDATA joins the text around it.
    EXPECT_EQ(field.next_sibling().kind(), XmlKind::Other);
    const XmlNode t = first_element(*xml, "t");
    ASSERT_TRUE(t.first_child().is_text());
    EXPECT_EQ(t.first_child().text(), "x<y>z");
    // "x", the CDATA content "<y>" and "z" form a single node, so nothing follows it.
    EXPECT_FALSE(t.first_child().next_sibling());
    EXPECT_EQ(t.parent(), form);
}

// Takes the events and drops them, for tests that look just at whether the event reader succeeds
// and what error it gives.
struct IgnoringSink final : XmlEventSink {
    void start_element(std::string_view, std::string_view) override {}
    void end_element() override {}
    void text(std::string_view) override {}
    void other() override {}
};

// Both readers must refuse each input with the same part of a message. The depth bound of 100 is
// far above these inputs, so a refusal comes from the input itself or from the node limit.
TEST(XmlReader, RefusesDoctypesPastTheLimitAndMalformedText) {
    const struct {
        std::string text;
        std::size_t limit;
        std::string_view error_part;
    } cases[] = {
        {"<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>", 100, "document type"},
        {"<a><b/><b/><b/></a>", 3, "more than 3 nodes"},
        {"<a><b></a>", 100, "mismatched tag"},
        {"", 100, "no element"},
    };
    IgnoringSink sink;
    for (const auto& c : cases) {
        auto xml = read_xml(c.text, c.limit);
        ASSERT_FALSE(xml.has_value()) << c.text;
        EXPECT_NE(xml.error().find(c.error_part), std::string::npos) << xml.error();
        auto events = read_xml_events(c.text, c.limit, 100, sink);
        ASSERT_FALSE(events.has_value()) << c.text;
        EXPECT_NE(events.error().find(c.error_part), std::string::npos) << events.error();
    }
    // One root and three children are 4 nodes. The limit is inclusive: 4 is accepted here, while 3
    // fails in the table above.
    EXPECT_TRUE(read_xml("<a><b/><b/><b/></a>", 4).has_value());
}

// The event reader counts nodes as the tree does (a run of text split by a
// reference or CDATA is one node) and bounds the nesting itself.
TEST(XmlReader, EventsCountNodesAsTheTreeAndBoundTheDepth) {
    const std::string text = "<a>x&amp;<![CDATA[y]]>z<!--c--><?p q?><b>t</b>\n</a>";
    auto xml = read_xml(text, 100);
    ASSERT_TRUE(xml.has_value());
    const std::size_t nodes = xml->node_count();
    // The seven are a, the text "x&yz", the comment, the processing instruction, b, its text "t",
    // and the line break before the end tag. Text that is only white space counts too.
    EXPECT_EQ(nodes, 7u);
    IgnoringSink sink;
    EXPECT_TRUE(read_xml_events(text, nodes, 100, sink).has_value());
    // One below the exact count must fail in both readers, which shows that they count alike and
    // not merely that both accept the text.
    EXPECT_FALSE(read_xml_events(text, nodes - 1, 100, sink).has_value());
    EXPECT_FALSE(read_xml(text, nodes - 1).has_value());

    // The depth bound is inclusive as well: a, b and c are three levels and pass, and d below
    // would be the fourth.
    EXPECT_TRUE(read_xml_events("<a><b><c/></b></a>", 100, 3, sink).has_value());
    auto deep = read_xml_events("<a><b><c><d/></c></b></a>", 100, 3, sink);
    ASSERT_FALSE(deep.has_value());
    EXPECT_NE(deep.error().find("deeper than 3"), std::string::npos) << deep.error();
}

TEST(XmlReader, ReadsUtf8WhateverTheDeclarationSays) {
    // The bytes C3 A9 are U+00E9 in UTF-8. If the reader followed the declaration, these
    // single-byte characters would be paired up as UTF-16 units and the parse would go wrong.
    auto xml = read_xml("<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>\xC3\xA9</a>", 10);
    ASSERT_TRUE(xml.has_value()) << xml.error();
    EXPECT_EQ(xml->root().first_child().text(), "\xC3\xA9");
}

// The same element names in the same order as pugixml reads them.
TEST(XmlReader, AgreesWithPugixmlOnTheElements) {
    const std::string text =
        "<r xmlns:p=\"u\"><p:a k=\"1\"><b>t</b><c/></p:a><d>&lt;<e/></d><!--x--><?pi?></r>";
    auto xml = read_xml(text, 100);
    ASSERT_TRUE(xml.has_value());
    std::vector<std::string> ours;
    for (XmlNode node = xml->root(); node; node = node.next_in_document()) {
        if (node.is_element()) ours.emplace_back(node.local_name());
    }
    pugi::xml_document other;
    ASSERT_TRUE(other.load_string(text.c_str()));
    std::vector<std::string> theirs;
    // A local class can't use the variables of the function around it, so the output list is
    // handed over through a pointer, which must be set before the traversal starts.
    struct Walker : pugi::xml_tree_walker {
        std::vector<std::string>* names;
        bool for_each(pugi::xml_node& node) override {
            if (node.type() == pugi::node_element) {
                // pugixml keeps the prefix in the name, so "p:a" is cut after the colon to "a" to
                // match a local name.
                const std::string_view name = node.name();
                names->emplace_back(
                    name.substr(name.find(':') == std::string_view::npos ? 0 : name.find(':') + 1));
            }
            // Returning false would stop the traversal early.
            return true;
        }
    } walker;
    walker.names = &theirs;
    // The traversal visits the descendants but not the node it starts from, so the root's name is
    // added first, in its place in document order.
    theirs.emplace_back(other.document_element().name());
    other.document_element().traverse(walker);
    EXPECT_EQ(ours, theirs);
}

}  // namespace
}  // namespace ts::xfa
