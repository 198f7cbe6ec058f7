#include "xfdf/xfdf_writer.hpp"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "xfdf/testing/sample_form.hpp"

namespace ts::xfdf {
namespace {

TEST(FormatXfdfNumber, FourDecimalsTrimmed) {
    const std::vector<std::pair<double, std::string>> cases = {
        {12.5, "12.5"},   {3, "3"},           {100, "100"},     {-0.00001, "0"},
        {2.00004, "2"},   {0.03125, "0.0312"}, {0.09375, "0.0938"}, {-1.25, "-1.25"},
        {1.23456, "1.2346"}, {-0.0, "0"},     {1e15, "1000000000000000"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(format_xfdf_number(value), text);
    }
}

TEST(ExportXfdf, NeitherChoiceGivesOnlyTheFrame) {
    const cos::Document document = testing::sample_form();
    EXPECT_EQ(export_xfdf(document, false, false, "a\"b.pdf"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<xfdf xmlns=\"http://ns.adobe.com/xfdf/\" xml:space=\"preserve\">\n"
              "\t<f href=\"a&quot;b.pdf\"/>\n"
              "</xfdf>\n");
}

TEST(ExportXfdf, WritesTheSampleFormExactly) {
    const cos::Document document = testing::sample_form();
    const std::string text = export_xfdf(document, true, true, "form.pdf");
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<xfdf xmlns=\"http://ns.adobe.com/xfdf/\" xml:space=\"preserve\">\n"
              "<annots>\n"
              "<text page=\"0\" rect=\"50,20,100,200\" name=\"note1\" flags=\"print,readonly\" "
              "color=\"#FF0000\"><contents>l1&#10;l2&#9;x</contents><popup page=\"0\" "
              "rect=\"100,200,50,20\" open=\"no\"/></text>\n"
              "<text page=\"0\" rect=\"0,0,10,10\" color=\"#808080\" inreplyto=\"note1\"></text>\n"
              "<text page=\"0\" rect=\"0,0,10,10\"></text>\n"
              "<freetext page=\"0\" rect=\"0,0,1,1\"></freetext>\n"
              "<ink page=\"0\" rect=\"0,0,1,1\"><inklist><gesture>1,2;3,4</gesture><gesture>"
              "</gesture></inklist></ink>\n"
              "</annots>\n"
              "<fields>\n"
              "<field name=\"a\"><field name=\"b\"><value>x &amp; y</value></field>\n"
              "<field name=\"c\"></field>\n"
              "</field>\n"
              "<field name=\"box\"><value>Off</value></field>\n"
              "<field name=\"list\"><value>one</value><value>two</value></field>\n"
              "</fields>\n"
              "\t<f href=\"form.pdf\"/>\n"
              "</xfdf>\n");

    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_string(text.c_str(), pugi::parse_default));
    const pugi::xml_node root = xml.child("xfdf");
    EXPECT_STREQ(root.child("annots").first_child().child("contents").text().get(), "l1\nl2\tx");
    EXPECT_STREQ(root.child("fields").child("field").child("field").child("value").text().get(),
                 "x & y");
    // The `f` element comes after `annots` and `fields`.
    EXPECT_STREQ(root.last_child().name(), "f");
    EXPECT_STREQ(root.last_child().previous_sibling().name(), "fields");
}

TEST(ExportXfdf, XmllintAcceptsTheText) {
    const cos::Document document = testing::sample_form();
    const auto path = std::filesystem::temp_directory_path() /
                      ("xfdf_writer_" + std::to_string(::getpid()) + ".xfdf");
    std::ofstream(path, std::ios::binary) << export_xfdf(document, true, true, "<&>");
    const std::string command = "xmllint --noout '" + path.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace ts::xfdf
