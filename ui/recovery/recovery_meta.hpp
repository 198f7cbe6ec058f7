#pragma once
// The metadata beside each crash-recovery snapshot, coded as JSON.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace ts::ui {

struct RecoveryMeta {
    std::string key;                  // ties the metadata to "{key}.pdf"
    std::string name;                 // the document's display name
    std::optional<std::string> path;  // none for a document without a file
    std::uint64_t saved_at = 0;       // seconds since 1970-01-01 00:00 UTC
    bool encrypted = false;
    std::optional<std::string> instance;  // the program instance that wrote it
    friend bool operator==(const RecoveryMeta&, const RecoveryMeta&) = default;
};

// The reader's message and where reading stopped.
struct RecoveryMetaError {
    std::string text;
    std::size_t line = 0;
    std::size_t column = 0;
    std::string message() const;
};

// Eight lines: the braces and one line per field, two spaces of indent.
std::string recovery_meta_to_json(const RecoveryMeta& meta);

// The object form (any key order, unknown keys skipped) or the array form of
// the six fields, then only white space.
std::expected<RecoveryMeta, RecoveryMetaError> recovery_meta_from_json(std::string_view bytes);

}  // namespace ts::ui
