#pragma once
// The check every file of the Combine list gets when it is added and again
// when it is unlocked: whether it reads, whether a password stands in the
// way, its pages and sizes, and the notes the list shows for it.
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "cos/object.hpp"
#include "ui/combine_ui/combine_state.hpp"

namespace ts::ui {

// Never fails otherwise: both readers catch their own crashes.
std::expected<FileCheck, CheckFailure> check_combine_file(
    const cos::SharedBytes& pdf_bytes, const std::optional<std::string>& password);

// The check of a file that could not be read: "Can't be read: {e}".
FileCheck unreadable_check(std::string_view error);

// Stores the check in the entry with a new revision; notes are the entry's
// source note, then the check's.
void apply_file_check(CombineEntry& entry, FileCheck check, std::optional<std::string> password);

// A fresh value of the process-wide revision counter.
std::uint64_t next_combine_revision();

}  // namespace ts::ui
