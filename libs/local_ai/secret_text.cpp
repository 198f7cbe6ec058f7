#include "local_ai/secret_text.hpp"

#include <openssl/crypto.h>

#include <cstring>
#include <utility>

namespace ts::local_ai {

SecretText::SecretText(std::string_view text)
    : data_(text.empty() ? nullptr : new char[text.size()]),
      size_(text.size()),
      capacity_(text.size()) {
    if (!text.empty()) std::memcpy(data_.get(), text.data(), text.size());
}

SecretText::SecretText(const SecretText& other) : SecretText(other.view()) {}

SecretText& SecretText::operator=(const SecretText& other) {
    if (this != &other) {
        SecretText copy(other);
        *this = std::move(copy);
    }
    return *this;
}

SecretText::SecretText(SecretText&& other) noexcept
    : data_(std::move(other.data_)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

SecretText& SecretText::operator=(SecretText&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::move(other.data_);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

SecretText::~SecretText() { release(); }

void SecretText::wipe() {
    if (data_) OPENSSL_cleanse(data_.get(), capacity_);
    size_ = 0;
}

void SecretText::release() {
    wipe();
    data_.reset();
    capacity_ = 0;
}

}  // namespace ts::local_ai
