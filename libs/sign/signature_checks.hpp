#pragma once
// The checks of one signature: its byte range and contents, its CMS
// signature, the signer and the value, and then the chain, trust,
// revocation data of the document's security store, changes after signing,
// validity at signing time, usage and the source of the signing time. Every
// finding is a message in the record; nothing fails.
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "cos/document.hpp"
#include "sign/byte_range.hpp"
#include "sign/signature_info.hpp"
#include "sign/signature_value.hpp"
#include "sign/validation_cache.hpp"

namespace ts::sign {

// Revocation streams are decoded once per validation call, each at most this
// long (longer data fails the readers anyway), and no more than the budget
// is handed to the readers in one call; later entries are passed over like
// unreadable ones.
inline constexpr std::size_t kMaxRevocationStream = 2'097'153;
inline constexpr std::size_t kRevocationBudget = 64u << 20;

class RevocationData {
  public:
    // The decoded streams of the array under `key` of the security store.
    std::vector<std::shared_ptr<const cos::Bytes>> dss_stream_data(const cos::Dictionary& dss,
                                                                   const cos::Document& document,
                                                                   std::string_view key);

  private:
    std::unordered_map<std::uint32_t, std::shared_ptr<const cos::Bytes>> decoded_;
    std::size_t handed_out_ = 0;
};

// What every check of one validation call reads.
struct ValidationInputs {
    const cos::Document& document;
    ByteView file;
    // The shared buffer `file` views, by which the cache knows its bytes.
    const cos::SharedBytes& file_owner;
    std::span<const Certificate> trusted;
    SignatureValidationCache& cache;
    RevocationData& revocation;
    // The current page tree, read by the first classification of the call.
    std::optional<CurrentPageTree>& current_tree;
};

void mark_failed(SignatureInfo& record, ValidationMessage message);
// The signed byte range of a signature or timestamp dictionary, with the
// record's signed length and revision set; a fault marks the record failed
// with its text of `faults` (no range, range past the file, contents not
// excluded exactly, contents not hexadecimal) and gives nothing.
std::optional<SignedRange> read_record_range(const ValidationInputs& inputs,
                                             const cos::Dictionary& dictionary,
                                             SignatureInfo& record,
                                             const std::array<std::string_view, 4>& faults);
void mark_unsupported(SignatureInfo& record, const std::string& detail);
void append_notes(std::vector<ValidationMessage>& messages, const ReadingNotes& notes);
bool timestamp_authority_trusted(const UtcDateTime& time, std::span<const Certificate> candidates,
                                 std::span<const Certificate> trusted,
                                 const Certificate& authority);
Certificate copy_certificate(const Certificate& certificate);
// The classes of a verdict as the static texts a message keeps.
std::vector<std::string_view> change_items(const ChangeVerdict& verdict);
// "2024.03.07 09:05:00 UTC".
std::string validation_time_text(const UtcDateTime& time);
// True when nothing but PDF white space follows the first `length` bytes.
bool only_white_space_after(ByteView file, std::uint64_t length);
// The classification of the changes after the first `signed_length` bytes,
// reused from the cache for a document checked again as it was.
ChangeVerdict changes_since(const ValidationInputs& inputs, std::uint64_t signed_length,
                            bool certifying, std::uint8_t level);

// Steps A to C for one signature dictionary (not a document timestamp).
void check_signature_dictionary(const ValidationInputs& inputs, const cos::Dictionary& dictionary,
                                SignatureInfo& record);
// Step D, once the signature value verified.
void check_signature(const ValidationInputs& inputs, SignatureInfo& record,
                     const Certificate& signer, std::span<const Certificate> carried,
                     std::optional<UtcDateTime> signing_time_attribute,
                     std::optional<UtcDateTime> unverified_timestamp_time);
// The legacy adbe.x509.rsa_sha1 format.
void check_signer_and_value(const ValidationInputs& inputs, const cos::Dictionary& dictionary,
                            SignatureInfo& record, const SignedRange& range);

}  // namespace ts::sign
