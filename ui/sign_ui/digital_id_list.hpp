#pragma once
// The list of digital IDs the user can sign with: remembered ID files, then
// the certificate store's identities while its listing is on; and the
// start of a signing, which opens the Sign dialog.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "sign/certificate.hpp"
#include "ui/settings/records.hpp"
#include "ui/sign_ui/sign_state.hpp"
#include "ui/sign_ui/signing_records.hpp"

namespace ts::ui {

// The entry for an ID file path or a store id and its certificate.
DigitalIdEntry digital_id_entry_for(std::string id, const sign::Certificate& certificate);

// Drops the store entries, then lists the store again while its listing is
// on; the file entries keep their order.
void refresh_digital_ids(SignScope& scope);

// Adds the ID file (its path made absolute), or replaces the entry with the
// same path in place; the entry's index.
std::size_t remember_digital_id(SignScope& scope, const std::string& path,
                                const sign::Certificate& certificate);

// Removes a file entry (the file stays) and mends the selection of the
// signing under way; false for an index out of range or a store entry.
bool remove_digital_id(SignScope& scope, std::size_t index);

// The first usable entry.
std::optional<std::size_t> first_usable_id(const std::vector<DigitalIdEntry>& ids);

// Starts a signing: refreshes the list, replaces the signing under way and
// opens the Sign dialog on the ID list, or on the configure page when the
// list is empty.
void start_digital_signing(SignScope& scope, std::uint64_t page, SignaturePlacement placement,
                           std::optional<std::string> field_name, bool certify,
                           std::uint8_t permission);

}  // namespace ts::ui
