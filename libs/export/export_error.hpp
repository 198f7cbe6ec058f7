#pragma once
// Why an export file could not be made.
#include <string>

namespace ts::export_ {

struct ExportError {
    enum class Kind {
        // Past a ZIP package's 65,535 entries or 4 GiB sizes and offsets.
        TooLarge,
        // The compressor failed on a part.
        CompressionFailed,
    };
    Kind kind = Kind::TooLarge;

    std::string message() const;
    friend bool operator==(const ExportError&, const ExportError&) = default;
};

}  // namespace ts::export_
