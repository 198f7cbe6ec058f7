#pragma once
// The one modal dialog the App shows, and the dialog states that commands
// prime before opening one.
#include <cstdint>
#include <string_view>

#include "ui/comments/page_label_state.hpp"
#include "ui/dialogs/dialog_settings.hpp"

namespace ts::ui {

enum class Dialog : std::uint8_t {
    WordCount,
    CreateImages,
    Properties,  // payload: the tab, 0 description, 1 initial view, 2 security, 3 fonts, 4 advanced
    About,
    Shortcuts,
    Split,
    NumberPages,
    Protect,
    PageBoxes,
    Marks,   // payload: 0 header and footer, 1 watermark, 2 background
    Export,  // payload: 0 page pictures, 1 text, 2 all images
    Signature,
    CommentProps,
    ReplacePages,
    FieldProps,
    BulkFieldProps,
    RedactPages,
    RedactSearch,
    RedactProps,
    RedactApply,
    Print,
    Revert,
    OverwriteChanged,
    LinkProps,
    Extract,
    RotatePages,
    RemoveHidden,
    Sanitize,
    Recovery,
    SummarizeComments,
    Sign,
    Optimize,
    DuplicateField,
    AccessibilityOptions,
    RecognizeText,
    JsConsole,
    DocumentJs,
    Preferences,
    CompareFiles,
    ActionWizard,
    PdfA,
    CreateStamp,
    AltText,
    AuditSpace,
    CertificateViewer,
};
inline constexpr std::size_t kDialogKinds = 45;

struct DialogKind {
    Dialog kind = Dialog::WordCount;
    std::uint8_t payload = 0;  // only Properties, Marks and Export read it
    bool operator==(const DialogKind&) const = default;
};

// Whether the kind reads its payload.
bool carries_payload(Dialog kind);

// The kind's name as written above ("WordCount").
std::string_view dialog_name(Dialog kind);

// What commands hand to the dialogs they open.
struct DialogStates {
    PageLabelState number_pages;
    SplitDialogState split;
    ExtractDialogState extract;
    RotatePagesState rotate_pages;
    PageBoxesDialogState page_boxes;
    ExportDialogState export_settings;  // kept from one export to the next
};

}  // namespace ts::ui
