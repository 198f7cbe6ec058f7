/*
 * Creates a self-signed digital ID and saves it as a password-protected .p12 file.
 * create_new_digital_id checks the form and reads the time and folder on the calling thread, then
 * starts a worker with copies of them. The worker runs make_new_digital_id, which goes from key to
 * certificate to PKCS #12 bytes and writes to disk only at the end. The saved path and the
 * certificate come back as the task's answer, while errors found before the start are returned
 * directly.
 */
#include "ui/sign_ui/new_digital_id.hpp"

#include <fmt/format.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <system_error>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "engine/clock.hpp"
#include "engine/local_path.hpp"
#include "sign/digest.hpp"
#include "sign/pkcs12_write.hpp"
#include "sign/private_key.hpp"
#include "sign/self_signed.hpp"
#include "sign/signing_dates.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/dialogs/secret_text.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/local_file/save_bytes.hpp"
#include "ui/requests/requests.hpp"
#include "ui/sign_ui/digital_id_list.hpp"

namespace ts::ui {

namespace {

constexpr std::size_t kMinPasswordCharacters = 8;
constexpr int kLastIdNameNumber = 10000;

// Keeps spaces, hyphens, letters and digits of any script. Dots and slashes are not among them, so
// a typed name can't add a folder level or an extension of its own.
bool keeps_in_file_name(char32_t c) {
    if (c == U' ' || c == U'-') return true;
    const auto code = static_cast<UChar32>(c);
    if (u_hasBinaryProperty(code, UCHAR_ALPHABETIC)) return true;
    const auto type = u_charType(code);
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

sign::SignResult<sign::SigningKey> new_key(std::uint64_t algorithm) {
    // An index past the table counts as its last entry, so the lookup stays within bounds.
    const std::string_view value =
        key_algorithm_choices[std::min<std::uint64_t>(algorithm, key_algorithm_choices.size() - 1)]
            .value;
    if (value == "p256") return sign::generate_ec_key();
    if (value == "rsa3072") return sign::generate_rsa_key(3072);
    if (value == "rsa4096") return sign::generate_rsa_key(4096);
    // Any value not named above gets a 2048-bit RSA key, so a new entry in the choices table needs
    // a line here as well.
    return sign::generate_rsa_key(2048);
}

// Derives the serial number from the name and the time instead of drawing it at random: the same
// name in the same second gives the same serial.
sign::ByteBuffer new_serial(std::string_view name, std::int64_t now) {
    sign::ByteBuffer input(name.begin(), name.end());
    const auto seconds = static_cast<std::uint64_t>(now);
    // Appends the time as eight bytes, highest first. For 258 these are six zeros, then 1 and 2.
    for (int shift = 56; shift >= 0; shift -= 8)
        input.push_back(static_cast<std::uint8_t>(seconds >> shift));
    sign::ByteBuffer digest =
        sign::compute_digest(sign::DigestAlgorithm::Sha256, {sign::ByteView(input)});
    // Keeps the first 8 of the 32 bytes of the SHA-256 digest.
    digest.resize(8);
    return digest;
}

}  // namespace

std::string key_algorithm_label(const KeyAlgorithmChoice& choice) {
    return fill_placeholders(tr("{bits}-bit {algorithm}"),
                             {{"bits", choice.bits}, {"algorithm", choice.algorithm}});
}

// Returns the first complaint only, in the order of the fields. A name made of white space alone
// counts as empty.
std::optional<std::string> check_new_id_form(const DigitalIdSetupForm& form) {
    if (base::trim_white_space(form.name).empty()) return "Enter a name.";
    // Counts code points, not bytes: eight "é" pass, and so would eight of any longer character,
    // while four of them are too few although they take 8 bytes.
    if (base::code_points(form.password).size() < kMinPasswordCharacters)
        return "The password must have at least 8 characters.";
    if (form.password != form.confirm_password) return "The passwords do not match.";
    return std::nullopt;
}

AddedIdAnswer make_new_digital_id(const DigitalIdSetupForm& form, std::int64_t now,
                                  const std::optional<std::filesystem::path>& folder) {
    const std::string name(base::trim_white_space(form.name));
    auto key = new_key(form.key_algorithm);
    if (!key) return std::unexpected(key.error().message());
    const sign::DistinguishedName subject = sign::build_subject_name(
        name, form.organizational_unit, form.organization, form.email, form.country);
    const sign::UtcDateTime start = sign::utc_from_unix_seconds(now);
    auto certificate = sign::build_self_signed_certificate(subject, *key, start, kNewIdYears,
                                                           new_serial(form.name, now));
    if (!certificate) return std::unexpected(certificate.error().message());
    // The key is moved, but the certificate is copied because it is still needed for the answer at
    // the end.
    sign::DigitalId identity{std::move(*key), *certificate, {}, name};
    auto file = sign::write_pkcs12(identity, form.password);
    if (!file) return std::unexpected(file.error().message());
    // Checked only after the file's bytes are ready. A failure up to here leaves nothing on disk.
    if (!folder)
        return std::unexpected(std::string("There is no folder to save the digital ID in."));
    std::error_code error;
    // A folder that already exists is not an error for create_directories.
    std::filesystem::create_directories(*folder, error);
    if (error) return std::unexpected(base::IoError::from_errno(error.value()).text);
    auto saved = save_new_digital_id_file(*folder, file_name_safe_text(name), *file);
    if (!saved) return std::unexpected(saved.error().text);
    return AddedId{saved->string(), std::move(*certificate)};
}

std::optional<std::string> create_new_digital_id(SignScope& scope, const DigitalIdSetupForm& form) {
    if (auto complaint = check_new_id_form(form)) return complaint;
    const std::int64_t now = engine::engine_now_seconds(scope.documents.engine);
    std::optional<std::filesystem::path> folder;
    // A preset folder takes precedence; the one in the user's profile is only the default. If
    // neither exists, the worker reports it.
    if (scope.preset_folder)
        folder = std::filesystem::path(*scope.preset_folder);
    else
        folder = default_digital_id_folder();
    // The worker has its own copy of the form; its passwords are wiped
    // with it once the file is written.
    auto task = BackgroundTask<AddedIdAnswer>::start(
        [copy = form, now, folder]() mutable {
            AddedIdAnswer answer = make_new_digital_id(copy, now, folder);
            reset_setup_form(copy);
            return answer;
        },
        scope.repaint, scope.synchronous);
    if (!task) return task.error();
    scope.sign.id_work = IdWork{scope.requests.dialog_changes, std::move(*task)};
    return std::nullopt;
}

std::optional<std::filesystem::path> default_digital_id_folder() {
    const auto profile = engine::profile_folder();
    if (!profile) return std::nullopt;
    return *profile / "Digital IDs";
}

// Replaces each character that isn't kept with one '_', so "Ada (work)" becomes "Ada _work_". It
// goes by code points, so a character of several bytes gives one underscore, not several.
std::string file_name_safe_text(std::string_view text) {
    std::string out;
    for (const char32_t c : base::code_points(text)) {
        if (keeps_in_file_name(c))
            base::append_utf8(out, c);
        else
            out += '_';
    }
    return out;
}

// Saves under the first free name: "Ada.p12", then "Ada 2.p12", "Ada 3.p12" and so on up to 10000.
std::expected<std::filesystem::path, base::IoError> save_new_digital_id_file(
    const std::filesystem::path& folder, std::string_view base_name,
    std::span<const std::uint8_t> bytes) {
    for (int n = 1; n <= kLastIdNameNumber; ++n) {
        const std::string file_name =
            n == 1 ? fmt::format("{}.p12", base_name) : fmt::format("{} {}.p12", base_name, n);
        const std::filesystem::path path = folder / file_name;
        // Trying to create the file is itself the test for a free name, so an existing ID is not
        // overwritten even if another program takes the name in between. Mode 0600 gives access to
        // the owner alone on POSIX systems.
        const auto saved = save_new_file_atomically(path.string(), bytes, 0600);
        if (saved) return path;
        const base::IoError& error = saved.error();
        if (error.kind == base::IoError::Kind::AlreadyExists) continue;
        std::error_code ignored;
        // A denied write counts as a taken name when something is already at the path. When
        // nothing is there, the folder itself refuses, and trying further numbers would not help,
        // so the error is returned. symlink_status doesn't follow links, so a link to a missing
        // target still counts as taken.
        if (error.kind == base::IoError::Kind::PermissionDenied &&
            std::filesystem::symlink_status(path, ignored).type() !=
                std::filesystem::file_type::not_found)
            continue;
        return std::unexpected(error);
    }
    base::IoError taken = base::IoError::other(std::string(kNoFreeIdName));
    // The kind is set afterwards so that callers can recognize this as a name conflict, not just
    // by its text.
    taken.kind = base::IoError::Kind::AlreadyExists;
    return std::unexpected(taken);
}

}  // namespace ts::ui
