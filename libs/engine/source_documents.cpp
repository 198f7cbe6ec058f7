/*
 * Turns the bytes of a file into a parsed document whose pages may be taken, or into the reason
 * why not. Parsing and the permission check are separate steps: open_and_check_permissions runs
 * both, count_pages_in_bytes only parses, and check_read_source only checks a document read
 * earlier. Failures begin as SourceOpenError, and source_error puts the file's name before the
 * reason when they leave as EngineError. Gathering form data stands apart and uses neither step.
 */
#include "engine/source_documents.hpp"

#include <fmt/format.h>

#include "cos/open.hpp"
#include "crypt/security_handler.hpp"
#include "organize/page_refs.hpp"
#include "xfdf/form_data_reader.hpp"
#include "xfdf/plain_writers.hpp"

namespace ts::engine {
namespace {

constexpr std::int32_t kModifyOrAssemble = crypt::kPermModify | crypt::kPermAssemble;

// The reader's own failures are values; anything thrown inside it is caught
// here so a damaged source never ends the program.
std::expected<cos::Document, SourceOpenError> parse_source(
    const cos::SharedBytes& bytes, const std::optional<std::string>& password) {
    try {
        cos::PdfResult<cos::Document> loaded =
            cos::load_document(bytes, cos::OpenCredentials::password(password), kSourceDecodeLimit);
        if (loaded) return std::move(*loaded);
        // The two password failures keep kinds of their own with fixed texts; every other failure
        // becomes Unreadable and carries the parser's message.
        switch (loaded.error().kind) {
            case cos::PdfError::Kind::PasswordRequired:
                return std::unexpected(SourceOpenError::of(SourceOpenError::Kind::NeedsPassword));
            case cos::PdfError::Kind::WrongPassword:
                return std::unexpected(SourceOpenError::of(SourceOpenError::Kind::BadPassword));
            default:
                return std::unexpected(SourceOpenError::unreadable(loaded.error().message()));
        }
    } catch (...) {
        return std::unexpected(SourceOpenError::unreadable("the file could not be read"));
    }
}

// Either permission is enough, since the mask is only tested for a bit in common: a file that
// allows assembly but no other change passes, one that allows neither is refused. Full access is
// asked first because the bits may still forbid what the owner's password opens.
bool pages_may_be_taken(const cos::Document& document) {
    if (!document.security) return true;
    const crypt::Permissions permissions = crypt::permission_bits(*document.security);
    return permissions.full_access || (permissions.bits & kModifyOrAssemble) != 0;
}

}  // namespace

EngineError source_error(std::string_view name, const SourceOpenError& error) {
    return EngineError::with_text(EngineError::Kind::CouldNotUse,
                                  fmt::format("{}: {}", name, error.message()));
}

std::string SourceOpenError::message() const {
    switch (kind_) {
        case Kind::NeedsPassword:
            return "it is password-protected";
        case Kind::BadPassword:
            return "the password is wrong";
        case Kind::CopyingRefused:
            return "its security settings don't allow copying pages";
        // Only Unreadable carries a text of its own. The other kinds are built with an empty one,
        // so a new kind needs a case here to say anything.
        case Kind::Unreadable:
            break;
    }
    return text_;
}

std::expected<cos::Document, SourceOpenError> open_and_check_permissions(
    const cos::SharedBytes& bytes, const std::optional<std::string>& password) {
    auto document = parse_source(bytes, password);
    // A parse failure is returned with its own reason; the order of the two tests also keeps a
    // missing document from being dereferenced.
    if (!document || pages_may_be_taken(*document)) return document;
    return std::unexpected(SourceOpenError::of(SourceOpenError::Kind::CopyingRefused));
}

std::expected<cos::Document, EngineError> open_source_bytes(
    std::string_view name, const cos::SharedBytes& bytes,
    const std::optional<std::string>& password) {
    auto document = open_and_check_permissions(bytes, password);
    if (document) return std::move(*document);
    return std::unexpected(source_error(name, document.error()));
}

std::expected<void, EngineError> check_read_source(std::string_view name,
                                                   const cos::Document& document) {
    if (pages_may_be_taken(document)) return {};
    return std::unexpected(
        source_error(name, SourceOpenError::of(SourceOpenError::Kind::CopyingRefused)));
}

std::optional<std::uint64_t> count_pages_in_bytes(const cos::SharedBytes& bytes,
                                                  const std::optional<std::string>& password) {
    auto document = parse_source(bytes, password);
    if (!document) return std::nullopt;
    // parse_source has its own catch, but the page tree is walked after it returned, so a damaged
    // tree needs this second one.
    try {
        auto count = organize::count_pages(*document);
        if (!count) return std::nullopt;
        return *count;
    } catch (...) {
        return std::nullopt;
    }
}

std::expected<std::string, std::string> form_data_to_csv(
    const std::vector<std::pair<std::string, cos::SharedBytes>>& files) {
    std::vector<std::vector<xfdf::ImportedField>> sets;
    sets.reserve(files.size());
    // Files are read in the order given and the first failure returns at once: later entries are
    // not touched and the sets gathered so far are dropped.
    for (const auto& [name, bytes] : files) {
        auto set = xfdf::import_field_values(*bytes);
        if (!set) {
            return std::unexpected(
                fmt::format("{}: {}", name, xfdf::display_form_data_error(set.error())));
        }
        sets.push_back(std::move(*set));
    }
    return xfdf::export_form_data_csv(sets);
}

}  // namespace ts::engine
