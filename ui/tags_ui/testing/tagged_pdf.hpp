#pragma once
// A small tagged PDF for the tagging tests: one 400 × 300 point page with a
// paragraph and two figures (a red and a blue box), each in its own marked
// content, under one Document element; optionally a text field's widget.
#include <cstdio>
#include <string>
#include <vector>

#include "a11y/testing/tagged_files.hpp"

namespace ts::ui::testing {

// Objects: Document 5 > P 7, Figure 8, Figure 9; page 10.
inline std::string tagged_pdf(bool with_field = false, const std::string& second_alt = "") {
    using a11y::testing::FileObject;
    const std::string content =
        "/P <</MCID 0>> BDC BT /F1 18 Tf 20 250 Td (Hello tags) Tj ET EMC "
        "/Figure <</MCID 1>> BDC 1 0 0 rg 20 20 150 100 re f EMC "
        "/Figure <</MCID 2>> BDC 0 0 1 rg 200 20 150 100 re f EMC";
    const std::string alt = second_alt.empty() ? "" : " /Alt (" + second_alt + ")";
    std::vector<FileObject> objects = {
        {1, std::string("<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 4 0 R /MarkInfo << "
                        "/Marked true >>") +
                (with_field ? " /AcroForm << /Fields [20 0 R] >>" : "") + " >>"},
        {2, "<< /Type /Pages /Kids [10 0 R] /Count 1 >>"},
        {3, std::string(a11y::testing::kHelvetica)},
        {4, "<< /Type /StructTreeRoot /K 5 0 R /ParentTree 6 0 R /ParentTreeNextKey 1 >>"},
        {5, "<< /Type /StructElem /S /Document /P 4 0 R /K [7 0 R 8 0 R 9 0 R] >>"},
        {6, "<< /Nums [0 [7 0 R 8 0 R 9 0 R]] >>"},
        {7, "<< /Type /StructElem /S /P /P 5 0 R /Pg 10 0 R /K [0] >>"},
        {8, "<< /Type /StructElem /S /Figure /P 5 0 R /Pg 10 0 R /K [1] >>"},
        {9, "<< /Type /StructElem /S /Figure /P 5 0 R /Pg 10 0 R /K [2]" + alt + " >>"},
        {10, std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents 11 0 R "
                         "/StructParents 0 /Resources << /Font << /F1 3 0 R >> >>") +
                 (with_field ? " /Annots [20 0 R]" : "") + " >>"},
        {11, "", content},
    };
    if (with_field)
        objects.push_back({20,
                           "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [20 150 "
                           "200 180] /P 10 0 R /F 4 >>"});
    const cos::Bytes bytes = a11y::testing::file_bytes(objects);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace ts::ui::testing
