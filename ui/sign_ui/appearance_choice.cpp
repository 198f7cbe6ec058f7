/*
 * Decides what a visible signature shows by reading the pending signature, a language catalog and
 * the saved graphic, without keeping state between calls. Labels come back as one complete set,
 * either translated or English, and the preview lines are built from whichever set the caller
 * passes in. For the signer, visibility is settled first, then the choice is resolved to a
 * graphic, and only then is that graphic converted. A new signing is seeded from the remembered
 * choice, which is the one step here that writes to the pending record.
 */
#include "ui/sign_ui/appearance_choice.hpp"

#include <array>
#include <utility>

#include "base/white_space.hpp"
#include "ui/fill_sign/signature_paint.hpp"
#include "ui/i18n/languages.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

namespace {

// A catalog may have no "flag" context at all, so that pointer is tested before the flag is looked
// up inside it.
bool catalog_asks_english_labels(const Catalog& catalog) {
    const auto* flags = catalog_lookup(catalog.contexts, "flag");
    return flags != nullptr && catalog_lookup(*flags, kEnglishSignatureLabelsFlag) != nullptr;
}

// The label brings its own separator: "Reason: " and "Approved" give "Reason: Approved", and with
// labels off only "Approved" remains.
std::string labelled_value(bool show_labels, std::string_view label, std::string_view value) {
    std::string line;
    if (show_labels) line.append(label);
    line.append(value);
    return line;
}

}  // namespace

LanguageLabels signature_labels_for_language(std::string_view language_code,
                                             const Catalog& catalog) {
    const sign::SignatureLabels english = sign::default_signature_labels();
    // English is settled before the flag is read, so no catalog can mark it as a fallback.
    if (language_code == "en") return {english, false};
    if (catalog_asks_english_labels(catalog)) return {english, true};
    sign::SignatureLabels translated;
    // Each English default doubles as the catalog key, so rewording a default also changes the
    // entry that is looked up.
    const std::array<std::pair<const std::string*, std::string*>, 5> labels = {{
        {&english.signed_by, &translated.signed_by},
        {&english.distinguished_name, &translated.distinguished_name},
        {&english.reason, &translated.reason},
        {&english.location, &translated.location},
        {&english.date, &translated.date},
    }};
    for (const auto& [source, target] : labels) {
        const std::string* found = catalog_lookup(catalog.plain, *source);
        // One missing label discards those already copied, so an appearance does not mix two
        // languages.
        if (found == nullptr) return {english, true};
        *target = *found;
    }
    // A result that tests true means the labels cannot be used.
    if (sign::check_appearance_labels(translated)) return {english, true};
    return {std::move(translated), false};
}

LanguageLabels interface_signature_labels() {
    return signature_labels_for_language(current_language().code, current_catalog());
}

std::vector<std::string> appearance_preview_lines(const PendingSignature& pending,
                                                  std::string_view name,
                                                  const sign::SignatureLabels& labels,
                                                  std::string_view signing_time) {
    std::vector<std::string> lines;
    if (pending.show_name) {
        if (pending.show_labels) lines.push_back(labels.signed_by);
        lines.emplace_back(name);
    }
    const std::string_view reason = base::trim_white_space(pending.reason);
    // The test runs on the trimmed text, so a reason of spaces adds no line, not even a bare
    // label.
    if (pending.show_reason && !reason.empty())
        lines.push_back(labelled_value(pending.show_labels, labels.reason, reason));
    const std::string_view location = base::trim_white_space(pending.location);
    if (pending.show_location && !location.empty())
        lines.push_back(labelled_value(pending.show_labels, labels.location, location));
    if (pending.show_date)
        lines.push_back(labelled_value(pending.show_labels, labels.date,
                                       sign::format_signature_date(signing_time)));
    // The name and the "signed by" label are added untested, so an empty one is removed here.
    std::erase_if(lines, [](const std::string& line) { return line.empty(); });
    return lines;
}

bool signature_is_visible(const PendingSignature& pending) {
    // A field name is enough; the field's own rectangle is not looked up here.
    return pending.placement.is_rectangle() || pending.field_name.has_value();
}

std::optional<SignGraphic> chosen_graphic(const SignatureGraphicChoice& choice,
                                          const std::optional<SignGraphic>& saved) {
    switch (choice.kind) {
        case SignatureGraphicChoice::Kind::Name:
            return std::nullopt;
        case SignatureGraphicChoice::Kind::FillSign:
            return saved;
        case SignatureGraphicChoice::Kind::Image:
            break;
    }
    // A picture without width or height counts as no picture chosen.
    if (choice.picture.width == 0 || choice.picture.height == 0) return std::nullopt;
    return ImageGraphic{choice.picture};
}

std::expected<sign::SignatureGraphic, std::string> graphic_for_signing(
    const PendingSignature& pending, const std::optional<SignGraphic>& saved) {
    // Tested first, so an invisible signature succeeds even when its saved graphic would convert
    // to nothing.
    if (!signature_is_visible(pending)) return sign::graphic::NoGraphic{};
    const std::optional<SignGraphic> graphic = chosen_graphic(pending.graphic, saved);
    if (!graphic) return sign::graphic::NoGraphic{};
    sign::SignatureGraphic converted = signature_graphic_for_digital_signature(*graphic);
    // A graphic was chosen but nothing came of it, for example typed text of spaces; this is an
    // error so that signing does not go on without it.
    if (std::holds_alternative<sign::graphic::NoGraphic>(converted))
        return std::unexpected(std::string(kNothingToDraw));
    return converted;
}

void start_with_remembered_graphic(PendingSignature& pending,
                                   const SignatureGraphicChoice& remembered,
                                   const std::optional<SignGraphic>& saved) {
    pending.graphic = remembered;
    // Cleared first, so a picture from an earlier signing does not stay when the remembered choice
    // is of another kind.
    pending.imported_image.reset();
    if (remembered.kind == SignatureGraphicChoice::Kind::FillSign && !saved)
        pending.graphic = SignatureGraphicChoice{};
    if (remembered.kind == SignatureGraphicChoice::Kind::Image) {
        if (remembered.picture.width > 0 && remembered.picture.height > 0)
            pending.imported_image = remembered.picture;
        else
            pending.graphic = SignatureGraphicChoice{};
    }
}

}  // namespace ts::ui
