#include "ui/command_table/command_table.hpp"

#include <imgui_internal.h>

#include <array>
#include <unordered_map>

#include "engine/command_availability.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

namespace {

using R = Requirement;

constexpr std::optional<std::string_view> kNoMenu;
constexpr std::optional<std::string_view> kFile = "File";
constexpr std::optional<std::string_view> kEdit = "Edit";
constexpr std::optional<std::string_view> kPages = "Pages";
constexpr std::optional<std::string_view> kView = "View";
constexpr std::optional<std::string_view> kHelp = "Help";

constexpr CommandEntry row(std::optional<std::string_view> menu, std::string_view id,
                           std::string_view label, std::string_view icon, R requirement) {
    return {menu, id, label, icon, std::nullopt, requirement, true};
}

constexpr CommandEntry keyed(std::optional<std::string_view> menu, std::string_view id,
                             std::string_view label, std::string_view icon, Shortcut shortcut,
                             R requirement, bool while_typing = true) {
    return {menu, id, label, icon, shortcut, requirement, while_typing};
}

constexpr Shortcut cmd(std::string_view key) { return {key, true, false, false}; }
constexpr Shortcut cmd_shift(std::string_view key) { return {key, true, true, false}; }

constexpr auto kTable = std::to_array<CommandEntry>({
    keyed(kFile, "file.open", "Open…", "folder-open", cmd("O"), R::Always),
    row(kFile, "file.open_recent", "Open Recent", "history", R::Always),
    row(kNoMenu, "file.clear_recent", "Clear Recent Files", "trash-2", R::Always),
    row(kFile, "file.pin_folder", "Pin folder to Home…", "pin", R::Always),
    row(kFile, "create.blank", "New blank PDF", "file-plus-2", R::Always),
    row(kNoMenu, "measure.distance", "Distance", "ruler", R::Annotate),
    row(kNoMenu, "measure.perimeter", "Perimeter", "ruler", R::Annotate),
    row(kNoMenu, "measure.area", "Area", "ruler", R::Annotate),
    row(kNoMenu, "measure.scale", "Drawing scale", "ruler", R::Annotate),
    row(kNoMenu, "measure.info", "Measurement information", "ruler", R::Document),
    row(kNoMenu, "measure.snap", "Snapping", "ruler", R::Document),
    row(kNoMenu, "measure.export", "Export measurements", "file-output", R::Document),
    row(kNoMenu, "page.copy", "Copy pages", "copy", R::Document),
    row(kNoMenu, "page.cut", "Cut pages", "scissors", R::PageChanges),
    row(kNoMenu, "page.paste", "Paste pages", "clipboard-paste", R::PageChanges),
    row(kFile, "create.file", "Create PDF from file…", "file-input", R::Always),
    row(kFile, "create.multiple", "Create PDF from multiple files…", "files", R::Always),
    row(kFile, "create.multiple_separate", "Create separate PDFs…", "files", R::Always),
    row(kFile, "create.images", "Create PDF from images…", "image", R::Always),
    row(kFile, "create.clipboard", "Create PDF from clipboard", "copy-plus", R::Always),
    row(kFile, "page.combine", "Combine files…", "files", R::Always),
    keyed(kFile, "file.save", "Save", "save", cmd("S"), R::Document),
    keyed(kFile, "file.save_as", "Save as…", "save", cmd_shift("S"), R::Document),
    keyed(kFile, "file.close", "Close file", "x", cmd("W"), R::Document),
    keyed(kFile, "file.close_all", "Close all", "x", cmd_shift("W"), R::Document),
    row(kFile, "file.revert", "Revert", "rotate-ccw", R::CanUndo),
    keyed(kFile, "print.dialog", "Print…", "printer", cmd("P"), R::Document),
    keyed(kFile, "file.properties", "Document properties…", "info", cmd("D"), R::Document),
    row(kFile, "file.word_count", "Word count…", "file-text", R::CopyContent),
    keyed(kEdit, "edit.undo", "Undo", "undo-2", cmd("Z"), R::CanUndo, false),
    keyed(kEdit, "edit.redo", "Redo", "redo-2", cmd_shift("Z"), R::CanRedo, false),
    keyed(kEdit, "edit.find", "Find…", "search", cmd("F"), R::Document),
    keyed(kEdit, "edit.advanced_search", "Advanced search…", "search", cmd_shift("F"),
          R::Document),
    keyed(kView, "view.palette", "Find tools and commands…", "search", cmd("K"), R::Always),
    row(kNoMenu, "view.layout.single", "Single page", "file", R::Document),
    row(kNoMenu, "view.layout.two_up", "Two pages", "book-open", R::Document),
    row(kNoMenu, "view.continuous", "Continuous scrolling", "scroll", R::Document),
    row(kNoMenu, "view.layout.cover", "Show cover page", "book", R::TwoPageView),
    row(kNoMenu, "view.fit_width_scrolling", "Fit width", "move-horizontal", R::Document),
    row(kNoMenu, "view.fit_one_page", "Fit one page", "maximize-2", R::Document),
    keyed(kNoMenu, "view.fit_visible", "Fit visible", "scan", cmd("3"), R::Document),
    row(kView, "view.marquee_zoom", "Marquee zoom", "zoom-in", R::Document),
    row(kEdit, "edit.copy", "Copy", "copy", R::CopyContent),
    row(kEdit, "edit.column_select", "Column select", "columns-2", R::Document),
    row(kEdit, "edit.snapshot", "Take a snapshot", "camera", R::CopyContent),
    keyed(kView, "view.full_screen", "Full screen mode", "maximize", cmd("L"), R::Document),
    keyed(kView, "view.read_mode", "Read mode", "book-open", {"H", true, false, true},
          R::Document),
    keyed(kView, "view.next_tab", "Next tab", "chevron-right", {"Tab", false, false, true},
          R::Always),
    keyed(kView, "view.previous_tab", "Previous tab", "chevron-left", {"Tab", false, true, true},
          R::Always),
    keyed(kNoMenu, "view.previous_view", "Previous view", "chevron-left", cmd("["), R::Document),
    keyed(kNoMenu, "view.next_view", "Next view", "chevron-right", cmd("]"), R::Document),
    keyed(kView, "view.focus_page_input", "Go to page…", "text-cursor-input", cmd_shift("N"),
          R::Document),
    row(kView, "ui.dock.reset", "Reset panel layout", "layout-dashboard", R::Always),
    row(kNoMenu, "view.theme", "Switch between light and dark", "sun-moon", R::Always),
    row(kNoMenu, "view.theme.system", "Use the system theme", "monitor", R::Always),
    row(kNoMenu, "view.theme.light", "Light theme", "sun", R::Always),
    row(kNoMenu, "view.theme.dark", "Dark theme", "moon", R::Always),
    row(kView, "comment.list", "Comments panel", "message-square-text", R::Document),
    row(kNoMenu, "comment.note", "Add a sticky note", "sticky-note", R::Annotate),
    row(kNoMenu, "comment.freetext", "Add a text box", "type", R::Annotate),
    row(kNoMenu, "comment.highlight", "Highlight", "highlighter", R::Annotate),
    row(kNoMenu, "comment.underline", "Underline", "underline", R::Annotate),
    row(kNoMenu, "comment.strikeout", "Strikethrough", "strikethrough", R::Annotate),
    row(kNoMenu, "comment.squiggly", "Squiggly underline", "spline", R::Annotate),
    row(kNoMenu, "comment.ink", "Draw", "pencil", R::Annotate),
    row(kNoMenu, "comment.line", "Line", "minus", R::Annotate),
    row(kNoMenu, "comment.arrow", "Arrow", "move-right", R::Annotate),
    row(kNoMenu, "comment.square", "Rectangle", "square", R::Annotate),
    row(kNoMenu, "comment.circle", "Oval", "circle", R::Annotate),
    row(kNoMenu, "comment.polygon", "Polygon", "pentagon", R::Annotate),
    row(kNoMenu, "comment.polyline", "Connected lines", "spline", R::Annotate),
    row(kNoMenu, "comment.cloud", "Cloud", "cloud", R::Annotate),
    row(kNoMenu, "comment.callout", "Add a callout", "message-square-quote", R::Annotate),
    row(kNoMenu, "comment.caret", "Insert text", "text-cursor", R::Annotate),
    row(kNoMenu, "comment.replace", "Replace text", "replace", R::Annotate),
    row(kNoMenu, "comment.attach", "Attach file", "paperclip", R::Annotate),
    row(kNoMenu, "comment.eraser", "Eraser", "eraser", R::Annotate),
    row(kView, "form.fields", "Form fields panel", "list", R::Document),
    row(kEdit, "form.clear", "Clear form", "eraser", R::FillForms),
    row(kNoMenu, "comment.flatten", "Flatten comments", "layers", R::CommentsPresent),
    row(kNoMenu, "comment.import", "Import comments…", "file-input", R::ContentChanges),
    row(kNoMenu, "comment.stamp", "Stamp", "stamp", R::Annotate),
    row(kNoMenu, "comment.export", "Export comments…", "file-output", R::CommentsPresent),
    row(kNoMenu, "comment.hide_all", "Hide all comments", "eye-off", R::Document),
    row(kNoMenu, "comment.summarize", "Summarize comments", "list", R::CommentsPresent),
    row(kNoMenu, "form.import_data", "Import form data…", "file-input", R::FormFieldsPresent),
    row(kNoMenu, "form.export_data", "Export form data…", "file-output", R::FormFieldsPresent),
    row(kNoMenu, "standards.pdfa", "Save as PDF/A…", "file-check", R::Document),
    row(kNoMenu, "actions.wizard", "Action Wizard", "list-checks", R::Always),
    row(kNoMenu, "actions.distribution", "Prepare for distribution", "send", R::Always),
    row(kNoMenu, "actions.optimize_scans", "Optimize scanned documents", "scan-text", R::Always),
    row(kNoMenu, "doc.compare", "Compare files…", "git-compare", R::Document),
    row(kNoMenu, "form.detect", "Detect form fields", "scan", R::ContentChanges),
    row(kNoMenu, "form.merge_data", "Merge data files into spreadsheet…", "files", R::Always),
    row(kNoMenu, "form.flatten", "Flatten form fields", "layers", R::FormFieldsPresent),
    row(kNoMenu, "form.prepare", "Prepare a form", "text-cursor-input", R::ContentChanges),
    row(kNoMenu, "form.tab_order.row", "Tab order by rows", "rows-3", R::FormFieldsPresent),
    row(kNoMenu, "form.tab_order.column", "Tab order by columns", "columns-3",
        R::FormFieldsPresent),
    row(kNoMenu, "form.tab_order.structure", "Tab order by structure", "list-tree",
        R::FormFieldsPresent),
    row(kNoMenu, "edit.text", "Add text", "type", R::ContentChanges),
    row(kNoMenu, "edit.edit_text", "Edit text & images", "text-cursor-input", R::ContentChanges),
    row(kNoMenu, "edit.link", "Add a link", "link-2", R::ContentChanges),
    row(kNoMenu, "edit.links_from_urls", "Create links from URLs", "link", R::ContentChanges),
    row(kNoMenu, "edit.remove_links", "Remove all links", "unlink", R::ContentChanges),
    row(kNoMenu, "edit.bates", "Add Bates numbering…", "hash", R::ContentChanges),
    row(kNoMenu, "edit.image", "Add image…", "image-plus", R::ContentChanges),
    row(kNoMenu, "redact.mark", "Redact text and images", "rectangle-horizontal",
        R::ContentChanges),
    row(kNoMenu, "redact.pages", "Redact pages…", "file-x", R::ContentChanges),
    row(kNoMenu, "redact.search", "Find text and redact…", "file-search", R::ContentChanges),
    row(kNoMenu, "redact.properties", "Redaction properties…", "settings-2", R::Document),
    row(kNoMenu, "redact.apply", "Apply redactions", "check", R::RedactionMarksPresent),
    row(kNoMenu, "redact.clear", "Clear redaction marks", "x", R::RedactionMarksPresent),
    row(kNoMenu, "protect.remove_hidden", "Remove hidden information…", "eye-off",
        R::ContentChanges),
    row(kNoMenu, "redact.sanitize", "Sanitize document…", "sparkles", R::ContentChanges),
    row(kNoMenu, "form.field.properties", "Field properties…", "settings-2",
        R::FormFieldsPresent),
    row(kNoMenu, "form.add.text", "Text field", "text-cursor-input", R::ContentChanges),
    row(kNoMenu, "form.add.checkbox", "Checkbox", "check-circle-2", R::ContentChanges),
    row(kNoMenu, "form.add.radio", "Radio button", "circle", R::ContentChanges),
    row(kNoMenu, "form.add.combo", "Drop-down list", "chevron-down", R::ContentChanges),
    row(kNoMenu, "form.add.list", "List box", "list", R::ContentChanges),
    row(kNoMenu, "form.add.button", "Button", "square", R::ContentChanges),
    row(kNoMenu, "form.add.image", "Image field", "image", R::ContentChanges),
    row(kNoMenu, "form.add.date", "Date field", "clock-3", R::ContentChanges),
    row(kNoMenu, "form.add.signature", "Digital signature field", "signature", R::ContentChanges),
    row(kNoMenu, "sign.digital", "Digitally sign…", "signature", R::Document),
    row(kNoMenu, "sign.certify", "Certify (visible signature)…", "badge-check", R::Document),
    row(kNoMenu, "sign.certify_invisible", "Certify (invisible signature)…", "badge-check",
        R::Document),
    row(kNoMenu, "sign.validate", "Validate all signatures", "badge-check", R::Document),
    row(kView, "sign.panel", "Signatures panel", "signature", R::Document),
    row(kNoMenu, "sign.fill.text", "Add text", "type", R::Annotate),
    row(kNoMenu, "sign.fill.check", "Checkmark", "check", R::Annotate),
    row(kNoMenu, "sign.fill.cross", "Cross", "x", R::Annotate),
    row(kNoMenu, "sign.fill.dot", "Dot", "circle-dot", R::Annotate),
    row(kNoMenu, "sign.fill.line", "Line", "minus", R::Annotate),
    row(kNoMenu, "sign.fill.date", "Date", "clock-3", R::Annotate),
    row(kNoMenu, "sign.fill.signature", "Signature", "signature", R::Annotate),
    row(kNoMenu, "sign.fill.initials", "Initials", "signature", R::Annotate),
    row(kNoMenu, "sign.fill.signature.change", "Change signature", "signature", R::Always),
    row(kNoMenu, "sign.fill.signature.remove", "Remove signature", "trash-2", R::Always),
    row(kNoMenu, "sign.fill.initials.remove", "Remove initials", "trash-2", R::Always),
    row(kNoMenu, "sign.fill.initials.change", "Change initials", "signature", R::Always),
    row(kFile, "export.image", "Export to image…", "image", R::CopyContent),
    row(kFile, "optimize.reduce", "Reduce file size…", "file-down", R::Document),
    row(kFile, "optimize.advanced", "Optimize PDF…", "settings-2", R::Document),
    row(kFile, "export.text", "Export to text…", "type", R::CopyContent),
    row(kFile, "export.docx", "Export to Word…", "file-text", R::CopyContent),
    row(kFile, "export.pptx", "Export to PowerPoint…", "presentation", R::CopyContent),
    row(kFile, "export.html", "Export to HTML…", "file-symlink", R::CopyContent),
    row(kFile, "export.rtf", "Export to RTF…", "file-text", R::CopyContent),
    keyed(kEdit, "app.preferences", "Preferences…", "settings", cmd(","), R::Always),
    keyed(kNoMenu, "tools.js_console", "JavaScript console…", "square-terminal", cmd("J"),
          R::Document),
    row(kNoMenu, "tools.document_js", "Document JavaScripts…", "file-text", R::ContentChanges),
    row(kNoMenu, "ocr.recognize", "Recognize text", "scan-text", R::ContentChanges),
    row(kNoMenu, "ocr.enhance_camera", "Enhance camera image", "camera", R::ContentChanges),
    row(kNoMenu, "ocr.recognize_batch", "Recognize text in multiple files…", "files", R::Always),
    row(kNoMenu, "a11y.check", "Check for accessibility", "accessibility", R::Document),
    row(kNoMenu, "a11y.find_untagged", "Find untagged content", "search", R::Document),
    row(kNoMenu, "a11y.autotag", "Automatically tag PDF", "tag", R::Document),
    row(kNoMenu, "a11y.report", "Open accessibility report", "file-text", R::Document),
    row(kNoMenu, "a11y.reading_options", "Change reading options", "book-open", R::Document),
    row(kNoMenu, "a11y.alt_text", "Add alternate text", "image", R::ContentChanges),
    row(kNoMenu, "a11y.autotag_fields", "Tag form fields", "tag", R::ContentChanges),
    row(kNoMenu, "a11y.tags", "Tags panel", "tag", R::Document),
    row(kFile, "export.all_images", "Export all images…", "image", R::CopyContent),
    row(kNoMenu, "edit.header_footer", "Add header & footer…", "heading", R::ContentChanges),
    row(kNoMenu, "edit.header_footer.update", "Update header & footer…", "heading",
        R::HeaderFooterPresent),
    row(kNoMenu, "edit.header_footer.remove", "Remove header & footer", "heading",
        R::HeaderFooterPresent),
    row(kNoMenu, "edit.watermark", "Add watermark…", "stamp", R::ContentChanges),
    row(kNoMenu, "edit.watermark.update", "Update watermark…", "stamp", R::WatermarkPresent),
    row(kNoMenu, "edit.watermark.remove", "Remove watermark", "stamp", R::WatermarkPresent),
    row(kNoMenu, "edit.background", "Background…", "palette", R::ContentChanges),
    row(kNoMenu, "edit.background.update", "Update background…", "palette",
        R::BackgroundPresent),
    row(kNoMenu, "edit.background.remove", "Remove background", "palette", R::BackgroundPresent),
    row(kFile, "protect.password", "Protect using password…", "lock", R::Protect),
    row(kFile, "protect.remove", "Remove security", "lock-open", R::Encrypted),
    row(kNoMenu, "protect.unlock", "Lift restrictions…", "key-round", R::Restricted),
    row(kFile, "protect.properties", "Security properties…", "shield-check", R::Document),
    row(kPages, "page.organize", "Organize pages", "layout-grid", R::Document),
    keyed(kPages, "bookmark.add", "New bookmark", "bookmark-plus", cmd("B"), R::PageChanges),
    row(kPages, "bookmark.from_structure", "New bookmarks from structure", "bookmark",
        R::PageChanges),
    row(kPages, "page.rotate", "Rotate pages clockwise", "rotate-cw", R::PageChanges),
    row(kPages, "page.rotate_ccw", "Rotate pages counterclockwise", "rotate-ccw",
        R::PageChanges),
    row(kPages, "page.delete", "Delete pages", "trash-2", R::PageChanges),
    row(kPages, "page.insert_blank", "Insert blank page", "file-plus", R::PageChanges),
    row(kPages, "page.rotate_dialog", "Rotate pages…", "rotate-cw", R::PageChanges),
    row(kPages, "page.duplicate", "Duplicate pages", "copy-plus", R::PageChanges),
    row(kPages, "page.reverse", "Reverse pages", "arrow-up-down", R::PageChanges),
    row(kPages, "page.crop", "Crop pages", "crop", R::PageChanges),
    row(kPages, "page.boxes", "Set page boxes…", "square-dashed-mouse-pointer", R::PageChanges),
    row(kPages, "page.insert", "Insert pages from file…", "file-plus-2", R::PageChanges),
    row(kPages, "page.replace", "Replace pages…", "replace", R::PageChanges),
    row(kPages, "page.extract", "Extract pages…", "file-output", R::PageChanges),
    row(kPages, "page.split", "Split document…", "scissors", R::PageChanges),
    row(kPages, "page.number", "Number pages…", "tag", R::PageChanges),
    row(kHelp, "help.shortcuts", "Keyboard shortcuts", "keyboard", R::Always),
    row(kHelp, "help.discord", "Join the Brimwick Discord", "message-circle", R::Always),
    row(kHelp, "help.app_page", "Tessolan web page", "globe", R::Always),
    row(kHelp, "help.github", "Tessolan on GitHub", "github", R::Always),
    row(kHelp, "help.website", "Brimwick website", "globe", R::Always),
    row(kHelp, "help.check_updates", "Check for updates…", "refresh-cw", R::Always),
    row(kHelp, "help.about", "About Tessolan", "info", R::Always),
});

static_assert(kTable.size() == 201);

std::string_view key_word(std::string_view word) { return tr_ctx("key", word); }

}  // namespace

std::span<const CommandEntry> command_table() { return kTable; }

const CommandEntry* find_command(std::string_view id) {
    // Looked up for every tool row of the palette and every menu item, each
    // frame: one hash look-up instead of a walk of the table.
    static const std::unordered_map<std::string_view, const CommandEntry*> by_id = [] {
        std::unordered_map<std::string_view, const CommandEntry*> map;
        for (const CommandEntry& entry : kTable) map.emplace(entry.id, &entry);
        return map;
    }();
    const auto it = by_id.find(id);
    return it == by_id.end() ? nullptr : it->second;
}

bool toolkit_reports_macos(ImGuiContext* context) {
    return context != nullptr && context->IO.ConfigMacOSXBehaviors;
}

std::string shortcut_text(ImGuiContext* context, const Shortcut& shortcut) {
    const std::string_view key = key_word(shortcut.key);
    std::string text;
    if (toolkit_reports_macos(context)) {
        return engine::format_shortcut({key, shortcut.command, shortcut.shift, shortcut.ctrl},
                                       true);
    }
    if (shortcut.command || shortcut.ctrl) {
        text += key_word("Ctrl");
        text += '+';
    }
    if (shortcut.shift) {
        text += key_word("Shift");
        text += '+';
    }
    text += key;
    return text;
}

}  // namespace ts::ui
