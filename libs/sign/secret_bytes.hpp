/*
 * Owns a copy of key bytes and overwrites it before the memory is given back. Copies are
 * independent and each wipes its own buffer; a move hands the buffer over and leaves the source
 * empty.
 */
#pragma once
// Bytes of secret key material, overwritten with zeros when released.
#include <openssl/crypto.h>

#include <utility>

#include "sign/der.hpp"

namespace ts::sign {

class SecretBytes {
  public:
    SecretBytes() = default;
    explicit SecretBytes(ByteView bytes) : bytes_(bytes.begin(), bytes.end()) {}
    SecretBytes(const SecretBytes& other) = default;
    SecretBytes(SecretBytes&& other) noexcept : bytes_(std::move(other.bytes_)) {
        other.bytes_.clear();
    }
    // The argument is already a separate object, so wiping first is harmless even on
    // self-assignment.
    SecretBytes& operator=(SecretBytes other) noexcept {
        wipe();
        bytes_.swap(other.bytes_);
        return *this;
    }
    ~SecretBytes() { wipe(); }

    ByteView view() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }

  private:
    void wipe() {
        if (!bytes_.empty()) OPENSSL_cleanse(bytes_.data(), bytes_.size());
    }
    ByteBuffer bytes_;
};

}  // namespace ts::sign
