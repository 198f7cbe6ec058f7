/*
 * Holds the whole tool catalogue as compile-time tables and hands out views of it. The tables nest
 * by reference: arrays of tools are viewed by sections, arrays of sections by groups, and kGroups
 * lists the groups in display order. Each layer has to be defined after the one it points to, so a
 * new tool array goes above its section array, and that above kGroups. Nothing is copied or built
 * at run time; both accessors point into static storage, so what they return stays valid for the
 * whole run.
 */
#include "engine/tool_catalog.hpp"

namespace ts::engine {
namespace {

// Ready and Optional carry an empty milestone; the catalogue test requires that only Planned
// entries name one.
constexpr ToolStatus kReady{ToolStatus::Kind::Ready, {}};
constexpr ToolStatus kOptional{ToolStatus::Kind::Optional, {}};
// Builds the status during compilation, so it can stand inside the constexpr tables. The view
// keeps no copy of the text: pass a string literal, and not an empty one, since a Planned entry
// has to name its milestone.
constexpr ToolStatus planned(std::string_view milestone) {
    return {ToolStatus::Kind::Planned, milestone};
}

// Entries are filled by position: status, label, icon, command, related commands. Label, icon and
// command are all string views, so swapping two of them still compiles. Planned entries may sit in
// a Ready group, as the two here do; the statuses aren't derived from each other.
constexpr Tool kExportTools0[] = {
    {kReady, "Microsoft Word (.docx)", "file-text", "export.docx", {}},
    {planned("M10"), "Spreadsheet (.xlsx)", "grid-3x3", "export.xlsx", {}},
    {kReady, "Presentation (.pptx)", "presentation", "export.pptx", {}},
    {kReady, "Image (PNG)", "image", "export.image", {}},
    {kReady, "Export all images", "image", "export.all_images", {}},
    {kReady, "HTML web page", "file-symlink", "export.html", {}},
    {kReady, "Rich Text Format (.rtf)", "file-text", "export.rtf", {}},
    {kReady, "Text (plain)", "type", "export.text", {}},
    {planned("M10"), "PostScript / EPS", "file-down", "export.ps", {}},
};

// The array converts to a span that takes its length from the array, so adding a row above needs
// no count changed here.
constexpr ToolSection kExportSections[] = {
    {"Export to", kExportTools0},
};

// The change entries are tools of their own with longer command ids, not related commands of
// Signature and Initials. The catalogue test expects Change initials to stay last.
constexpr Tool kFillSignTools0[] = {
    {kReady, "Add text", "type", "sign.fill.text", {}},
    {kReady, "Checkmark", "check", "sign.fill.check", {}},
    {kReady, "Cross", "x", "sign.fill.cross", {}},
    {kReady, "Dot", "circle-dot", "sign.fill.dot", {}},
    {kReady, "Line", "minus", "sign.fill.line", {}},
    {kReady, "Date", "clock-3", "sign.fill.date", {}},
    {kReady, "Signature", "signature", "sign.fill.signature", {}},
    {kReady, "Initials", "signature", "sign.fill.initials", {}},
    {kReady, "Change signature", "signature", "sign.fill.signature.change", {}},
    {kReady, "Change initials", "signature", "sign.fill.initials.change", {}},
};

constexpr ToolSection kFillSignSections[] = {
    {"Fill", kFillSignTools0},
};

// The five page commands here appear again under Organize pages with the same icons but other
// labels. Each listing is a separate entry, so a change to the status or icon of one doesn't reach
// the other.
constexpr Tool kEditTools0[] = {
    {kReady, "Edit text & images", "text-cursor-input", "edit.edit_text", {}},
    {kReady, "Rotate pages", "rotate-cw", "page.rotate", {}},
    {kReady, "Insert pages", "file-plus-2", "page.insert", {}},
    {kReady, "Delete pages", "trash-2", "page.delete", {}},
    {kReady, "Extract pages", "file-output", "page.extract", {}},
    {kReady, "Organize pages", "layout-grid", "page.organize", {}},
};

// A named array is needed because the tool holds only a span, which doesn't keep its elements
// alive. The tool's main command isn't repeated in the list: edit.header_footer is the command,
// and update and remove are the further ones.
constexpr std::string_view kEditRelated12[] = {"edit.header_footer.update",
                                               "edit.header_footer.remove"};

constexpr std::string_view kEditRelated13[] = {"edit.watermark.update", "edit.watermark.remove"};

constexpr std::string_view kEditRelated16[] = {"edit.background.update", "edit.background.remove"};

// Position matters to the catalogue test: it reads Watermark as index 3 and Attach file as the
// last entry. It also expects exactly three tools with related commands in the whole catalogue,
// and all three are in this array.
constexpr Tool kEditTools1[] = {
    {kReady, "Text", "type", "edit.text", {}},
    {kReady, "Image", "image-plus", "edit.image", {}},
    {kReady, "Header and footer", "heading", "edit.header_footer", kEditRelated12},
    {kReady, "Watermark", "stamp", "edit.watermark", kEditRelated13},
    {kReady, "Link", "link-2", "edit.link", {}},
    {kReady, "Bates numbering", "hash", "edit.bates", {}},
    {kReady, "Background", "palette", "edit.background", kEditRelated16},
    {planned("M12"), "Attach file", "paperclip", "edit.attach", {}},
};

constexpr ToolSection kEditSections[] = {
    {"Modify page", kEditTools0},
    {"Add content", kEditTools1},
};

// Multiple files and Separate PDFs share an icon, and create.multiple is a prefix of
// create.multiple_separate, so neither the icon nor a prefix match on the command can tell the two
// apart.
constexpr Tool kCreateTools0[] = {
    {kReady, "Single file", "file-input", "create.file", {}},
    {kReady, "Multiple files", "files", "create.multiple", {}},
    {kReady, "Separate PDFs", "files", "create.multiple_separate", {}},
    {kReady, "Images", "image", "create.images", {}},
    {kReady, "Clipboard", "copy-plus", "create.clipboard", {}},
    {kReady, "Blank page", "file-plus-2", "create.blank", {}},
};

constexpr ToolSection kCreateSections[] = {
    {"Create from", kCreateTools0},
};

// The part of a command before the dot isn't the group's id: this group is combine while its
// command is page.combine. Go from tool to group through the tables, not by splitting the command.
constexpr Tool kCombineTools0[] = {
    {kReady, "Add files to combine", "files", "page.combine", {}},
};

constexpr ToolSection kCombineSections[] = {
    {"Combine", kCombineTools0},
};

constexpr Tool kOrganizeTools0[] = {
    {kReady, "Page grid", "layout-grid", "page.organize", {}},
    {kReady, "Rotate", "rotate-cw", "page.rotate", {}},
    {kReady, "Delete", "trash-2", "page.delete", {}},
    {kReady, "Extract", "file-output", "page.extract", {}},
    {kReady, "Insert", "file-plus-2", "page.insert", {}},
    {kReady, "Replace", "replace", "page.replace", {}},
    {kReady, "Split", "scissors", "page.split", {}},
};

constexpr Tool kOrganizeTools1[] = {
    {kReady, "Set page boxes", "square-dashed-mouse-pointer", "page.boxes", {}},
    {kReady, "Crop pages", "crop", "page.crop", {}},
    {kReady, "Duplicate pages", "copy-plus", "page.duplicate", {}},
    {kReady, "Reverse pages", "arrow-up-down", "page.reverse", {}},
    {kReady, "Page labels", "tag", "page.number", {}},
    {planned("M4"), "Page transitions", "presentation", "page.transitions", {}},
};

constexpr ToolSection kOrganizeSections[] = {
    {"Page options", kOrganizeTools0},
    {"More", kOrganizeTools1},
};

// A section has one span of tools, so each of the three comment sections needs its own array.
// Moving a tool between Markup, Drawing and Review means moving its row to another array.
constexpr Tool kCommentTools0[] = {
    {kReady, "Sticky note", "sticky-note", "comment.note", {}},
    {kReady, "Highlight text", "highlighter", "comment.highlight", {}},
    {kReady, "Underline", "underline", "comment.underline", {}},
    {kReady, "Strikethrough", "strikethrough", "comment.strikeout", {}},
    {kReady, "Squiggly underline", "spline", "comment.squiggly", {}},
    {kReady, "Text box", "type", "comment.freetext", {}},
};

constexpr Tool kCommentTools1[] = {
    {kReady, "Draw freehand", "pencil", "comment.ink", {}},
    {kReady, "Rectangle", "square", "comment.square", {}},
    {kReady, "Oval", "circle", "comment.circle", {}},
    {kReady, "Line", "minus", "comment.line", {}},
    {kReady, "Arrow", "move-right", "comment.arrow", {}},
    {planned("M5"), "Cloud", "cloud", "comment.cloud", {}},
    {planned("M5"), "Stamp", "stamp", "comment.stamp", {}},
};

constexpr Tool kCommentTools2[] = {
    {kReady, "Comment list", "message-square-text", "comment.list", {}},
    {kReady, "Flatten comments", "layers", "comment.flatten", {}},
};

constexpr ToolSection kCommentSections[] = {
    {"Markup", kCommentTools0},
    {"Drawing", kCommentTools1},
    {"Review", kCommentTools2},
};

constexpr Tool kScanTools0[] = {
    {kReady, "In this file", "scan-text", "ocr.recognize", {}},
    {kReady, "In multiple files", "files", "ocr.recognize_batch", {}},
    {planned("M10"), "Enhance scanned file", "sparkles", "ocr.enhance", {}},
    {kReady, "Enhance camera image", "camera", "ocr.enhance_camera", {}},
    {planned("M10"), "Correct recognized text", "text-select", "ocr.correct", {}},
};

constexpr ToolSection kScanSections[] = {
    {"Recognize text", kScanTools0},
};

constexpr Tool kProtectTools0[] = {
    {kReady, "Protect with password", "lock", "protect.password", {}},
    {kReady, "Remove hidden information", "eye-off", "protect.remove_hidden", {}},
};

constexpr Tool kProtectTools1[] = {
    {planned("M8"), "Encrypt with certificate", "file-lock-2", "protect.certificate", {}},
    {kReady, "Security properties", "shield-check", "protect.properties", {}},
    {kReady, "Remove security", "lock-open", "protect.remove", {}},
};

constexpr ToolSection kProtectSections[] = {
    {"Protect", kProtectTools0},
    {"Advanced options", kProtectTools1},
};

constexpr Tool kRedactTools0[] = {
    {kReady, "Redact text and images", "rectangle-horizontal", "redact.mark", {}},
    {kReady, "Redact pages", "file-x", "redact.pages", {}},
    {kReady, "Find text and redact", "file-search", "redact.search", {}},
    {kReady, "Set properties", "settings-2", "redact.properties", {}},
    {kReady, "Sanitize document", "sparkles", "redact.sanitize", {}},
};

constexpr ToolSection kRedactSections[] = {
    {"Redact", kRedactTools0},
};

// The planned audit entry is what keeps the test's claim true that compress, a Ready group, still
// holds a Planned tool. Marking it Ready calls for a change in that test.
constexpr Tool kCompressTools0[] = {
    {kReady, "Reduce file size", "file-down", "optimize.reduce", {}},
    {kReady, "Advanced optimization", "settings-2", "optimize.advanced", {}},
    {planned("M11"), "Audit space usage", "gauge", "optimize.audit", {}},
};

constexpr ToolSection kCompressSections[] = {
    {"Optimize", kCompressTools0},
};

// A command id may have more than one dot, as form.field.properties has; the test asks for at
// least one.
constexpr Tool kFormTools0[] = {
    {kReady, "Field list", "list", "form.fields", {}},
    {kReady, "Detect form fields", "scan", "form.detect", {}},
    {kReady, "Clear form", "eraser", "form.clear", {}},
    {kReady, "Field properties", "settings-2", "form.field.properties", {}},
    {kReady, "Tab order by rows", "rows-3", "form.tab_order.row", {}},
    {kReady, "Tab order by columns", "columns-3", "form.tab_order.column", {}},
    {kReady, "Flatten form fields", "layers", "form.flatten", {}},
    {kReady, "Import data", "file-input", "form.import_data", {}},
    {kReady, "Export data", "file-output", "form.export_data", {}},
};

constexpr Tool kFormTools1[] = {
    {kReady, "Text field", "text-cursor-input", "form.add.text", {}},
    {kReady, "Checkbox", "check-circle-2", "form.add.checkbox", {}},
    {kReady, "Radio button", "circle", "form.add.radio", {}},
    {kReady, "Drop-down list", "chevron-down", "form.add.combo", {}},
    {kReady, "List box", "list", "form.add.list", {}},
    {kReady, "Button", "square", "form.add.button", {}},
    {kReady, "Image field", "image", "form.add.image", {}},
    {kReady, "Date field", "clock-3", "form.add.date", {}},
    {kReady, "Digital signature", "signature", "form.add.signature", {}},
};

constexpr ToolSection kFormSections[] = {
    {"Fields", kFormTools0},
    {"Add form components", kFormTools1},
};

constexpr Tool kStampTools0[] = {
    {kReady, "Stamp palette", "stamp", "comment.stamp", {}},
};

constexpr ToolSection kStampSections[] = {
    {"Stamps", kStampTools0},
};

constexpr Tool kCertificateTools0[] = {
    {kReady, "Digitally sign", "signature", "sign.digital", {}},
    {planned("M9"), "Timestamp", "clock-3", "sign.timestamp", {}},
    {kReady, "Validate all signatures", "badge-check", "sign.validate", {}},
    {kReady, "Certify (visible signature)", "badge-check", "sign.certify", {}},
    {kReady, "Certify (invisible signature)", "badge-check", "sign.certify_invisible", {}},
};

constexpr ToolSection kCertificateSections[] = {
    {"Certificates", kCertificateTools0},
};

// Set page boxes is the only Ready entry, and it lets this Planned group meet the test that wants
// a Ready tool in it.
constexpr Tool kPrintProductionTools0[] = {
    {planned("M11"), "Output preview", "layers", "prepress.output_preview", {}},
    {planned("M11"), "Preflight", "file-check", "preflight.run", {}},
    {planned("M11"), "Convert colors", "palette", "prepress.convert_colors", {}},
    {kReady, "Set page boxes", "square-dashed-mouse-pointer", "page.boxes", {}},
    {planned("M11"), "Add printer marks", "ruler", "prepress.marks", {}},
    {planned("M11"), "Fix hairlines", "minus", "prepress.hairlines", {}},
};

constexpr ToolSection kPrintProductionSections[] = {
    {"Print production", kPrintProductionTools0},
};

constexpr Tool kMeasureTools0[] = {
    {kReady, "Distance", "ruler", "measure.distance", {}},
    {kReady, "Perimeter", "ruler", "measure.perimeter", {}},
    {kReady, "Area", "ruler", "measure.area", {}},
    {kReady, "Drawing scale", "ruler", "measure.scale", {}},
    {kReady, "Measurement information", "ruler", "measure.info", {}},
    {kReady, "Snapping", "ruler", "measure.snap", {}},
    {kReady, "Export measurements", "file-output", "measure.export", {}},
    {planned("M12"), "Geospatial location", "compass", "measure.geo", {}},
};

constexpr ToolSection kMeasureSections[] = {
    {"Measure", kMeasureTools0},
};

constexpr Tool kCompareTools0[] = {
    {kReady, "Select files to compare", "git-compare", "doc.compare", {}},
};

constexpr ToolSection kCompareSections[] = {
    {"Compare", kCompareTools0},
};

constexpr Tool kActionsTools0[] = {
    {kReady, "Action Wizard", "list-checks", "actions.wizard", {}},
    {planned("M13"), "Make accessible", "accessibility", "actions.make_accessible", {}},
    {kReady, "Prepare for distribution", "send", "actions.distribution", {}},
    {kReady, "Optimize scanned documents", "scan-text", "actions.optimize_scans", {}},
    {planned("M13"), "Archive documents", "file-check", "actions.archive", {}},
};

constexpr ToolSection kActionsSections[] = {
    {"Actions list", kActionsTools0},
};

constexpr Tool kAccessibilityTools0[] = {
    {kReady, "Automatically tag PDF", "tag", "a11y.autotag", {}},
    {kReady, "Tag form fields", "tag", "a11y.autotag_fields", {}},
    {kReady, "Change reading options", "book-open", "a11y.reading_options", {}},
    {kReady, "Check for accessibility", "accessibility", "a11y.check", {}},
    {kReady, "Find untagged content", "search", "a11y.find_untagged", {}},
    {kReady, "Open accessibility report", "file-text", "a11y.report", {}},
    {kReady, "Add alternate text", "image", "a11y.alt_text", {}},
    {kReady, "Tags panel", "tag", "a11y.tags", {}},
    {planned("M12"), "Fix reading order", "list-ordered", "a11y.reading_order", {}},
};

constexpr ToolSection kAccessibilitySections[] = {
    {"Accessibility", kAccessibilityTools0},
};

// Preflight repeats the preflight.run entry of print production, with the same milestone. Nothing
// links the two rows, so a new status has to be set in both.
constexpr Tool kStandardsTools0[] = {
    {kReady, "Save as PDF/A", "file-check", "standards.pdfa", {}},
    {planned("M11"), "Save as PDF/X", "file-check", "standards.pdfx", {}},
    {planned("M11"), "Save as PDF/UA", "accessibility", "standards.pdfua", {}},
    {planned("M11"), "Preflight", "file-check", "preflight.run", {}},
};

constexpr ToolSection kStandardsSections[] = {
    {"Standards", kStandardsTools0},
};

constexpr Tool kSearchIndexTools0[] = {
    {planned("M12"), "Manage embedded index", "file-search", "search.index", {}},
};

constexpr ToolSection kSearchIndexSections[] = {
    {"Index", kSearchIndexTools0},
};

// Each tool here has the group's own milestone, M6, but the group's status is written separately
// in kGroups, so changing these rows doesn't change the group.
constexpr Tool kJavascriptTools0[] = {
    {planned("M6"), "Console", "braces", "js.console", {}},
    {planned("M6"), "Document JavaScripts", "file-text", "js.document", {}},
    {planned("M6"), "Document actions", "list-checks", "js.actions", {}},
};

constexpr ToolSection kJavascriptSections[] = {
    {"JavaScript", kJavascriptTools0},
};

// Optional isn't Planned: these rows name no milestone. The group states the Optional status again
// in its own row.
constexpr Tool kAiTools0[] = {
    {kOptional, "Summarize", "sparkles", "ai.summary", {}},
    {kOptional, "Ask about this document", "message-circle-reply", "ai.ask", {}},
    {kOptional, "Translate", "languages", "ai.translate", {}},
};

constexpr ToolSection kAiSections[] = {
    {"Bring your own model (off by default)", kAiTools0},
};

// Filled by position as well: status, id, title, icon, sections, badge, accent. The badge can't be
// left out in the middle, hence nullopt wherever there is none; ai alone has one. The test fixes
// the row order along with titles, icons and accents. Accents repeat: 0x3A6FE8, which is red 0x3A,
// green 0x6F and blue 0xE8, is shared by export, combine, protect and javascript, so the id is the
// key. Ids must stay unique, because the lookup stops at the first match.
constexpr ToolGroup kGroups[] = {
    {kReady, "export", "Export a PDF", "file-output", kExportSections, std::nullopt, 0x3A6FE8},
    {kReady, "fill_sign", "Fill & Sign", "pen-line", kFillSignSections, std::nullopt, 0x8E4EE6},
    {planned("M7"), "edit", "Edit a PDF", "file-pen-line", kEditSections, std::nullopt, 0xD63B8F},
    {kReady, "create", "Create a PDF", "file-plus-2", kCreateSections, std::nullopt, 0xE03E3E},
    {kReady, "combine", "Combine files", "files", kCombineSections, std::nullopt, 0x3A6FE8},
    {kReady, "organize", "Organize pages", "layout-grid", kOrganizeSections, std::nullopt,
     0x2D9D5B},
    {kReady, "comment", "Add comments", "message-square-text", kCommentSections, std::nullopt,
     0xE88A1A},
    {kReady, "scan", "Scan & OCR", "scan-text", kScanSections, std::nullopt, 0x2D9D5B},
    {planned("M8"), "protect", "Protect a PDF", "shield-check", kProtectSections, std::nullopt,
     0x3A6FE8},
    {kReady, "redact", "Redact a PDF", "rectangle-horizontal", kRedactSections, std::nullopt,
     0xE03E3E},
    {kReady, "compress", "Compress a PDF", "file-down", kCompressSections, std::nullopt, 0xE03E3E},
    {kReady, "form", "Prepare a form", "text-cursor-input", kFormSections, std::nullopt, 0x8E4EE6},
    {kReady, "stamp", "Add a stamp", "stamp", kStampSections, std::nullopt, 0x8E4EE6},
    {kReady, "certificate", "Use a certificate", "badge-check", kCertificateSections, std::nullopt,
     0x149CA8},
    {planned("M11"), "print_production", "Use print production", "printer",
     kPrintProductionSections, std::nullopt, 0x8E4EE6},
    {kReady, "measure", "Measure objects", "ruler", kMeasureSections, std::nullopt, 0xD63B8F},
    {kReady, "compare", "Compare files", "git-compare", kCompareSections, std::nullopt, 0xD63B8F},
    {kReady, "actions", "Use guided actions", "list-checks", kActionsSections, std::nullopt,
     0x8E4EE6},
    {kReady, "accessibility", "Prepare for accessibility", "accessibility", kAccessibilitySections,
     std::nullopt, 0x8E4EE6},
    {kReady, "standards", "Apply PDF standards", "file-check", kStandardsSections, std::nullopt,
     0xE03E3E},
    {planned("M12"), "search_index", "Add search index", "file-search", kSearchIndexSections,
     std::nullopt, 0x2D9D5B},
    {planned("M6"), "javascript", "Use JavaScript", "braces", kJavascriptSections, std::nullopt,
     0x3A6FE8},
    {kOptional, "ai", "AI assistant", "sparkles", kAiSections, "Optional", 0xD63B8F},
};

}  // namespace

// The array turns into a span over all its rows, so a group added to kGroups appears here by
// itself. The caller gets a view of const elements, not a copy.
std::span<const ToolGroup> tool_groups() { return kGroups; }

// Walks the groups in display order. "ai" is the last and matches at index 22 after 22 failed
// comparisons; "Export" differs from "export" in the first byte, matches nothing and ends in null.
// The pointer is into kGroups itself, so it equals the address of the same element reached through
// tool_groups().
const ToolGroup* tool_group(std::string_view id) {
    // The reference matters: with a copy, &group would point to a loop variable that is gone once
    // the function returns.
    for (const ToolGroup& group : kGroups) {
        if (group.id == id) return &group;
    }
    // An empty id ends here too, as no group has one. Callers need a null check unless the id is
    // known to be in the table.
    return nullptr;
}

}  // namespace ts::engine
