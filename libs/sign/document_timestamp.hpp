#pragma once
// Document timestamps: an RFC 3161 token over the byte range itself.
#include "sign/signature_checks.hpp"

namespace ts::sign {

void verify_document_timestamps(const ValidationInputs& inputs, const cos::Dictionary& dictionary,
                                SignatureInfo& record);
bool chain_reaches_trusted(const Certificate& certificate, std::span<const Certificate> candidates,
                           const UtcDateTime& time, std::span<const Certificate> trusted);

}  // namespace ts::sign
