/*
 * Works on the text of names alone and touches no file. The data format and the summary name both
 * rest on extension_dot, while the export base strips endings by exact text.
 */
#include "ui/files/export_names.hpp"

#include <filesystem>
#include <optional>

namespace ts::ui {

namespace {

std::string_view without_all(std::string_view name, std::string_view ending) {
    while (name.ends_with(ending)) name.remove_suffix(ending.size());
    return name;
}

// The position of the full stop that starts the name's extension.
std::optional<std::size_t> extension_dot(std::string_view name) {
    // Without this, the second full stop would count as the start of an empty extension.
    if (name == "..") return std::nullopt;
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    return dot;
}

}  // namespace

std::string export_base_name(std::string_view file_name) {
    // The inner call runs first, so report.PDF.pdf loses .pdf, then .PDF, and gives report.
    return std::string(without_all(without_all(file_name, ".pdf"), ".PDF"));
}

xfdf::FormDataFormat chosen_data_format(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    const std::optional<std::size_t> dot = extension_dot(name);
    if (!dot) return xfdf::FormDataFormat::Xfdf;
    const xfdf::FormDataFormat format =
        xfdf::form_data_format_from_extension(std::string_view(name).substr(*dot + 1));
    return format == xfdf::FormDataFormat::Unknown ? xfdf::FormDataFormat::Xfdf : format;
}

std::string summary_document_name(std::string_view file_name) {
    const std::optional<std::size_t> dot = extension_dot(file_name);
    // With no extension, the whole name is the stem.
    return "Summary of comments on " +
           std::string(file_name.substr(0, dot.value_or(file_name.size()))) + ".pdf";
}

}  // namespace ts::ui
