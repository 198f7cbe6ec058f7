#pragma once
// The records that signing with a digital ID shares: where the signature
// goes, the form of a new digital ID, the signing under way with its
// dialog page, and the options it hands to the signer.
#include <imgui.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/signature_image.hpp"
#include "sign/sign_pdf.hpp"
#include "ui/settings/records.hpp"

namespace ts::ui {

// An invisible signature, or one in the rectangle drawn on the page (page
// space: smaller x and y, then larger x and y).
struct SignaturePlacement {
    struct Invisible {
        friend bool operator==(const Invisible&, const Invisible&) = default;
    };
    struct Rectangle {
        std::array<double, 4> rect{};
        friend bool operator==(const Rectangle&, const Rectangle&) = default;
    };
    std::variant<Invisible, Rectangle> where;
    bool is_rectangle() const { return std::holds_alternative<Rectangle>(where); }
    friend bool operator==(const SignaturePlacement&, const SignaturePlacement&) = default;
};

// The configure page's form: a new self-signed ID, or an ID file.
struct DigitalIdSetupForm {
    std::string name;
    std::string organizational_unit;
    std::string organization;
    std::string email;
    std::string country;  // at most 2 characters
    std::string password;
    std::string confirm_password;
    std::string file_path;
    std::string file_password;
    std::uint64_t key_algorithm = 0;  // into key_algorithm_choices
    bool create_new = true;
};

// Overwrites the form's passwords and returns it to a new form's values.
void reset_setup_form(DigitalIdSetupForm& form);

struct RemoveRequest {
    bool pending = false;
    std::size_t index = 0;
};

inline constexpr std::uint8_t kIdListPage = 0;
inline constexpr std::uint8_t kConfigurePage = 1;
inline constexpr std::uint8_t kSignPage = 2;

// One signing under way, from its start until the Sign dialog closes.
struct PendingSignature {
    SignaturePlacement placement;
    std::optional<std::size_t> selected_id;  // into the digital-ID list
    RemoveRequest remove_request;
    SignatureGraphicChoice graphic;
    std::string password;
    std::string reason;
    std::string location;
    DigitalIdSetupForm setup_form;
    std::optional<std::string> field_name;
    std::optional<std::string> error;  // English, translated when shown
    std::uint64_t page = 0;
    // The last picture taken with "Choose image…" (or the remembered one).
    std::optional<engine::SignatureImage> imported_image;
    bool certify = false;
    std::uint8_t permission = 2;  // the certification's /P, 1 to 3
    bool show_name = true;
    bool show_date = true;
    bool show_reason = false;
    bool show_location = false;
    bool show_distinguished_name = false;
    bool show_labels = true;
    std::uint8_t dialog_page = kIdListPage;
};

// What "Sign" hands to the signer, built anew on every press.
struct SignOptions {
    SignaturePlacement placement;
    std::uint64_t page = 0;
    std::optional<std::string> field_name;
    bool certify = false;
    std::uint8_t permission = 2;
    std::optional<std::string> reason;    // trimmed; none when empty
    std::optional<std::string> location;  // trimmed; none when empty
    sign::SignatureLabels labels = sign::default_signature_labels();
    bool show_name = true;
    bool show_date = true;
    bool show_reason = false;
    bool show_location = false;
    bool show_distinguished_name = false;
    bool show_labels = true;
    sign::SignatureGraphic graphic;
};

// The options of the signature under way, with the graphic given.
SignOptions sign_options_for(const PendingSignature& pending, sign::SignatureGraphic graphic);
// The signer's own options; the signing time is left to the engine's clock.
sign::SignOptions signer_options(const SignOptions& options);

}  // namespace ts::ui
