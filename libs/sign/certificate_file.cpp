#include "sign/certificate_file.hpp"

#include <array>

#include "base/base64.hpp"
#include "base/utf8.hpp"
#include "base/white_space.hpp"

namespace ts::sign {
namespace {

constexpr std::string_view kBeginLine = "-----BEGIN CERTIFICATE-----";
constexpr std::string_view kEndLine = "-----END CERTIFICATE-----";
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> kDecode = [] {
    std::array<int, 256> table{};
    table.fill(-1);
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}();

SignResult<ByteBuffer> decode_block(std::string_view text) {
    ByteBuffer out;
    out.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t group = 0;
    int count = 0;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '=') continue;
        const int v = kDecode[static_cast<unsigned char>(c)];
        if (v < 0) return std::unexpected(malformed("PEM base64"));
        group = group << 6 | static_cast<std::uint32_t>(v);
        if (++count == 4) {
            out.insert(out.end(),
                       {static_cast<std::uint8_t>(group >> 16),
                        static_cast<std::uint8_t>(group >> 8), static_cast<std::uint8_t>(group)});
            group = 0;
            count = 0;
        }
    }
    if (count == 3) {
        out.insert(out.end(),
                   {static_cast<std::uint8_t>(group >> 10), static_cast<std::uint8_t>(group >> 2)});
    } else if (count == 2) {
        out.push_back(static_cast<std::uint8_t>(group >> 4));
    }
    return out;
}

}  // namespace

std::string certificate_pem(const Certificate& certificate) {
    const std::string encoded = base::base64_encode(certificate.der);
    std::string text;
    text.reserve(encoded.size() + encoded.size() / 64 + kBeginLine.size() + kEndLine.size() + 4);
    text.append(kBeginLine).append("\n");
    for (std::size_t at = 0; at < encoded.size(); at += 64) {
        if (at > 0) text += '\n';
        text.append(encoded, at, 64);
    }
    text.append("\n").append(kEndLine).append("\n");
    return text;
}

SignResult<std::vector<Certificate>> parse_certificate_file(ByteView bytes) {
    std::vector<Certificate> certificates;
    if (!bytes.empty() && bytes[0] == 0x30) {
        auto certificate = parse_certificate(bytes);
        if (!certificate) return std::unexpected(std::move(certificate.error()));
        certificates.push_back(std::move(*certificate));
        return certificates;
    }
    const std::string text =
        base::utf8_lossy({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    std::optional<std::string> block;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        line = base::trim_white_space(line);
        start = end + 1;
        if (line == kBeginLine) {
            block.emplace();
        } else if (line == kEndLine) {
            if (!block) continue;
            auto der = decode_block(*block);
            block.reset();
            if (!der) return std::unexpected(std::move(der.error()));
            auto certificate = parse_certificate(*der);
            if (!certificate) return std::unexpected(std::move(certificate.error()));
            certificates.push_back(std::move(*certificate));
        } else if (block) {
            block->append(line);
        }
    }
    if (certificates.empty()) {
        return std::unexpected(malformed("no certificate found (expected DER or PEM)"));
    }
    return certificates;
}

std::optional<DistinguishedName> subject_name_of_der(ByteView der) {
    const auto outer = read_der(der, false);
    if (!outer || !expect_tag(*outer, tag::kSequence, "Certificate")) return std::nullopt;
    const auto parts = der_children(*outer);
    if (!parts || parts->empty()) return std::nullopt;
    const auto fields = der_children(parts->front());
    if (!fields) return std::nullopt;
    const std::size_t index = !fields->empty() && fields->front().tag == 0xA0 ? 5 : 4;
    if (fields->size() <= index) return std::nullopt;
    auto subject = parse_distinguished_name((*fields)[index]);
    if (!subject) return std::nullopt;
    return std::move(*subject);
}

}  // namespace ts::sign
