#include "ui/canvas/documents.hpp"

namespace ts::ui {

DocumentTab* active_document_tab(Documents& documents) {
    if (!documents.active_tab || *documents.active_tab >= documents.tabs.size()) return nullptr;
    return &documents.tabs[*documents.active_tab];
}

const DocumentTab* active_document_tab(const Documents& documents) {
    if (!documents.active_tab || *documents.active_tab >= documents.tabs.size()) return nullptr;
    return &documents.tabs[*documents.active_tab];
}

}  // namespace ts::ui
