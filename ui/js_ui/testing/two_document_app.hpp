#pragma once
// The program with a tab per document ("a.pdf" of `pages` pages, then
// "b.pdf"), the first one active: what a document's script acts on and
// the other document it must leave alone.
#include <cstddef>

#include "ui/app/app.hpp"
#include "ui/document_files/document_tabs.hpp"
#include "ui/testing/sample_pdf_files.hpp"

namespace ts::ui::testing {

struct TwoDocumentApp {
    explicit TwoDocumentApp(std::size_t pages = 10) {
        a = *add_document_tab(area_scope(app), "a.pdf", "/a.pdf", 0, session_with("/a.pdf", pages),
                              true);
        b = *add_document_tab(area_scope(app), "b.pdf", "/b.pdf", 0, session_with("/b.pdf"), false);
    }
    App app = default_app();
    engine::DocumentId a = 0;
    engine::DocumentId b = 0;
    DocumentTab& tab_a() { return app.documents.tabs[0]; }
};

}  // namespace ts::ui::testing
