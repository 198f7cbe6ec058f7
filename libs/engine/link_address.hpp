#pragma once
// Checks of the web and e-mail addresses a document asks the viewer to open.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace ts::engine {

class LinkAddressError {
  public:
    enum class Kind {
        Empty,
        TooLong,
        HiddenCharacters,
        Incomplete,
        OtherScheme,
        AttachFile,
        EncodedText
    };

    static LinkAddressError of(Kind kind) { return {kind, 0, {}}; }
    static LinkAddressError too_long(std::uint64_t characters) {
        return {Kind::TooLong, characters, {}};
    }
    static LinkAddressError other_scheme(std::string scheme) {
        return {Kind::OtherScheme, 0, std::move(scheme)};
    }

    Kind kind() const { return kind_; }
    std::string message() const;
    friend bool operator==(const LinkAddressError&, const LinkAddressError&) = default;

  private:
    LinkAddressError(Kind kind, std::uint64_t count, std::string scheme)
        : kind_(kind), count_(count), scheme_(std::move(scheme)) {}

    Kind kind_;
    std::uint64_t count_;
    std::string scheme_;
};

inline std::string link_address_error_text(const LinkAddressError& error) {
    return error.message();
}

struct WebAddressInfo {
    std::string host;
    bool international = false;
    bool mixed_scripts = false;
    friend bool operator==(const WebAddressInfo&, const WebAddressInfo&) = default;
};

// The trimmed address as typed, when it is a complete http, https or mailto
// address without hidden characters or risky mailto instructions.
std::expected<std::string, LinkAddressError> check_web_link_address(std::string_view address);

std::optional<WebAddressInfo> web_address_info(std::string_view address);
std::optional<std::string> http_authority(std::string_view address);
std::optional<std::string> http_host(std::string_view address);

// The text after "mailto:": no attachment requests and no encoded text, even
// after up to eight rounds of percent-decoding.
std::expected<void, LinkAddressError> check_mailto_body(std::string_view body);

}  // namespace ts::engine
