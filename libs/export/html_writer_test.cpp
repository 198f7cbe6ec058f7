/*
 * Exports small fixture pages to HTML and compares the result with literal text. The head and tail
 * are pinned once for a document without pages; the other tests mostly cut them off and look at
 * the body alone. Layout is exercised along the way, since the order of blocks, the headings and
 * the table cells all follow from where the runs were placed.
 */
#include "export/html_writer.hpp"

#include <gtest/gtest.h>

#include "export/testing/export_fixtures.hpp"

namespace ts::export_ {
namespace {

using testing::count_of;
using testing::grid_runs;
using testing::image_at;
using testing::letter_page;
using testing::run_at;

// Has to match the writer's ending exactly, because its length decides where the body is cut off.
constexpr std::string_view kTail = "</body>\n</html>\n";

std::string html_of(const std::vector<ExportPage>& pages, std::string_view title = "T") {
    return testing::text_of(export_html(pages, title));
}

// What the body holds between the head and the tail.
std::string body_of(const std::string& html) {
    // 7 is the length of "<body>" and its line feed.
    const std::size_t start = html.find("<body>\n") + 7;
    return html.substr(start, html.size() - kTail.size() - start);
}

TEST(ExportHtml, HeadAndTail) {
    // The title ends in a control character, which must vanish while the quotes and brackets
    // become entities.
    const std::string empty = html_of({}, "A & <B> \"C\"\x01");
    EXPECT_EQ(empty,
              "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>A &amp; &lt;B&gt; "
              "&quot;C&quot;</title>\n<style>body{max-width:46em;margin:2em auto;font-family:"
              "sans-serif;line-height:1.45}img{max-width:100%}hr{border:0;border-top:1px solid "
              "#ccc;margin:2em 0}table{border-collapse:collapse;margin:1em 0}td,th{border:1px "
              "solid #999;padding:2px 6px;vertical-align:top}</style>\n</head>\n<body>\n</body>\n"
              "</html>\n");
}

TEST(ExportHtml, ParagraphsHeadingsAndStyles) {
    ExportRun red = run_at("red\x02", 72, 700, 100);
    red.color = {1, 0, 0};
    ExportRun bold_italic = run_at("both.", 72, 680, 100);
    bold_italic.bold = bold_italic.italic = true;
    ExportRun heading = run_at("Head & more", 72, 760, 300, 30);
    heading.bold = true;
    ExportRun italic_heading = run_at("Sub", 72, 740, 300, 30);
    italic_heading.italic = true;
    // Five lines of 40 letters make their size the body size, so the two short lines at 30 points
    // become headings.
    const std::vector<ExportRun> body_runs(5, run_at(std::string(40, 'b'), 72, 600, 300));
    ExportPage page = letter_page({heading, italic_heading, red, bold_italic});
    for (std::size_t i = 0; i < body_runs.size(); ++i) {
        ExportRun run = body_runs[i];
        // All five copies start at one place; each is moved 20 points further down so that they
        // form separate lines.
        run.y1 -= 20.0 * static_cast<double>(i);
        run.y0 -= 20.0 * static_cast<double>(i);
        page.runs.push_back(run);
    }
    const std::string body = body_of(html_of({page}));
    // The bold heading has no strong tag, while the italic one keeps its em. Only the start is
    // compared, so how the filler lines are joined is left open.
    EXPECT_TRUE(
        body.starts_with("<h1>Head &amp; more</h1>\n<h1><em>Sub</em></h1>\n"
                         "<p style=\"color:#FF0000\">red</p>\n"
                         "<p><strong><em>both.</em></strong></p>\n<p>bbbb"))
        << body;
}

TEST(ExportHtml, TablesPicturesAndPageRules) {
    auto runs = grid_runs({{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}}, {72, 200, 300}, 700);
    // Added last but lying at 720, above the grid. It runs from 72 to 350, past the columns at 200
    // and 300, and so becomes a first row of span 3.
    runs.push_back(run_at("across all", 72, 720, 350));
    runs[0].bold = true;
    const std::vector<ExportPage> pages = {
        letter_page(runs, {image_at(72, 100, 200, 200, "\x89PNG", "png")}),
        letter_page({}, {image_at(72, 100, 200, 200, "\xFF\xD8\xFF", "jpg"),
                         image_at(72, 300, 200, 400, "GIF8", "gif")})};
    const std::string body = body_of(html_of(pages));
    // On the second page the "gif" picture comes first, as its top is at 400 against 200, and it
    // is labelled PNG like anything that is not "jpg".
    EXPECT_EQ(body,
              "<table>\n<tr><td colspan=\"3\">across all</td></tr>\n"
              "<tr><td><strong>a</strong></td><td>b</td><td>c</td></tr>\n"
              "<tr><td>d</td><td>e</td><td>f</td></tr>\n"
              "<tr><td>g</td><td>h</td><td>i</td></tr>\n</table>\n"
              "<p><img alt=\"\" src=\"data:image/png;base64,iVBORw==\"></p>\n<hr>\n"
              "<p><img alt=\"\" src=\"data:image/png;base64,R0lGOA==\"></p>\n"
              "<p><img alt=\"\" src=\"data:image/jpeg;base64,/9j/\"></p>\n");
    // Rules stand between pages only, so a single page has none.
    EXPECT_EQ(count_of(html_of({pages[0]}), "<hr>"), 0u);
    // An empty black cell has neither attributes nor content.
    auto gap = grid_runs({{"a", "b", "c"}, {"d", "", "f"}, {"g", "h", "i"}}, {72, 200, 300}, 700);
    EXPECT_NE(html_of({letter_page(gap)}).find("<td>d</td><td></td><td>f</td>"), std::string::npos);
}

}  // namespace
}  // namespace ts::export_
