#pragma once
// A one-page form for tests: the catalog (1) with its AcroForm, the page
// tree (2), the page (3) of 200 by 200 listing `annots`, and the given
// field and widget objects.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/read_helpers.hpp"
#include "forms/testing/form_pdf.hpp"
#include "forms/testing/stored_text.hpp"

namespace ts::forms::testing {

struct PageForm {
    std::string fields;  // the items of /Fields, "10 0 R 11 0 R"
    std::string annots;  // the items of the page's /Annots
    std::vector<std::pair<std::uint32_t, std::string>> objects;
    std::string acroform_extra;
    std::string page_extra;

    FormPdf pdf() const {
        FormPdf pdf;
        pdf.object(1, fmt::format("<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [{}] /DA "
                                  "(/Helv 0 Tf 0 g) {} >> >>",
                                  fields, acroform_extra));
        pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        pdf.object(3, fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots "
                                  "[{}] {} >>",
                                  annots, page_extra));
        for (const auto& [number, body] : objects) pdf.object(number, body);
        return pdf;
    }
    cos::Document open() const { return pdf().open(); }
};

// A widget-and-field dictionary on page 3.
inline std::string merged_widget(std::string_view name, std::string_view rect,
                                 std::string_view entries) {
    return fmt::format("<< /Type /Annot /Subtype /Widget /T ({}) /P 3 0 R /Rect [{}] /F 4 {} >>",
                       name, rect, entries);
}

// The entry under `key` of a stored dictionary as the writer writes it, or
// "-" when it is missing.
inline std::string stored_entry(const cos::Document& document, std::uint32_t number,
                                std::string_view key) {
    const cos::SharedObject object = cos::get_object(document, number);
    const cos::Dictionary* dict = object ? dictionary_of(*object) : nullptr;
    const cos::Object* value = dict ? cos::dict_get(*dict, key) : nullptr;
    return value ? object_text(*value) : "-";
}

}  // namespace ts::forms::testing
