#pragma once
// File specifications of links: which local document a link names, resolved
// against the folder of the document that holds it. Windows forms (network
// shares, device and verbatim prefixes, drive letters, reserved names) are
// recognised and refused; "\" and "/" both separate, and the result is a
// Linux path written with "/".
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace ts::engine {

enum class NotLocalReason : std::uint8_t {
    OtherComputer = 0,  // "the path is on another computer"
    Device = 1,         // "the path names a device, not a file"
    NotFilePath = 2,    // "the link is not a file path"
    Invalid = 3,        // "the path is not valid"
};

std::string not_local_reason_text(NotLocalReason reason);

class FileSpecError {
  public:
    enum class Kind {
        Empty,
        TooLong,
        HiddenCharacters,
        NotLocal,
        NeedsSourcePath,
        NotPdf,
        NotRegularFile,
        TooLarge,
        Unreadable,
    };

    static FileSpecError of(Kind kind) { return {kind, NotLocalReason::Invalid, {}}; }
    static FileSpecError not_local(NotLocalReason reason) { return {Kind::NotLocal, reason, {}}; }
    static FileSpecError unreadable(std::string reason) {
        return {Kind::Unreadable, NotLocalReason::Invalid, std::move(reason)};
    }

    Kind kind() const { return kind_; }
    NotLocalReason reason() const { return reason_; }
    std::string message() const;
    friend bool operator==(const FileSpecError&, const FileSpecError&) = default;

  private:
    FileSpecError(Kind kind, NotLocalReason reason, std::string text)
        : kind_(kind), reason_(reason), text_(std::move(text)) {}

    Kind kind_;
    NotLocalReason reason_;
    std::string text_;
};

inline std::string file_spec_error_text(const FileSpecError& error) { return error.message(); }

// Specifications longer than this many bytes are refused.
inline constexpr std::size_t kMaxFileSpecBytes = 4096;

// The absolute local path a specification names; `source_path` (may be
// empty) is the path of the document holding the link.
std::expected<std::string, FileSpecError> resolve_file_spec(std::string_view source_path,
                                                            std::string_view spec);

// The specification joined with the source's folder, or why it names no
// local file. A relative result stays relative.
std::expected<std::string, NotLocalReason> convert_file_spec(std::string_view spec,
                                                             std::string_view source_path);

// The bytes of a linked .pdf file.
std::expected<std::vector<std::uint8_t>, FileSpecError> read_local_pdf(std::string_view path);

}  // namespace ts::engine
