// A text file decoded and laid out as pages, as opening a .txt file does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/utf8.hpp"
#include "create/text_decode.hpp"
#include "create/text_to_pdf.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = ts::create::decode_text_file({data, size});
    if (!ts::base::is_valid_utf8(text)) std::abort();
    (void)ts::create::text_file_to_pdf("fuzz", text, 612, 792, 11);
    auto made = ts::create::text_to_pdf("fuzz", text, 300, 200, 30);
    if (!made) std::abort();  // generated text is never refused
    return 0;
}
