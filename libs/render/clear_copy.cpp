/*
 * Opens a copy of the bytes through the object layer and, if they were encrypted, decrypts them
 * into a new buffer. Failures, exceptions included, all come back as nothing.
 */
#include "render/clear_copy.hpp"

#include "cos/decrypted_copy.hpp"
#include "cos/open.hpp"

namespace ts::render {

std::optional<cos::SharedBytes> clear_copy_for_renderer(const unsigned char* bytes,
                                                        std::size_t size, const char* password) {
    try {
        cos::PdfResult<cos::Document> document = cos::load_document(
            cos::share_bytes(cos::Bytes(bytes, bytes + size)),
            cos::OpenCredentials::password(std::string(password)), cos::kFullDecodeLimit);
        // A plain file opens too, but carries no security.
        if (!document || !document->security) return std::nullopt;
        cos::PdfResult<cos::Bytes> copy = cos::decrypted_copy(*document);
        if (!copy) return std::nullopt;
        return cos::share_bytes(std::move(*copy));
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace ts::render
