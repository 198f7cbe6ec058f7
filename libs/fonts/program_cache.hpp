#pragma once
// Decoded embedded font programs, shared: a document whose many font
// dictionaries use one program stream inflates it once, not once for each
// dictionary, while the stream object stays loaded.
#include <memory>

#include "cos/object.hpp"
#include "fonts/font_dict_values.hpp"

namespace ts::fonts {

// The decoded data of `program` when it is a Stream that decodes within
// kFontProgramDecodeLimit; null otherwise. A program that lies in no loaded
// object (a direct stream of the caller's) is decoded afresh each time.
std::shared_ptr<const cos::Bytes> decode_font_program(const FetchedObject& program);

}  // namespace ts::fonts
