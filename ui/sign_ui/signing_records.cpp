/*
 * Turns the state of the Sign dialog into options for the signer, and clears that state when a
 * signing ends. sign_options_for copies the pending signature into this layer's SignOptions, and
 * signer_options translates those into the sign library's own type. Passwords stay out of both and
 * are overwritten before the records holding them are dropped.
 */
#include "ui/sign_ui/signing_records.hpp"

#include "base/white_space.hpp"
#include "ui/dialogs/secret_text.hpp"
#include "ui/sign_ui/sign_state.hpp"

namespace ts::ui {

namespace {

// Text of nothing but white space becomes nullopt, so a blank reason or location counts as not
// given.
std::optional<std::string> trimmed_or_none(const std::string& text) {
    std::string trimmed(base::trim_white_space(text));
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

}  // namespace

// The wipes come first because assigning a new form could release or reuse the old buffers with
// the passwords still in them.
void reset_setup_form(DigitalIdSetupForm& form) {
    wipe_text(form.password);
    wipe_text(form.confirm_password);
    wipe_text(form.file_password);
    form = DigitalIdSetupForm{};
}

SignOptions sign_options_for(const PendingSignature& pending, sign::SignatureGraphic graphic) {
    SignOptions options;
    options.placement = pending.placement;
    options.page = pending.page;
    options.field_name = pending.field_name;
    options.certify = pending.certify;
    options.permission = pending.permission;
    options.reason = trimmed_or_none(pending.reason);
    options.location = trimmed_or_none(pending.location);
    options.show_name = pending.show_name;
    options.show_date = pending.show_date;
    options.show_reason = pending.show_reason;
    options.show_location = pending.show_location;
    options.show_distinguished_name = pending.show_distinguished_name;
    options.show_labels = pending.show_labels;
    options.graphic = std::move(graphic);
    return options;
}

sign::SignOptions signer_options(const SignOptions& options) {
    sign::SignOptions out;
    // An invisible placement leaves out.rect at its default.
    if (const auto* rectangle =
            std::get_if<SignaturePlacement::Rectangle>(&options.placement.where))
        out.rect = rectangle->rect;
    out.labels = options.labels;
    out.field_name = options.field_name;
    out.reason = options.reason;
    out.location = options.location;
    out.graphic = options.graphic;
    out.page = static_cast<std::size_t>(options.page);
    out.certify = options.certify;
    out.docmdp_level = options.permission;
    out.show_name = options.show_name;
    out.show_date = options.show_date;
    out.show_reason = options.show_reason;
    out.show_location = options.show_location;
    out.show_distinguished_name = options.show_distinguished_name;
    out.show_labels = options.show_labels;
    return out;
}

// Leaves id_work and signing alone, so signing_busy can still be true afterwards.
void drop_pending_signature(SignState& sign) {
    if (sign.pending) {
        wipe_text(sign.pending->password);
        reset_setup_form(sign.pending->setup_form);
        sign.pending.reset();
    }
    // Wiping a field's state needs a live ImGui context; without one the IDs are just forgotten.
    if (ImGui::GetCurrentContext() != nullptr)
        for (const ImGuiID field : sign.secret_fields) wipe_field_state(field);
    sign.secret_fields.clear();
    sign.key_work.reset();
    sign.id_file_pick_requested = false;
    sign.image_pick_requested = false;
    sign.image_work.reset();
    sign.drawn_page.reset();
}

// Records the page as it answers, so a second call with the same page gives false. After a drop
// drawn_page is empty and differs from any number, so even page 0 counts as new.
bool page_newly_shown(SignState& sign, std::uint8_t page) {
    const bool fresh = sign.drawn_page != page;
    sign.drawn_page = page;
    return fresh;
}

bool signing_busy(const SignState& sign) {
    return sign.id_work.has_value() || sign.key_work.has_value() || sign.signing.has_value();
}

}  // namespace ts::ui
