#pragma once
// What a visible signature's appearance shows, decided apart from drawing:
// the labels for the interface language, the preview's text lines, the
// graphic of the choice, and the graphic handed to the signer.
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sign/signature_appearance.hpp"
#include "ui/i18n/catalog.hpp"
#include "ui/settings/records.hpp"
#include "ui/sign_ui/signing_records.hpp"

namespace ts::ui {

inline constexpr std::string_view kNothingToDraw = "The saved signature has nothing to draw.";

struct LanguageLabels {
    sign::SignatureLabels labels;
    bool fell_back = false;  // English in place of the language's own
};

// A catalog entry in the context "flag" with this source keeps signatures'
// labels in English for its language, whatever it translates them to.
inline constexpr std::string_view kEnglishSignatureLabelsFlag = "english signature labels";

// The language's translations of the five labels when it has them all, it
// does not ask for English ones, and the signature's font can draw them;
// else the English labels, marked as a fallback for any language but "en".
LanguageLabels signature_labels_for_language(std::string_view language_code,
                                             const Catalog& catalog);
// The same for the interface language of this thread.
LanguageLabels interface_signature_labels();

// The preview's lines: the "signed by" label and the name, the reason, the
// location and the date as their flags and texts allow; `signing_time` is a
// PDF date. Empty lines are left out.
std::vector<std::string> appearance_preview_lines(const PendingSignature& pending,
                                                  std::string_view name,
                                                  const sign::SignatureLabels& labels,
                                                  std::string_view signing_time);

// Whether the signature has a rectangle of its own (drawn, or a field's).
bool signature_is_visible(const PendingSignature& pending);

// The graphic of a choice: none for Name, Fill & Sign's saved signature
// (none when nothing is saved), or the chosen picture.
std::optional<SignGraphic> chosen_graphic(const SignatureGraphicChoice& choice,
                                          const std::optional<SignGraphic>& saved);

// The appearance graphic handed to the signer: nothing for an invisible
// signature or without a graphic; kNothingToDraw when the graphic turns
// into nothing.
std::expected<sign::SignatureGraphic, std::string> graphic_for_signing(
    const PendingSignature& pending, const std::optional<SignGraphic>& saved);

// The choice a new signing starts with: the remembered one, FillSign
// becoming Name while nothing is saved; a remembered picture is also the
// imported one.
void start_with_remembered_graphic(PendingSignature& pending,
                                   const SignatureGraphicChoice& remembered,
                                   const std::optional<SignGraphic>& saved);

}  // namespace ts::ui
