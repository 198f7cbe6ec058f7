#pragma once
// The key signer of a store identity: the key stays in the store and is
// opened for each signature, so its provider may ask for a PIN.
#include <memory>

#include "sign/certificate_store.hpp"
#include "sign/signing_key.hpp"

namespace ts::sign {

class StoreKeySigner final : public KeySigner {
  public:
    StoreKeySigner(PublicKey public_key, std::shared_ptr<const StoreCertificate> certificate)
        : public_key_(std::move(public_key)), certificate_(std::move(certificate)) {}

    SignResult<ByteBuffer> sign_message(DigestAlgorithm algorithm, ByteView message) const override;

  private:
    PublicKey public_key_;
    std::shared_ptr<const StoreCertificate> certificate_;
};

}  // namespace ts::sign
