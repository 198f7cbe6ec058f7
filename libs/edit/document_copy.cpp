/*
 * Hands the copying to cos::copy_document; the source document is only read.
 */
#include "edit/document_copy.hpp"

namespace ts::edit {

cos::Document clone_document_shared(const cos::Document& document) {
    return cos::copy_document(document);
}

}  // namespace ts::edit
