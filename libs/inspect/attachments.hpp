#pragma once
// Attachments: the summary's entries for embedded files and file-attachment
// annotations, and the bytes of one of them.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "cos/object.hpp"
#include "inspect/inspect_context.hpp"
#include "inspect/summary.hpp"

namespace ts::inspect {

// Decoded attachments stop at this many bytes.
inline constexpr std::uint64_t kAttachmentLimit = 1'073'741'824;

// The entry of a file specification: its size from /EF /F (else /UF), its
// name from /UF (else /F, else `fallback_name`) and its /Desc.
AttachmentEntry attachment_entry(InspectContext& context, std::string fallback_name,
                                 ObjectView file_specification, AttachmentLocator locator);

// The bytes of the attachment `entry` lists, read afresh from the file
// bytes; else a message for the user. Never fails otherwise.
std::expected<std::vector<std::uint8_t>, std::string> read_attachment(
    const cos::SharedBytes& bytes, const std::optional<std::string>& password,
    const AttachmentEntry& entry);

// The document information entries other than the standard ones whose
// values are non-blank strings, in order, at most `limit` of them.
std::vector<std::pair<std::string, std::string>> custom_info_entries(InspectContext& context,
                                                                     ObjectView info,
                                                                     std::size_t limit);

}  // namespace ts::inspect
