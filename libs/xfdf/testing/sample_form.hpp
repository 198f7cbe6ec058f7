/*
 * Builds a one-page form in memory for tests. Objects 4 to 10 are the fields and 11 to 17 the
 * comments, tied together by object number, so renumbering one means changing each reference to
 * it.
 */
#pragma once
// A small test form: nested and flat fields of every kind, and comments that
// exercise the XFDF attribute rules (rect order, colours, flags, replies).
#include "forms/testing/form_pdf.hpp"

namespace ts::xfdf::testing {

inline cos::Document sample_form() {
    forms::testing::FormPdf pdf;
    pdf.object(1,
               "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 7 0 R 8 0 R 9 0 R "
               "10 0 R] >> >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [11 0 R 12 0 R "
               "13 0 R 14 0 R 15 0 R 16 0 R] >>");
    // The parent has no type or value of its own; its two children have the full names a.b and
    // a.c.
    pdf.object(4, "<< /T (a) /Kids [5 0 R 6 0 R] >>");
    pdf.object(5, "<< /Parent 4 0 R /T (b) /FT /Tx /V (x & y) >>");
    pdf.object(6, "<< /Parent 4 0 R /T (c) /FT /Tx >>");
    pdf.object(7, "<< /T (box) /FT /Btn >>");
    pdf.object(8, "<< /T (push) /FT /Btn /Ff 65536 >>");
    pdf.object(9, "<< /T (sig) /FT /Sig >>");
    pdf.object(10,
               "<< /T (list) /FT /Ch /Ff 2097152 /Opt [(one) (two) (three)] /V [(one) (two)] >>");
    // The corners of /Rect are given in reverse, larger values first.
    pdf.object(
        11,
        R"~(<< /Type /Annot /Subtype /Text /Rect [100 200 50 20] /NM (note1) /F 68 /C [0 1 1 0] /Contents (l1\nl2\tx) /Popup 16 0 R >>)~");
    pdf.object(12, "<< /Subtype /Text /Rect [0 0 10 10] /IRT 11 0 R /C [0.5] /F 512 >>");
    // Carries a two-number colour and a fractional flag value, and answers object 17, which the
    // page's /Annots does not list.
    pdf.object(13, "<< /Subtype /Text /Rect [0 0 10 10] /IRT 17 0 R /C [1 0] /F 4.5 >>");
    pdf.object(
        14,
        "<< /Subtype /FreeText /Rect [0 0 1 1] /CL [1 2] /RD [1 1 1 1] /IT /FreeTextCallout >>");
    // The second gesture holds a single number, so it has no complete point.
    pdf.object(15, "<< /Subtype /Ink /Rect [0 0 1 1] /InkList [[1 2 3 4] [5]] >>");
    pdf.object(16, "<< /Subtype /Popup /Rect [100 200 50 20] >>");
    pdf.object(17, "<< /Subtype /Square /Rect [1 1 2 2] >>");
    return pdf.open();
}

}  // namespace ts::xfdf::testing
