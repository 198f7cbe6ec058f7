/*
 * Fills in the save and open dialogs for comments and form data, choosing the title, formats and
 * suggested name from what is exported.
 */
#include "ui/files/data_exchange.hpp"

#include "ui/i18n/translate.hpp"

namespace ts::ui {

FileDialogRequest data_export_dialog(std::string_view base, bool comments, bool xfa_form) {
    const FileFilter xfdf{"XFDF", {"xfdf"}}, fdf{"FDF", {"fdf"}}, xml{"XML", {"xml"}},
        xdp{"XDP", {"xdp"}}, csv{"CSV", {"csv"}}, text{std::string(tr("Text")), {"txt"}};
    FileDialogOptions options;
    options.title = std::string(tr(comments ? "Export comments" : "Export form data"));
    // Comments win over the form kind: with both flags set, the XFA formats are not offered.
    if (comments)
        options.filters = {xfdf, fdf};
    else if (xfa_form)
        options.filters = {xml, xdp, xfdf, fdf, csv, text};
    else
        options.filters = {xfdf, fdf, xml, csv, text};
    // The ending matches the first filter of the list chosen above: "form" becomes "form.xml" for
    // XFA form data and "form.xfdf" otherwise.
    options.suggested_name = std::string(base) + (!comments && xfa_form ? ".xml" : ".xfdf");
    return {FileDialogKind::SaveFile, std::move(options)};
}

FileDialogRequest data_import_dialog() {
    FileDialogOptions options;
    options.title = std::string(tr("Import data"));
    options.filters = {
        {std::string(tr("Comment and form data")), {"xfdf", "fdf", "xml", "xdp", "csv", "txt"}}};
    return {FileDialogKind::OpenFile, std::move(options)};
}

}  // namespace ts::ui
