/*
 * Gives the writers one shared spelling of each URI and content type they put in XML. Readers
 * match these values character for character, so a changed letter makes a part unrecognisable
 * although its XML stays well-formed. The templates insert them as attribute values without
 * escaping, which works because none contains a quote, an ampersand or an angle bracket. The XML
 * declaration differs: it goes in as markup.
 */
#pragma once
// Namespace and relationship-type URIs of Office Open XML (ECMA-376, the
// transitional form) and of Dublin Core, and the fixed texts the packages
// share.
#include <string_view>

namespace ts::export_::ooxml {

// XML allows the declaration only at the very start of a document, so the part templates put it
// before the root element.
inline constexpr std::string_view kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

inline constexpr std::string_view kContentTypesNs =
    "http://schemas.openxmlformats.org/package/2006/content-types";
inline constexpr std::string_view kPackageRelationshipsNs =
    "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr std::string_view kCorePropertiesNs =
    "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
inline constexpr std::string_view kDublinCoreNs = "http://purl.org/dc/elements/1.1/";
// For r:id and r:embed attributes inside parts; the elements of a .rels part are in
// kPackageRelationshipsNs instead.
inline constexpr std::string_view kRelationshipsNs =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr std::string_view kWordprocessingNs =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr std::string_view kPresentationNs =
    "http://schemas.openxmlformats.org/presentationml/2006/main";
inline constexpr std::string_view kDrawingNs =
    "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr std::string_view kPictureNs =
    "http://schemas.openxmlformats.org/drawingml/2006/picture";
// Written as the uri of a:graphicData, where it tells the reader that the frame holds a table.
inline constexpr std::string_view kTableGraphicUri =
    "http://schemas.openxmlformats.org/drawingml/2006/table";
inline constexpr std::string_view kWordprocessingDrawingNs =
    "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
inline constexpr std::string_view kVmlNs = "urn:schemas-microsoft-com:vml";
inline constexpr std::string_view kVmlWordNs = "urn:schemas-microsoft-com:office:word";

// Values for the Type attribute of a Relationship, not namespaces to bind to a prefix.
inline constexpr std::string_view kOfficeDocumentType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr std::string_view kCorePropertiesType =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
inline constexpr std::string_view kStylesType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
inline constexpr std::string_view kImageType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
inline constexpr std::string_view kSlideMasterType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideMaster";
inline constexpr std::string_view kSlideLayoutType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideLayout";
inline constexpr std::string_view kThemeType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme";
inline constexpr std::string_view kSlideType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide";

// Declared in [Content_Types].xml, the first for the rels extension and the second for
// docProps/core.xml.
inline constexpr std::string_view kRelationshipsContentType =
    "application/vnd.openxmlformats-package.relationships+xml";
inline constexpr std::string_view kCorePropertiesContentType =
    "application/vnd.openxmlformats-package.core-properties+xml";

}  // namespace ts::export_::ooxml
