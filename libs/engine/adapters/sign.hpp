#pragma once
// Stand-in for signature validation: one verdict per signature field, signed
// when the field has a value; nothing is checked cryptographically yet.
#include <expected>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "sign/certificate.hpp"

namespace ts::engine {

// The certificates the user trusts.
using SharedCertificates = std::shared_ptr<const std::vector<sign::Certificate>>;

struct SignatureInfo {
    std::string field_name;
    bool is_signed = false;
};

// What validation keeps between runs for one document.
struct SignatureCache {
    std::mutex lock;
    std::map<std::string, bool> verdicts;
    std::map<std::string, std::string> chains;
    std::optional<std::string> last_error;
};

std::vector<SignatureInfo> verify_signatures(const cos::Document& document,
                                             const cos::SharedBytes& file_bytes,
                                             const SharedCertificates& trusted,
                                             SignatureCache& cache);

std::vector<SignatureInfo> verify_signatures_untrusted(const cos::Document& document,
                                                       const cos::SharedBytes& file_bytes);

}  // namespace ts::engine
