/*
 * Builds small PDF files in memory, object by object, and opens them as tabs of an App. The
 * builders return plain bytes and touch no application state. The openers end in
 * open_checker_file, which loads the bytes into the engine first, then appends a tab for the new
 * document and makes it the active one. Object numbers are set by hand, so the references written
 * inside the strings must follow the numbers given to the builder.
 */
#pragma once
// Documents for the checker's interface tests, opened in a new active tab:
// untagged text pages, and a one-page file every default rule passes (its
// title blank when asked, so that the title rule fails).
#include <string>

#include "a11y/testing/tagged_files.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/tab_state.hpp"

namespace ts::ui::testing {

// The engine must hold the document before the tab is made, because the tab's page list is read
// from the session. When no session is found for the id, the tab still opens, with an empty page
// list.
inline engine::DocumentId open_checker_file(App& app, const cos::SharedBytes& bytes,
                                            const std::string& name) {
    const engine::DocumentId id = engine::testing::open_in(app.documents.engine, bytes, name);
    const engine::Session* session = engine::find_session(app.documents.engine, id);
    app.documents.tabs.push_back(
        new_tab(id, session ? session_pages(*session) : std::vector<PageInfo>{},
                app.documents.default_view));
    app.documents.active_tab = app.documents.tabs.size() - 1;
    return id;
}

inline engine::DocumentId open_untagged_pages(App& app, int pages,
                                              const std::string& name = "plain.pdf") {
    return open_checker_file(app, engine::testing::shared(engine::testing::text_pages(pages)),
                             name);
}

// A structure tree with no elements over pages of untagged text: every
// page's content is reported, page by page.
inline cos::Bytes untagged_content_pdf(int pages) {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 3 0 R >>");
    std::string kids;
    // Pages take the even numbers from 10 and their contents the odd number after: three pages
    // give the kids 10, 12 and 14, with contents 11, 13 and 15.
    for (int i = 0; i < pages; ++i) kids += std::to_string(10 + 2 * i) + " 0 R ";
    pdf.object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    pdf.object(3, "<< /Type /StructTreeRoot >>");
    pdf.object(8, std::string(a11y::testing::kHelvetica));
    for (int i = 0; i < pages; ++i) {
        const auto number = static_cast<std::uint32_t>(10 + 2 * i);
        pdf.object(number, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                               std::to_string(number + 1) +
                               " 0 R /Resources << /Font << /F1 8 0 R >> >> >>");
        pdf.stream(number + 1, "",
                   "BT /F1 12 Tf 72 700 Td (Page " + std::to_string(i + 1) + ") Tj ET");
    }
    // The highest object number is 2 * pages + 9, so up to 95 pages stay below the /Size of 200.
    const std::uint64_t table = pdf.table(pdf.all_objects(), "/Size 200 /Root 1 0 R");
    pdf.startxref(table);
    return cos::Bytes(pdf.str().begin(), pdf.str().end());
}

inline engine::DocumentId open_untagged_content(App& app, int pages,
                                                const std::string& name = "untagged.pdf") {
    return open_checker_file(app, std::make_shared<const cos::Bytes>(untagged_content_pdf(pages)),
                             name);
}

// Tagged, in English, its title shown, one tagged paragraph on one page.
inline cos::Bytes well_made_pdf(const std::string& title) {
    cos::testing::PdfBuilder pdf;
    pdf.object(1,
               "<< /Type /Catalog /Pages 2 0 R /Lang (en-GB) /MarkInfo << /Marked true >> "
               "/ViewerPreferences << /DisplayDocTitle true >> /StructTreeRoot 3 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [10 0 R] /Count 1 >>");
    // The paragraph's /K 0 names marked content 0 on page object 10; the content stream must open
    // that same MCID, or the paragraph would have no text.
    pdf.object(3,
               "<< /Type /StructTreeRoot /K [<< /S /Document /K [<< /S /P /Pg 10 0 R /K 0 >>] "
               ">>] >>");
    // The title goes into a PDF literal string as it is, so it should have balanced parentheses
    // and no backslash.
    pdf.object(6, "<< /Title (" + title + ") >>");
    pdf.object(8, std::string(a11y::testing::kHelvetica));
    pdf.object(10,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 11 0 R /Resources "
               "<< /Font << /F1 8 0 R >> >> /Tabs /S >>");
    pdf.stream(11, "", "/P <</MCID 0>> BDC BT /F1 12 Tf 72 700 Td (Hello) Tj ET EMC");
    const std::uint64_t table = pdf.table(pdf.all_objects(), "/Size 12 /Root 1 0 R /Info 6 0 R");
    pdf.startxref(table);
    return cos::Bytes(pdf.str().begin(), pdf.str().end());
}

inline engine::DocumentId open_well_made(App& app, const std::string& name,
                                         const std::string& title = "A report") {
    return open_checker_file(app, std::make_shared<const cos::Bytes>(well_made_pdf(title)), name);
}

}  // namespace ts::ui::testing
