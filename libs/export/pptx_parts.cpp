/*
 * Builds the fixed parts of a presentation as whole XML strings, from templates filled with the
 * shared namespace constants. The parts hold together by relationships: the master lists its
 * layout under an id that its relationships part resolves to the layout file, the layout's
 * relationships point back at the master, and the master also links the theme. Those targets must
 * match the entry names export_pptx gives the parts in the ZIP.
 */
#include "export/pptx_parts.hpp"

#include <fmt/format.h>

#include "export/ooxml_names.hpp"

namespace ts::export_ {

std::string pptx_group_shape_header() {
    // The group takes shape id 1, so the shapes added to a slide are numbered from 2.
    return "<p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
           "<p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/>"
           "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"0\" cy=\"0\"/></a:xfrm></p:grpSpPr>";
}

std::string pptx_slide_master() {
    // The colour map ties the names slides use to the theme's colours, so bg1 is the theme's lt1
    // and tx1 its dk1. The layout id must differ from the master id in presentation(), and is one
    // more than it.
    return fmt::format(
        "{}<p:sldMaster xmlns:p=\"{}\" xmlns:r=\"{}\" xmlns:a=\"{}\"><p:cSld><p:spTree>{}"
        "</p:spTree></p:cSld><p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" "
        "accent1=\"accent1\" accent2=\"accent2\" accent3=\"accent3\" accent4=\"accent4\" "
        "accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" folHlink=\"folHlink\"/>"
        "<p:sldLayoutIdLst><p:sldLayoutId id=\"2147483649\" r:id=\"rIdLayout1\"/>"
        "</p:sldLayoutIdLst></p:sldMaster>",
        ooxml::kXmlDeclaration, ooxml::kPresentationNs, ooxml::kRelationshipsNs, ooxml::kDrawingNs,
        pptx_group_shape_header());
}

std::string pptx_slide_master_relationships() {
    // Targets are relative to the folder of the part they belong to: from ppt/slideMasters,
    // ../theme/theme1.xml is ppt/theme/theme1.xml.
    return fmt::format(
        "{}<Relationships xmlns=\"{}\"><Relationship Id=\"rIdLayout1\" Type=\"{}\" "
        "Target=\"../slideLayouts/slideLayout1.xml\"/><Relationship Id=\"rIdTheme1\" "
        "Type=\"{}\" Target=\"../theme/theme1.xml\"/></Relationships>",
        ooxml::kXmlDeclaration, ooxml::kPackageRelationshipsNs, ooxml::kSlideLayoutType,
        ooxml::kThemeType);
}

std::string pptx_slide_layout() {
    // The layout has no placeholders, so a slide inherits no shapes or positions from it.
    return fmt::format(
        "{}<p:sldLayout xmlns:p=\"{}\" xmlns:r=\"{}\" xmlns:a=\"{}\" type=\"blank\"><p:cSld>"
        "<p:spTree>{}</p:spTree></p:cSld></p:sldLayout>",
        ooxml::kXmlDeclaration, ooxml::kPresentationNs, ooxml::kRelationshipsNs, ooxml::kDrawingNs,
        pptx_group_shape_header());
}

std::string pptx_slide_layout_relationships() {
    return fmt::format(
        "{}<Relationships xmlns=\"{}\"><Relationship Id=\"rId1\" Type=\"{}\" "
        "Target=\"../slideMasters/slideMaster1.xml\"/></Relationships>",
        ooxml::kXmlDeclaration, ooxml::kPackageRelationshipsNs, ooxml::kSlideMasterType);
}

std::string pptx_theme() {
    // phClr stands for the colour of whichever shape uses the style.
    const std::string scheme_fill = "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>";
    // The schema asks for at least three entries in each style list, so the one plain fill is
    // repeated.
    const std::string three_fills = scheme_fill + scheme_fill + scheme_fill;
    // The arguments are numbered because the fills are used more than once. Line widths are in
    // EMU, 12700 to the point: 0.75, 2 and 3 points.
    return fmt::format(
        "{0}<a:theme xmlns:a=\"{1}\" name=\"Office Theme\"><a:themeElements>"
        "<a:clrScheme name=\"Office\"><a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/>"
        "</a:dk1><a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\"/></a:lt1><a:dk2>"
        "<a:srgbClr val=\"1F497D\"/></a:dk2><a:lt2><a:srgbClr val=\"EEECE1\"/></a:lt2>"
        "<a:accent1><a:srgbClr val=\"4F81BD\"/></a:accent1><a:accent2><a:srgbClr "
        "val=\"C0504D\"/></a:accent2><a:accent3><a:srgbClr val=\"9BBB59\"/></a:accent3>"
        "<a:accent4><a:srgbClr val=\"8064A2\"/></a:accent4><a:accent5><a:srgbClr "
        "val=\"4BACC6\"/></a:accent5><a:accent6><a:srgbClr val=\"F79646\"/></a:accent6>"
        "<a:hlink><a:srgbClr val=\"0000FF\"/></a:hlink><a:folHlink><a:srgbClr val=\"800080\"/>"
        "</a:folHlink></a:clrScheme><a:fontScheme name=\"Office\"><a:majorFont><a:latin "
        "typeface=\"Calibri\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:majorFont>"
        "<a:minorFont><a:latin typeface=\"Calibri\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/>"
        "</a:minorFont></a:fontScheme><a:fmtScheme name=\"Office\"><a:fillStyleLst>{2}"
        "</a:fillStyleLst><a:lnStyleLst><a:ln w=\"9525\">{3}</a:ln><a:ln w=\"25400\">{3}</a:ln>"
        "<a:ln w=\"38100\">{3}</a:ln></a:lnStyleLst><a:effectStyleLst><a:effectStyle>"
        "<a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle>"
        "<a:effectStyle><a:effectLst/></a:effectStyle></a:effectStyleLst><a:bgFillStyleLst>{2}"
        "</a:bgFillStyleLst></a:fmtScheme></a:themeElements></a:theme>",
        ooxml::kXmlDeclaration, ooxml::kDrawingNs, three_fills, scheme_fill);
}

}  // namespace ts::export_
