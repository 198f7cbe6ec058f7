#pragma once
// Writing a laid-out form into its document: new pages under the page
// tree root in place of its kids, the fields and widgets, the radio groups'
// parents, the AcroForm's Fields, default resources and appearance, and the
// TSXfaLayout record.
#include <expected>
#include <memory>
#include <vector>

#include "cos/document.hpp"
#include "xfa/form_state.hpp"
#include "xfa/layout_model.hpp"
#include "xfa/xfa_error.hpp"

namespace ts::xfa {

// `pages` is never empty. Objects added before a failure stay unreferenced.
// `text_faces` are those the layout measured the pages' text with; without
// them the write finds faces of its own.
std::expected<XfaLayoutInfo, XfaError> write_xfa_layout(
    cos::Document& document, const std::vector<LaidOutPage>& pages,
    std::shared_ptr<TextFaces> text_faces = nullptr);

}  // namespace ts::xfa
