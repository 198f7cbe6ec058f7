/*
 * Builds the package-level relationships and the title-only core properties as complete XML
 * strings, and picks the file extension for a picture.
 */
#include "export/package_parts.hpp"

#include <fmt/format.h>

#include "export/export_text.hpp"
#include "export/ooxml_names.hpp"

namespace ts::export_ {

std::string package_relationships(std::string_view main_part) {
    // main_part goes in unescaped and is read relative to the package root, as in
    // ppt/presentation.xml.
    return fmt::format(
        "{}<Relationships xmlns=\"{}\"><Relationship Id=\"rId1\" Type=\"{}\" Target=\"{}\"/>"
        "<Relationship Id=\"rId2\" Type=\"{}\" Target=\"docProps/core.xml\"/></Relationships>",
        ooxml::kXmlDeclaration, ooxml::kPackageRelationshipsNs, ooxml::kOfficeDocumentType,
        main_part, ooxml::kCorePropertiesType);
}

std::string core_properties(std::string_view title) {
    return fmt::format(
        "{}<cp:coreProperties xmlns:cp=\"{}\" xmlns:dc=\"{}\"><dc:title>{}</dc:title>"
        "</cp:coreProperties>",
        ooxml::kXmlDeclaration, ooxml::kCorePropertiesNs, ooxml::kDublinCoreNs, xml_escape(title));
}

std::string_view media_extension(const ExportImage& image) {
    // Both results are literals, so the view outlives the image.
    return image.extension == "jpg" ? "jpg" : "png";
}

}  // namespace ts::export_
