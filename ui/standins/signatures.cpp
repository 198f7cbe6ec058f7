/*
 * Returns an empty list of signature marks for any session.
 */
#include "ui/standins/signatures.hpp"

namespace ts::ui {

std::vector<SignatureMark> signature_marks(const engine::Session&) { return {}; }

}  // namespace ts::ui
