/*
 * Builds two XML texts by appending strings: a form template and the data that fills its tables.
 * Both walk the same table and row counts and use the same names (form1, table0 to table39, row,
 * item, amount), and data is matched to fields by name, so a change to one text must be made in
 * the other. The loose fields get no data. Nothing is kept between calls; each call builds its
 * text again.
 */
#pragma once
// The large XFA form of the layout and writing benchmarks: about 100 pages
// (40 tables of 50 rows and 5,000 fields), with data for every row.
#include <fmt/format.h>

#include <string>

namespace ts::bench {

// 40 tables of 50 rows with two fields each give the 4,000 table fields.
inline constexpr int kTables = 40;
inline constexpr int kRows = 50;
inline constexpr int kLooseFields = 1'000;  // beside the 4,000 of the table rows

// The heights set the page count. A table is 14 + 50 * 22 = 1,114 points, so 40 take 44,560; the
// loose fields add 24,000. Divided by the 720 points of the content area that is about 95 pages,
// before repeated headers.
inline std::string large_form_text() {
    std::string text =
        "<template xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\"><subform name=\"form1\" "
        "layout=\"tb\"><pageSet><pageArea name=\"p\"><contentArea x=\"0.5in\" y=\"0.5in\" "
        "w=\"7.5in\" h=\"10in\"/><medium short=\"8.5in\" long=\"11in\"/>"
        "<draw x=\"0.5in\" y=\"10.6in\" w=\"3in\" h=\"12pt\"><value><text>Order form</text></value>"
        "</draw></pageArea></pageSet>";
    for (int t = 0; t < kTables; ++t) {
        // The overflow leader names the header row, so the header appears again wherever a table
        // continues on a new page.
        text += fmt::format(
            "<subform name=\"table{0}\" layout=\"table\" columnWidths=\"2in 2in 3in\">"
            "<overflow leader=\"header\"/><subform name=\"header\" layout=\"row\">"
            "<draw h=\"14pt\"><value><text>Item</text></value><border><edge/></border></draw>"
            "<draw h=\"14pt\"><value><text>Amount</text></value><border><edge/></border></draw>"
            "<draw h=\"14pt\"><value><text>Notes for the item</text></value></draw></subform>",
            t);
        // The rows are written out, as a fixed form of 50 lines has them.
        for (int r = 0; r < kRows; ++r) {
            // The cells state only a height, as their widths come from the table's columnWidths.
            text +=
                "<subform name=\"row\" layout=\"row\">"
                "<field name=\"item\" h=\"22pt\"><ui><textEdit/></ui><border><edge/></border>"
                "</field><field name=\"amount\" h=\"22pt\"><ui><numericEdit/></ui>"
                "<caption reserve=\"0.5in\"><value><text>USD</text></value></caption></field>"
                "<draw h=\"22pt\"><value><text>Checked on arrival, kept in stock</text></value>"
                "</draw></subform>";
        }
        text += "</subform>";
    }
    text += "<subform name=\"loose\" layout=\"tb\">";
    for (int i = 0; i < kLooseFields; ++i) {
        text += fmt::format(
            "<field name=\"note{0}\" w=\"5in\" h=\"24pt\"><ui><textEdit/></ui><caption "
            "reserve=\"1in\"><value><text>Note {0}</text></value></caption></field>",
            i);
    }
    text += "</subform></subform></template>";
    return text;
}

inline std::string large_data_text() {
    std::string text =
        "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data><form1>";
    for (int t = 0; t < kTables; ++t) {
        text += fmt::format("<table{}>", t);
        for (int r = 0; r < kRows; ++r) {
            // Numbering restarts in each table, so row 7 of every table holds "item 7" and 7.
            text += fmt::format("<row><item>item {0}</item><amount>{0}</amount></row>", r);
        }
        text += fmt::format("</table{}>", t);
    }
    text += "</form1></xfa:data></xfa:datasets>";
    return text;
}

}  // namespace ts::bench
