/*
 * Pairs dialog kinds with their names through a table indexed by the enumerator's value, and tells
 * which kinds read a payload.
 */
#include "ui/requests/dialog_kind.hpp"

#include <array>

namespace ts::ui {

namespace {

// The names stand in the order of the Dialog enumerators, since dialog_name looks them up by
// position. A kind inserted there needs its name at the same place here: a missing name still
// compiles, shifts the later ones and leaves the last kind's name empty.
constexpr std::array<std::string_view, kDialogKinds> kNames{
    "WordCount",
    "CreateImages",
    "Properties",
    "About",
    "Shortcuts",
    "Split",
    "NumberPages",
    "Protect",
    "PageBoxes",
    "Marks",
    "Export",
    "Signature",
    "CommentProps",
    "ReplacePages",
    "FieldProps",
    "BulkFieldProps",
    "RedactPages",
    "RedactSearch",
    "RedactProps",
    "RedactApply",
    "Print",
    "Revert",
    "OverwriteChanged",
    "LinkProps",
    "Extract",
    "RotatePages",
    "RemoveHidden",
    "Sanitize",
    "Recovery",
    "SummarizeComments",
    "Sign",
    "Optimize",
    "DuplicateField",
    "AccessibilityOptions",
    "RecognizeText",
    "JsConsole",
    "DocumentJs",
    "Preferences",
    "CompareFiles",
    "ActionWizard",
    "PdfA",
    "CreateStamp",
    "AltText",
    "AuditSpace",
    "CertificateViewer",
};

}  // namespace

bool carries_payload(Dialog kind) {
    return kind == Dialog::Properties || kind == Dialog::Marks || kind == Dialog::Export;
}

// A number cast to Dialog from past the table gives an empty name.
std::string_view dialog_name(Dialog kind) {
    const auto index = static_cast<std::size_t>(kind);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

}  // namespace ts::ui
