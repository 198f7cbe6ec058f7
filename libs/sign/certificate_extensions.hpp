#pragma once
// The extensions a certificate parse reads into its record.
#include "sign/certificate.hpp"

namespace ts::sign {

// One child of an extensions container. Only an unreadable list of the
// extension's own children fails; malformed values leave fields as stated.
SignResult<void> apply_extension(const DerElement& extension, Certificate& certificate);

}  // namespace ts::sign
