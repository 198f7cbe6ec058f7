#pragma once
// The 64-bit keys words are compared by: SipHash-1-3 under the all-zero key
// of the word's UTF-8 bytes followed by 0xFF.
#include <cstdint>
#include <memory>
#include <string_view>

namespace ts::compare {

// Keys many words through one MAC context, set up once.
class TokenKeyer {
  public:
    TokenKeyer();
    ~TokenKeyer();
    TokenKeyer(const TokenKeyer&) = delete;
    TokenKeyer& operator=(const TokenKeyer&) = delete;

    // 0 when the MAC is unavailable: every word then shares one key and
    // the comparison falls back on the texts themselves.
    std::uint64_t key(std::string_view text);

  private:
    struct Context;
    std::unique_ptr<Context> context_;
};

}  // namespace ts::compare
