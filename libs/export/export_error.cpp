/*
 * Gives each kind of export failure a fixed English message; a value outside the named kinds gives
 * an empty string.
 */
#include "export/export_error.hpp"

namespace ts::export_ {

std::string ExportError::message() const {
    switch (kind) {
        case Kind::TooLarge:
            return "the exported file would be too large for its format";
        case Kind::CompressionFailed:
            return "a part of the exported file could not be compressed";
    }
    return {};
}

}  // namespace ts::export_
