#include "cos/decrypted_copy.hpp"

#include <gtest/gtest.h>

#include <string>

#include "cos/testing/pdf_builder.hpp"
#include "cos/testing/save_oracle.hpp"
#include "cos/writer.hpp"

namespace ts::cos {
namespace {

std::string as_written(std::uint32_t number, const Object& object) {
    Bytes out;
    EXPECT_TRUE(write_indirect_object(number, 0, object, out));
    return std::string(out.begin(), out.end());
}

// Each object of the encrypted file reads back from the copy under its own
// number as the open document decrypted it; the copy has no /Encrypt and
// qpdf finds nothing wrong with it.
TEST(DecryptedCopy, KeepsEveryObjectUnderItsNumberInTheClear) {
    const Bytes plain =
        testing::qpdf_transform(*testing::simple_pdf(3).bytes(), "--object-streams=generate");
    for (const char* encryption : {"--encrypt user \"\" 256 --allow-insecure --",
                                   "--encrypt user owner 128 --use-aes=y --"}) {
        SCOPED_TRACE(encryption);
        const Document encrypted =
            testing::open_pdf(testing::qpdf_transform(plain, encryption), "user");
        ASSERT_TRUE(encrypted.security);
        const PdfResult<Bytes> copy = decrypted_copy(encrypted);
        ASSERT_TRUE(copy) << copy.error().message();
        EXPECT_QPDF_ACCEPTS(*copy);
        const Document reread = testing::open_pdf(*copy);
        EXPECT_FALSE(reread.security);
        EXPECT_FALSE(dict_get(reread.trailer, "Encrypt"));
        for (const std::uint32_t number : object_numbers(encrypted)) {
            if (number == encrypted.encrypt_object) continue;
            const SharedObject object = get_object(encrypted, number);
            const Stream* stream = object->as_stream();
            const Object* type = stream ? dict_get(stream->dict, "Type") : nullptr;
            if (type && (type->is_name("ObjStm") || type->is_name("XRef"))) continue;
            EXPECT_EQ(as_written(number, *get_object(reread, number)), as_written(number, *object));
        }
    }
}

}  // namespace
}  // namespace ts::cos
