#pragma once
// Test helper: what a check decided of each signature, comparable as a whole.
#include <vector>

#include "sign/signature_info.hpp"

namespace ts::sign::testing {

struct CheckedVerdict {
    SignatureStatus status;
    ChangeVerdict changes;
    std::vector<ValidationMessage> messages;
    friend bool operator==(const CheckedVerdict&, const CheckedVerdict&) = default;
};

inline std::vector<CheckedVerdict> checked_verdicts(const std::vector<SignatureInfo>& records) {
    std::vector<CheckedVerdict> out;
    for (const SignatureInfo& record : records) {
        out.push_back({record.status, record.changes, record.messages});
    }
    return out;
}

}  // namespace ts::sign::testing
