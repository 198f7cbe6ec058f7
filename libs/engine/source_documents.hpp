#pragma once
// Files that are not open in a tab but give pages or form data: inserting,
// replacing and combining pages, and gathering form data into a table.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "cos/document.hpp"
#include "engine/engine_error.hpp"

namespace ts::engine {

// Decoded stream data a source may hold.
inline constexpr std::uint64_t kSourceDecodeLimit = 1073741824;

class SourceOpenError {
  public:
    enum class Kind { NeedsPassword, BadPassword, CopyingRefused, Unreadable };
    static SourceOpenError of(Kind kind) { return {kind, {}}; }
    static SourceOpenError unreadable(std::string text) {
        return {Kind::Unreadable, std::move(text)};
    }

    Kind kind() const { return kind_; }
    std::string message() const;
    friend bool operator==(const SourceOpenError&, const SourceOpenError&) = default;

  private:
    SourceOpenError(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}
    Kind kind_;
    std::string text_;
};

// The parsed source when its pages may be taken: no protection, full
// access, or permission to modify or assemble.
std::expected<cos::Document, SourceOpenError> open_and_check_permissions(
    const cos::SharedBytes& bytes, const std::optional<std::string>& password);

// CouldNotUse "couldn't use {name}: {reason}".
EngineError source_error(std::string_view name, const SourceOpenError& error);

// As above, failing with source_error.
std::expected<cos::Document, EngineError> open_source_bytes(
    std::string_view name, const cos::SharedBytes& bytes,
    const std::optional<std::string>& password);

// Whether the pages of a source an open session has read already (a
// protected one, with its key) may be taken: CouldNotUse as above if not.
std::expected<void, EngineError> check_read_source(std::string_view name,
                                                   const cos::Document& document);

// Nothing when the file cannot be parsed or opened with the password.
std::optional<std::uint64_t> count_pages_in_bytes(const cos::SharedBytes& bytes,
                                                  const std::optional<std::string>& password);

// The form data of every file as one comma-separated table; the first file
// that cannot be read ends the gathering with "{name}: {reason}".
std::expected<std::string, std::string> form_data_to_csv(
    const std::vector<std::pair<std::string, cos::SharedBytes>>& files);

}  // namespace ts::engine
