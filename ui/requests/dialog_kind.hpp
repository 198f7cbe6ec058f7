#pragma once
// The one modal dialog the program shows: its kind and payload, which any
// area may request.
#include <cstdint>
#include <string_view>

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
    OverwriteChanged,  // payload: 0 changed on disk, 1 a signed XFA form laid out anew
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

}  // namespace ts::ui
