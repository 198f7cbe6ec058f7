#pragma once
// Text that must not linger in memory (the server's API token): its own
// buffer, overwritten with zeros over its whole capacity whenever it is
// cleared, replaced or released. A std::string can only be wiped up to its
// size, and may have copied its bytes elsewhere on growth.
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

namespace ts::local_ai {

class SecretText {
  public:
    SecretText() = default;
    explicit SecretText(std::string_view text);
    SecretText(const SecretText& other);
    SecretText& operator=(const SecretText& other);
    SecretText(SecretText&& other) noexcept;
    SecretText& operator=(SecretText&& other) noexcept;
    ~SecretText();

    std::string_view view() const { return {data_.get(), size_}; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // Zeros the whole buffer and sets the length to 0; the buffer stays, so
    // a test can see what is left in it.
    void wipe();
    // The whole buffer, capacity included (for checking a wipe).
    std::span<const char> storage() const { return {data_.get(), capacity_}; }

  private:
    void release();
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace ts::local_ai
