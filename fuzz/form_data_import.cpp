// Imports arbitrary bytes as a data file into a small form with a comment,
// then saves the document: whatever the import stored must be writable.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "xfdf/comment_import.hpp"

namespace {

// Builds one small PDF on first use and keeps it for the whole process; each run copies it,
// imports the input into the copy and saves only if the import succeeds. The save result itself is
// ignored.
const ts::cos::Document& form() {
    static const ts::cos::Document document = [] {
        // The fields cover different import paths: a read-only text field (Ff 1), a check box with
        // Yes and Off states, and a multi-select list (2097152 is bit 22). The second page reaches
        // the first page's square through an indirect Annots array, so one annotation is listed
        // twice.
        const std::string text =
            "%PDF-1.7\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R "
            "6 0 R] /DA (/Helv 0 Tf 0 g) >> >>\nendobj\n"
            "2 0 obj\n<< /Type /Pages /Kids [3 0 R 8 0 R] /Count 2 >>\nendobj\n"
            "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R 5 0 R "
            "6 0 R 7 0 R] >>\nendobj\n"
            "4 0 obj\n<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Ff 1 /P 3 0 R /Rect [10 "
            "150 100 170] >>\nendobj\n"
            "5 0 obj\n<< /Type /Annot /Subtype /Widget /FT /Btn /T (agree) /P 3 0 R /Rect [10 120 "
            "30 140] /AS /Off /AP << /N << /Yes 9 0 R /Off 9 0 R >> >> >>\nendobj\n"
            "6 0 obj\n<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 2097152 /T (list) /Opt [(a) "
            "(b)] "
            "/P 3 0 R /Rect [10 60 100 110] >>\nendobj\n"
            "7 0 obj\n<< /Type /Annot /Subtype /Square /Rect [120 120 180 180] /NM (c0) /P 3 0 R "
            ">>\nendobj\n"
            "8 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots 10 0 R "
            ">>\nendobj\n"
            "9 0 obj\n<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] /Length 0 >>\nstream\n"
            "\nendstream\nendobj\n10 0 obj\n[7 0 R]\nendobj\ntrailer\n<< /Root 1 0 R >>\n";
        // The text has no cross-reference table, so loading depends on the reader finding the
        // objects by itself.
        return ts::cos::load_document(
                   ts::cos::share_bytes(ts::cos::Bytes(text.begin(), text.end())),
                   ts::cos::OpenCredentials::password(), ts::cos::kFullDecodeLimit)
            .value();
    }();
    return document;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts;
    // The import changes its document, and the cached one is const and serves later runs.
    cos::Document document = form();
    if (xfdf::import_comment_and_form_data(document, std::span(data, size))) {
        (void)cos::save_document(document, {});
    }
    return 0;
}
