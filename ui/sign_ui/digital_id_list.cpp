/*
 * Keeps the list of digital IDs in step with the certificate store and the remembered files, and
 * prepares the pending signature that the Sign dialog works on. An entry's path is its key, either
 * a file path or a store id, and is_system_store_id tells the two apart. Store entries are rebuilt
 * on each refresh, while file entries stay until removed. The pending signature refers to an entry
 * by index, so removals have to correct it.
 */
#include "ui/sign_ui/digital_id_list.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "sign/certificate_texts.hpp"
#include "sign/store_identities.hpp"
#include "sign/store_texts.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/requests/requests.hpp"
#include "ui/settings/saved_records.hpp"
#include "ui/sign_ui/appearance_choice.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kEmailOid = "1.2.840.113549.1.9.1";

// Changes only A to Z, whatever the locale: "AB 0F" becomes "ab0f".
std::string lowercase_without_spaces(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == ' ') continue;
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

// A path typed relative to the working directory would name another file
// (or none) in a later run: the list keeps it absolute.
std::string remembered_path(const std::string& path) {
    // An empty path, or one that cannot be made absolute, is kept as given. Otherwise "." and ".."
    // are folded away, so two spellings of a path give one key; symbolic links are not resolved.
    if (path.empty()) return path;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) return path;
    return absolute.lexically_normal().string();
}

}  // namespace

DigitalIdEntry digital_id_entry_for(std::string id, const sign::Certificate& certificate) {
    DigitalIdEntry entry;
    entry.path = std::move(id);
    entry.name = sign::certificate_common_name(certificate.subject);
    // An issuer without a common name is shown by its full distinguished name.
    if (const auto issuer = sign::find_common_name(certificate.issuer))
        entry.issuer = std::string(*issuer);
    else
        entry.issuer = sign::format_distinguished_name(certificate.issuer);
    for (const sign::NameAttribute& attribute : certificate.subject.attributes) {
        if (attribute.oid == kEmailOid) {
            entry.email = attribute.value;
            break;
        }
    }
    const sign::UtcDateTime& end = certificate.not_after;
    entry.expires = fmt::format("{:04}.{:02}.{:02}", end.year, end.month, end.day);
    return entry;
}

void refresh_digital_ids(SignScope& scope) {
    // Runs before the early returns, so the file entries alone remain when the listing is off or
    // fails.
    std::erase_if(scope.ids, [](const DigitalIdEntry& id) { return is_system_store_id(id); });
    if (!scope.store_listing_enabled) return;
    auto listing = sign::list_store_identities(scope.store);
    if (!listing) {
        set_notice_text(
            scope.notice,
            fill_placeholders(tr("The Windows store's digital IDs couldn't be listed: {e}"),
                              {{"e", listing.error().message()}}));
        return;
    }
    for (const sign::DigitalId& identity : listing->usable)
        scope.ids.push_back(digital_id_entry_for(sign::store_identity_id(identity.certificate),
                                                 identity.certificate));
    for (const sign::UnusableStoreIdentity& certificate : listing->unusable) {
        // A certificate without a private key is left out; the other unusable ones are listed with
        // the reason.
        if (certificate.no_private_key) continue;
        DigitalIdEntry entry;
        entry.path = "windows:" + lowercase_without_spaces(certificate.fingerprint);
        entry.name = certificate.name;
        entry.unusable = certificate.reason;
        scope.ids.push_back(std::move(entry));
    }
}

std::size_t remember_digital_id(SignScope& scope, const std::string& path,
                                const sign::Certificate& certificate) {
    DigitalIdEntry entry = digital_id_entry_for(remembered_path(path), certificate);
    for (std::size_t i = 0; i < scope.ids.size(); ++i) {
        // Replacing in place keeps the indexes of the other entries, so a selection held elsewhere
        // still fits.
        if (scope.ids[i].path == entry.path) {
            scope.ids[i] = std::move(entry);
            return i;
        }
    }
    scope.ids.push_back(std::move(entry));
    return scope.ids.size() - 1;
}

std::optional<std::size_t> first_usable_id(const std::vector<DigitalIdEntry>& ids) {
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (!ids[i].unusable) return i;
    return std::nullopt;
}

bool remove_digital_id(SignScope& scope, std::size_t index) {
    if (index >= scope.ids.size() || is_system_store_id(scope.ids[index])) return false;
    scope.ids.erase(scope.ids.begin() + static_cast<std::ptrdiff_t>(index));
    if (!scope.sign.pending) return true;
    PendingSignature& pending = *scope.sign.pending;
    pending.remove_request = {};
    if (pending.selected_id) {
        const std::size_t s = *pending.selected_id;
        // Entries after the removed one move down: with 3 selected, removing 1 gives 2. Removing 3
        // itself selects the first usable entry, or nothing if there is none; a lower selection
        // stays.
        if (s > index)
            pending.selected_id = s - 1;
        else if (s == index)
            pending.selected_id = first_usable_id(scope.ids);
    }
    if (scope.ids.empty()) pending.dialog_page = kConfigurePage;
    return true;
}

void start_digital_signing(SignScope& scope, std::uint64_t page, SignaturePlacement placement,
                           std::optional<std::string> field_name, bool certify,
                           std::uint8_t permission) {
    // Must come before first_usable_id and the page choice below, which both read the refreshed
    // list.
    refresh_digital_ids(scope);
    drop_pending_signature(scope.sign);
    PendingSignature pending;
    pending.placement = placement;
    pending.field_name = std::move(field_name);
    pending.page = page;
    pending.certify = certify;
    // Held to 1 to 3, so 0 becomes 1 and 9 becomes 3.
    pending.permission = std::clamp<std::uint8_t>(permission, 1, 3);
    pending.selected_id = first_usable_id(scope.ids);
    start_with_remembered_graphic(pending, scope.remembered_graphic, scope.saved_signature);
    // A list of only unusable entries still opens on the list page, with nothing selected.
    pending.dialog_page = scope.ids.empty() ? kConfigurePage : kIdListPage;
    scope.sign.pending = std::move(pending);
    scope.requests.dialog = DialogKind{Dialog::Sign, 0};
}

}  // namespace ts::ui
