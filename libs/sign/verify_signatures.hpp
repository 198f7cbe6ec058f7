#pragma once
// Validating every signature field and document timestamp of an open
// document: one record each, never a failure.
#include <span>
#include <vector>

#include "cos/document.hpp"
#include "sign/signature_info.hpp"
#include "sign/validation_cache.hpp"

namespace ts::sign {

// More changed objects than this, or found timestamps, are not remembered.
inline constexpr std::size_t kMaxScanObjects = 4'096;

// `file` is the whole file: the document's own bytes, or bytes it was
// written to since (an update appended to them).
std::vector<SignatureInfo> verify_signatures(const cos::Document& document,
                                             const cos::SharedBytes& file,
                                             std::span<const Certificate> trusted,
                                             SignatureValidationCache& cache);
// Bytes that are not the document's own buffer are copied into one first.
std::vector<SignatureInfo> verify_signatures(const cos::Document& document, ByteView file,
                                             std::span<const Certificate> trusted,
                                             SignatureValidationCache& cache);
std::vector<SignatureInfo> verify_signatures_uncached(const cos::Document& document, ByteView file,
                                                      std::span<const Certificate> trusted);
bool is_document_timestamp_dict(const cos::Dictionary& dictionary);
// The document-timestamp dictionaries with a /ByteRange, ascending by
// number; remembered in the cache while only dictionaries change.
std::vector<cos::Reference> find_document_timestamps(const cos::Document& document,
                                                     SignatureValidationCache& cache);

}  // namespace ts::sign
