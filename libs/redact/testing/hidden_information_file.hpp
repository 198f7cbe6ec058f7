/*
 * Builds a one-page PDF in memory and reads PDF bytes back through the qpdf command. Objects are
 * written as literal text under fixed numbers and refer to one another by those numbers, so
 * renumbering one means changing each reference to it. The cross-reference table is made after the
 * last object, its offset goes to the startxref part, and the text is returned as bytes. The
 * reader takes the bytes of a file and gives a test qpdf's view of the objects, independent of
 * this program's own parser.
 */
#pragma once
// A file that holds all nine kinds of hidden information: Info and XMP, an
// attached file and a file-attachment note, comments with pop-ups, a form
// whose widget has no appearance yet, text drawn invisibly and outside the
// crop box, a layer hidden by default beside content whose membership
// dictionary depends on it, bookmarks, a link, an opening script, page
// actions, private data and tags that refer to the link.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cos/object.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "cos/testing/save_oracle.hpp"

namespace ts::redact::testing {

// The page boxes below spell out 792 themselves, so a change here must be made there too.
inline constexpr int kHeight = 792;
// These corners are formatted into the widget's /Rect, so a test can aim at the field without
// repeating its numbers.
inline constexpr int kFieldX0 = 300, kFieldY0 = 400, kFieldX1 = 450, kFieldY1 = 430;

inline cos::Bytes hidden_information_file() {
    cos::testing::PdfBuilder pdf;
    // Object 50 is reached in three ways: the /EmbeddedFiles name tree, /AF here and annotation
    // 24. Dropping just one of them leaves the attachment referenced.
    pdf.object(1,
               "<< /Type /Catalog /Pages 2 0 R /Metadata 5 0 R /Outlines 60 0 R /PageMode "
               "/UseOutlines /OpenAction << /S /JavaScript /JS (app.alert(1)) >> /Names << "
               "/EmbeddedFiles << /Names [(notes.txt) 50 0 R] >> /JavaScript << /Names [(init) "
               "<< /S /JavaScript /JS (1) >>] >> >> /AF [50 0 R] /AcroForm << /Fields [30 0 R] /DA "
               "(/Helv 12 Tf 0 g) /DR << /Font << /Helv 11 0 R >> >> >> /OCProperties << /OCGs "
               "[40 0 R] /D << /OFF [40 0 R] /Order [40 0 R] >> >> /StructTreeRoot 70 0 R "
               "/MarkInfo << /Marked true >> >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    // The media box is 188 units wider than the crop box, so text at x 650 lies on the page but
    // outside what a viewer shows.
    pdf.object(3,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 800 792] /CropBox [0 0 612 792] "
               "/Resources << /Font << /F1 10 0 R >> /Properties << /L 40 0 R /M 41 0 R >> >> "
               "/Contents 4 0 R /Annots [20 0 R 21 0 R 22 0 R 23 0 R 24 0 R 25 0 R 31 0 R] /AA "
               "<< /O << /S /JavaScript /JS (2) >> >> /PieceInfo << /Other << /Private (x) >> >> "
               "/StructParents 0 >>");
    // BT resets the text matrix, so each Td counts from the page origin. The q and Q confine
    // rendering mode 3 to the second text; without them the texts after it would be invisible too.
    pdf.stream(4, "",
               "BT /F1 14 Tf 72 700 Td (Visible words) Tj ET\n"
               "q BT /F1 14 Tf 3 Tr 72 650 Td (Hidden) Tj ET Q\n"
               "BT /F1 14 Tf 650 650 Td (Outside) Tj ET\n"
               "/OC /L BDC BT /F1 14 Tf 72 600 Td (Layer) Tj ET EMC\n"
               "/OC /M BDC BT /F1 14 Tf 72 550 Td (Member) Tj ET EMC");
    pdf.stream(5, "/Type /Metadata /Subtype /XML", "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>");
    pdf.object(7, "<< /Title (Plans) /Author (Someone) >>");
    pdf.object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.object(11, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.object(20,
               "<< /Type /Annot /Subtype /Text /Rect [500 700 520 720] /Contents (note) /Popup 21 "
               "0 R >>");
    pdf.object(21, "<< /Type /Annot /Subtype /Popup /Rect [520 600 600 700] /Parent 20 0 R >>");
    pdf.object(22,
               "<< /Type /Annot /Subtype /Highlight /Rect [72 695 180 715] /QuadPoints [72 715 180 "
               "715 72 695 180 695] /Popup 23 0 R >>");
    pdf.object(23, "<< /Type /Annot /Subtype /Popup /Rect [520 500 600 600] /Parent 22 0 R >>");
    pdf.object(24,
               "<< /Type /Annot /Subtype /FileAttachment /Rect [500 100 520 120] /FS 50 0 R >>");
    pdf.object(25,
               "<< /Type /Annot /Subtype /Link /Rect [72 300 200 320] /A << /S /URI /URI "
               "(https://example.com) >> /StructParent 1 >>");
    // The value sits in the field while the widget has a /Rect and no /AP. /Helv resolves through
    // the form's /DR to object 11, not to the page's font 10.
    pdf.object(30, "<< /FT /Tx /T (name) /V (Filled) /DA (/Helv 12 Tf 0 g) /Kids [31 0 R] >>");
    pdf.object(31, fmt::format("<< /Type /Annot /Subtype /Widget /Parent 30 0 R /Rect [{} {} {} "
                               "{}] /F 4 >>",
                               kFieldX0, kFieldY0, kFieldX1, kFieldY1));
    pdf.object(40, "<< /Type /OCG /Name (Draft) >>");
    // Shown exactly while the draft layer is off.
    pdf.object(41, "<< /Type /OCMD /OCGs [40 0 R] /P /AllOff >>");
    pdf.object(50,
               "<< /Type /Filespec /F (notes.txt) /EF << /F 51 0 R >> /AFRelationship /Data >>");
    pdf.stream(51, "/Type /EmbeddedFile", "attached notes");
    pdf.object(60, "<< /Type /Outlines /First 61 0 R /Last 62 0 R /Count 2 >>");
    pdf.object(61, "<< /Title (One) /Parent 60 0 R /Next 62 0 R /Dest [3 0 R /Fit] >>");
    pdf.object(62, "<< /Title (Two) /Parent 60 0 R /Prev 61 0 R /Dest [3 0 R /Fit] >>");
    pdf.object(70, "<< /Type /StructTreeRoot /K 71 0 R /ParentTree 73 0 R >>");
    pdf.object(71, "<< /Type /StructElem /S /Document /P 70 0 R /K [72 0 R] >>");
    pdf.object(72,
               "<< /Type /StructElem /S /Link /P 71 0 R /Pg 3 0 R /Alt (a link) /K << /Type /OBJR "
               "/Obj 25 0 R >> >>");
    // Key 1 is the link annotation's /StructParent and leads back to its structure element 72,
    // which in turn names the annotation through /OBJR.
    pdf.object(73, "<< /Nums [1 72 0 R] >>");
    // /Size must be one more than the highest object number, here 73 + 1, even though the numbers
    // have gaps.
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 74 /Root 1 0 R /Info 7 0 R"));
    return cos::testing::bytes_of(pdf.str());
}

// The objects of qpdf's JSON report ("trailer", "obj:1 0 R", ...).
inline nlohmann::json qpdf_objects(const cos::Bytes& file) {
    // qpdf reads from a path, so the temporary file has to stay in scope until the command has
    // run.
    cos::testing::TempFile temp(file);
    const auto json =
        cos::testing::run_command("qpdf --json=2 --json-key=qpdf " + temp.path().string());
    // qpdf also exits with a non-zero code when it merely warns, so a file it had to repair fails
    // here, with its output in the message.
    EXPECT_EQ(json.exit_code, 0) << json.output;
    // In version 2 of the JSON, "qpdf" is an array: element 0 describes the file and element 1
    // maps object names to objects.
    return nlohmann::json::parse(json.output)["qpdf"][1];
}

}  // namespace ts::redact::testing
