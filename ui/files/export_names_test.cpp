// The names and dialogs of the exports: suggested file names, the filter
// lists of each export, the format a chosen path asks for, and the names
// of comment summaries.
#include "ui/files/export_names.hpp"

#include <gtest/gtest.h>

#include "ui/files/data_exchange.hpp"
#include "ui/files/data_merge.hpp"
#include "ui/files/office_export.hpp"

namespace ts::ui {
namespace {

using xfdf::FormDataFormat;

// The filter names in list order, so that one comparison checks both which filters there are and
// their order.
std::vector<std::string> filter_names(const FileDialogRequest& request) {
    std::vector<std::string> names;
    for (const FileFilter& filter : request.options.filters) names.push_back(filter.name);
    return names;
}

// Runs each file name through export_base_name and then through both export dialogs, as the
// suggestion is the base plus the extension of the format. Stripping goes by exact letter case:
// report.Pdf keeps its ending and becomes report.Pdf.pptx.
TEST(ExportNames, SuggestedNamesLoseOnlyTheLastPdfEndings) {
    const struct {
        const char* file;
        // Passed to office_export_dialog and office_extension; the rows use 0 for docx, 1 for
        // pptx, 2 for html and 3 for rtf.
        std::uint8_t format;
        const char* office;  // the suggestion of the office export
        const char* data;    // of the comment export
    } cases[] = {
        {"Annual Report.pdf", 0, "Annual Report.docx", "Annual Report.xfdf"},
        {"scan.PDF", 3, "scan.rtf", "scan.xfdf"},
        {"scan.pdf.PDF", 3, "scan.pdf.rtf", "scan.pdf.xfdf"},
        {"Report.pdf.PDF", 2, "Report.pdf.html", "Report.pdf.xfdf"},
        {"report.pdf.pdf", 1, "report.pptx", "report.xfdf"},
        {"report.Pdf", 1, "report.Pdf.pptx", "report.Pdf.xfdf"},
        {"report.PDF.pdf", 0, "report.docx", "report.xfdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string base = export_base_name(c.file);
        const FileDialogRequest office = office_export_dialog(base, c.format);
        EXPECT_EQ(office.kind, FileDialogKind::SaveFile);
        EXPECT_EQ(office.options.suggested_name, c.office);
        EXPECT_EQ(office.options.title, "Export");
        const std::string extension(office_extension(c.format));
        // Stops the test on a wrong count, because the next lines read the first filter by index.
        ASSERT_EQ(office.options.filters.size(), 1u);
        EXPECT_EQ(office.options.filters[0].name, extension);
        EXPECT_EQ(office.options.filters[0].extensions, std::vector<std::string>{extension});
        // With true for comments, the suggestion ends in .xfdf whatever the office format of the
        // row.
        EXPECT_EQ(data_export_dialog(base, true, false).options.suggested_name, c.data);
    }
}

// Each row holds a dialog request already built and what it should contain. The XFA flag changes
// the form data export, where XML moves to the front, XDP joins and f.xml is suggested; for
// comments it changes nothing, which the second row pins down.
TEST(ExportNames, EachExportListsItsFiltersInOrder) {
    using Names = std::vector<std::string>;
    const struct {
        const char* what;
        FileDialogRequest request;
        const char* title;
        Names filters;
        std::vector<std::string> first_extensions;
        // Without a value for the import and merge dialogs, which is not the same as an empty
        // name.
        std::optional<std::string> suggested;
    } cases[] = {
        {"comments",
         data_export_dialog("f", true, false),
         "Export comments",
         Names{"XFDF", "FDF"},
         {"xfdf"},
         "f.xfdf"},
        {"comments of an XFA form",
         data_export_dialog("f", true, true),
         "Export comments",
         Names{"XFDF", "FDF"},
         {"xfdf"},
         "f.xfdf"},
        {"plain form",
         data_export_dialog("f", false, false),
         "Export form data",
         Names{"XFDF", "FDF", "XML", "CSV", "Text"},
         {"xfdf"},
         "f.xfdf"},
        {"XFA form",
         data_export_dialog("f", false, true),
         "Export form data",
         Names{"XML", "XDP", "XFDF", "FDF", "CSV", "Text"},
         {"xml"},
         "f.xml"},
        {"import",
         data_import_dialog(),
         "Import data",
         Names{"Comment and form data"},
         {"xfdf", "fdf", "xml", "xdp", "csv", "txt"},
         std::nullopt},
        {"merge",
         merge_files_dialog(),
         "Select data files to merge",
         Names{"Form data and PDF forms"},
         {"fdf", "xfdf", "pdf"},
         std::nullopt},
        {"spreadsheet",
         spreadsheet_dialog(),
         "Save the spreadsheet",
         Names{"CSV"},
         {"csv"},
         "report.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.request.options.title, c.title);
        EXPECT_EQ(filter_names(c.request), c.filters);
        // Only the first filter's extensions are compared; at() throws on an empty list, so a
        // dialog without filters fails the test.
        EXPECT_EQ(c.request.options.filters.at(0).extensions, c.first_extensions);
        EXPECT_EQ(c.request.options.suggested_name, c.suggested);
    }
    // The last filter of the form export, Text, offers txt alone, although chosen_data_format also
    // reads tsv and tab as Text.
    EXPECT_EQ(data_export_dialog("f", false, false).options.filters.back().extensions,
              std::vector<std::string>{"txt"});
    EXPECT_EQ(data_import_dialog().kind, FileDialogKind::OpenFile);
    EXPECT_EQ(merge_files_dialog().kind, FileDialogKind::OpenFiles);
}

// The letter case of the extension does not matter here, unlike in export_base_name. The Xfdf rows
// cover the fallbacks: "data." has an empty extension, .csv only a leading full stop, pdf is no
// data format, and in /out.csv/data the full stop belongs to the folder, which filename() leaves
// out.
TEST(ExportNames, TheChosenExtensionGivesTheFormat) {
    const struct {
        const char* path;
        FormDataFormat format;
    } cases[] = {
        {"/out/data.TSV", FormDataFormat::Text}, {"/out/data.tab", FormDataFormat::Text},
        {"/out/data.txt", FormDataFormat::Text}, {"/out/data.Csv", FormDataFormat::Csv},
        {"/out/data.fdf", FormDataFormat::Fdf},  {"/out/data.xml", FormDataFormat::Xml},
        {"/out/data.XDP", FormDataFormat::Xdp},  {"/out/a.b.xfdf", FormDataFormat::Xfdf},
        {"/out/data", FormDataFormat::Xfdf},     {"/out/.csv", FormDataFormat::Xfdf},
        {"/out/..", FormDataFormat::Xfdf},       {"/out/data.pdf", FormDataFormat::Xfdf},
        {"/out/data.", FormDataFormat::Xfdf},    {"/out.csv/data", FormDataFormat::Xfdf},
    };
    for (const auto& c : cases) EXPECT_EQ(chosen_data_format(c.path), c.format) << c.path;
}

// Only the last extension goes before .pdf is added, so archive.tar.pdf becomes archive.tar and
// then ends as it began, while .hidden and notes have nothing to drop.
TEST(ExportNames, SummaryNamesDropTheLastExtension) {
    const struct {
        const char* file;
        const char* name;
    } cases[] = {
        {"minutes.pdf", "Summary of comments on minutes.pdf"},
        {"archive.tar.pdf", "Summary of comments on archive.tar.pdf"},
        {".hidden", "Summary of comments on .hidden.pdf"},
        {"notes", "Summary of comments on notes.pdf"},
        {"", "Summary of comments on .pdf"},
    };
    for (const auto& c : cases) EXPECT_EQ(summary_document_name(c.file), c.name) << c.file;
}

}  // namespace
}  // namespace ts::ui
