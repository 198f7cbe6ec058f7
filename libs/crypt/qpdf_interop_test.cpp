// qpdf as an independent oracle: parameters of files qpdf encrypts must open
// here with the same keys and decrypt to the same bytes, and files protected
// with encrypt_for_save must open in qpdf.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

// Has to come before the qpdf headers, which read it. At 4 they drop PointerHolder, so buffers and
// input sources are plain std::shared_ptr, as raw_string and stream_data use them.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/FileInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFTokenizer.hh>

#include "crypt/hex_for_tests.hpp"
#include "crypt/object_crypt.hpp"
#include "crypt/protection.hpp"
#include "crypt/security_handler.hpp"

namespace ts::crypt {
namespace {

namespace fs = std::filesystem;
using testing::to_hex;

// 84 bytes, so not a multiple of the AES block: the AES cases also exercise padding.
const std::string kContent =
    "BT /F1 12 Tf 20 100 Td (Hello, encrypted world) Tj ET\n"
    "0.5 0 0 RG 10 10 180 180 re S\n";
// The parentheses and the non-ASCII byte E9 need no escaping, because the title is only written
// through hex_string.
const std::string kTitle = "Secret title (with parentheses) \xE9";
const std::string kXmp = "<?xpacket begin=\"\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>";

// Writes numbered objects 1..n with a correct cross-reference table.
void write_pdf(const fs::path& path, const std::vector<std::string>& objects,
               const std::string& trailer_extra) {
    // The bytes above 7F in the second line mark the file as binary for tools that guess the type.
    // Both lines take 15 bytes, so object 1 starts at offset 15.
    std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so the offset points at its "N 0 obj" line.
        // raw_string and raw_stream rely on the same kind of offset in qpdf's output.
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    // Entry 0 is the head of the free list and counts towards the size: five objects give "0 6"
    // here and /Size 6 below.
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        // An entry is exactly 20 bytes, since readers index the table by multiplication: 10
        // digits, a space, 5 digits, a space, "n", a space and the newline. The 21st byte is for
        // the terminator. Offset 15 becomes "0000000015 00000 n ".
        char line[21];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " " + trailer_extra +
           " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    // Binary mode stops newline translation from shifting the recorded offsets. The temporary
    // stream closes at the end of the statement, so the file is complete when the caller starts
    // qpdf on it.
    std::ofstream(path, std::ios::binary) << out;
}

// /Length counts `data` alone. The newline before "endstream" is outside it, so encrypted data has
// to be passed in already encrypted for the length to be right.
std::string stream_object(const std::string& dict_entries, const std::string& data) {
    return "<< " + dict_entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" +
           data + "\nendstream";
}

std::string hex_string(std::string_view bytes) { return "<" + to_hex(bytes) + ">"; }

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Returns the raw std::system status, which callers compare with 0. The command goes through a
// shell, so quotes inside it work, and its output is thrown away; that is why the assertions print
// the command or the file instead.
int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// The tests share one directory and the unencrypted plain.pdf in it, which they only read. Each
// test writes its output under names of its own, so their order does not matter.
class QpdfInterop : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The process id keeps test runs that go on at the same time out of each other's files.
        dir_ = new fs::path(fs::temp_directory_path() /
                            ("ts_crypt_qpdf_" + std::to_string(::getpid())));
        fs::create_directories(*dir_);
        // Object numbers follow the position in this list: 4 is the page content and 5 the
        // information dictionary that the trailer names.
        write_pdf(*dir_ / "plain.pdf",
                  {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                   "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>",
                   stream_object("", kContent), "<< /Title " + hex_string(kTitle) + " >>"},
                  "/Root 1 0 R /Info 5 0 R");
    }
    static void TearDownTestSuite() {
        fs::remove_all(*dir_);
        delete dir_;
    }
    static fs::path path(const std::string& name) { return *dir_ / name; }

    // Allocated in SetUpTestSuite and freed in TearDownTestSuite, so path() may only be called
    // between the two.
    static fs::path* dir_;
};

fs::path* QpdfInterop::dir_ = nullptr;

// What the object layer will hand us from /Encrypt and /ID, read here
// through qpdf.
EncryptParams read_params(QPDF& pdf) {
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle enc = trailer.getKey("/Encrypt");
    // A missing key comes back from qpdf as a null object, not a string, and so gives an empty
    // value. That is how /OE, /UE and /Perms end up empty below revision 5.
    const auto string_of = [&](const char* key) {
        QPDFObjectHandle h = enc.getKey(key);
        return h.isString() ? h.getStringValue() : std::string();
    };
    const auto name_of = [&](const char* key, const char* fallback) {
        QPDFObjectHandle h = enc.getKey(key);
        // qpdf keeps the slash in names, while EncryptParams stores them without it: "/StdCF"
        // becomes "StdCF".
        return h.isName() ? h.getName().substr(1) : std::string(fallback);
    };
    EncryptParams p;
    p.filter = name_of("/Filter", "");
    p.o = string_of("/O");
    p.u = string_of("/U");
    p.oe = string_of("/OE");
    p.ue = string_of("/UE");
    p.perms = string_of("/Perms");
    QPDFObjectHandle cf = enc.getKey("/CF");
    if (cf.isDictionary()) {
        // Any method other than the three listed, or a filter without /CFM, is recorded as None.
        for (const std::string& key : cf.getKeys()) {
            QPDFObjectHandle cfm = cf.getKey(key).getKey("/CFM");
            const std::string method = cfm.isName() ? cfm.getName() : "";
            p.crypt_filters.push_back({key.substr(1), method == "/V2"      ? CryptMethod::V2
                                                      : method == "/AESV2" ? CryptMethod::AESV2
                                                      : method == "/AESV3" ? CryptMethod::AESV3
                                                                           : CryptMethod::None});
        }
    }
    // Identity is the PDF default for these two when the key is absent. /EFF is left empty
    // instead, so its absence stays visible.
    p.stream_filter = name_of("/StmF", "Identity");
    p.string_filter = name_of("/StrF", "Identity");
    p.embedded_file_filter = name_of("/EFF", "");
    p.v = enc.getKey("/V").getIntValue();
    p.r = enc.getKey("/R").getIntValue();
    // From V 4 on the key size follows from the version, so /Length is not consulted; only older
    // files take it from the dictionary.
    p.length = p.v > 4 ? 256 : p.v == 4 ? 128 : enc.getKey("/Length").getIntValue();
    // Some files store /P as an unsigned number. The narrowing brings both spellings to the same
    // value: 4294967292 and -4 both give -4.
    p.p = static_cast<std::int32_t>(enc.getKey("/P").getIntValue());
    QPDFObjectHandle em = enc.getKey("/EncryptMetadata");
    // Only an explicit boolean false turns this off; a missing key or another type means true.
    p.encrypt_metadata = !(em.isBool() && !em.getBoolValue());
    // Just the first of the two identifiers takes part in key derivation.
    p.file_id = trailer.getKey("/ID").getArrayItem(0).getStringValue();
    return p;
}

// The still-encrypted bytes of the first string of an object, read from the
// file itself (qpdf decrypts everything it hands out).
std::string raw_string(QPDF& pdf, const fs::path& file, QPDFObjGen og) {
    auto input = std::make_shared<FileInputSource>(file.c_str());
    // The offset is that of the object's "N G obj" line, which exists only for objects stored
    // outside object streams. encrypt_with_qpdf turns those off for this reason.
    input->seek(pdf.getXRefTable().at(og).getOffset(), SEEK_SET);
    QPDFTokenizer tokenizer;
    // The bound keeps the scan from wandering far into later objects when this one holds no
    // string. In the information dictionary the title comes after only a few tokens: two numbers,
    // obj, the opening brackets and a key.
    for (int i = 0; i < 50; ++i) {
        QPDFTokenizer::Token token = tokenizer.readToken(input, "raw string");
        // The tokenizer undoes hex or backslash notation but knows nothing of encryption, so this
        // value is the ciphertext.
        if (token.getType() == QPDFTokenizer::tt_string) return token.getValue();
    }
    // ASSERT macros need a void function, so the failure is recorded here and the caller goes on
    // with an empty string.
    ADD_FAILURE() << "no string in object " << og.unparse(' ');
    return {};
}

std::string raw_stream(QPDF& pdf, const fs::path& file, QPDFObjectHandle stream) {
    const std::string bytes = read_file(file);
    const auto offset =
        static_cast<std::size_t>(pdf.getXRefTable().at(stream.getObjGen()).getOffset());
    // The keyword is looked for from the first closing brackets after the object's offset, and 6
    // is the length of "stream".
    std::size_t start = bytes.find("stream", bytes.find(">>", offset)) + 6;
    // The line end after the keyword, CR LF or LF, does not belong to the data. Leaving it in
    // would shift the ciphertext and spoil the decryption.
    if (bytes[start] == '\r') ++start;
    if (bytes[start] == '\n') ++start;
    // /Length counts encrypted bytes. For kContent under AES that is 112: a 16-byte initialization
    // vector and the 84 bytes padded to 96.
    return bytes.substr(start,
                        static_cast<std::size_t>(stream.getDict().getKey("/Length").getIntValue()));
}

// Stream data as qpdf gives it: decrypted, filters not applied.
std::string stream_data(QPDFObjectHandle stream) {
    auto buffer = stream.getRawStreamData();
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

QPDFObjectHandle first_page_contents(QPDF& pdf) {
    QPDFObjectHandle page = pdf.getAllPages().at(0);
    return page.getKey("/Contents");
}

// One way of running qpdf and what should come out of it. The passwords appear twice, inside
// encrypt_args for the shell and in `user` and `owner` for opening, and both places must agree.
struct QpdfCase {
    const char* label;
    const char* encrypt_args;  // between "--encrypt" and "--"
    // The revision expected from these arguments; the first test asserts it, so a case cannot
    // silently turn into a different algorithm.
    std::int64_t r;
    const char* user;
    const char* owner;
};

// R4clear makes the file key depend on the metadata marker, and R6utf8 takes non-ASCII passwords
// through the preparation step for UTF-8 text.
const QpdfCase kQpdfCases[] = {
    {"R2", "user owner 40 --print=n --modify=n", 2, "user", "owner"},
    {"R3", "user owner 128 --use-aes=n --print=low --extract=n", 3, "user", "owner"},
    {"R4", "user owner 128 --use-aes=y --annotate=n", 4, "user", "owner"},
    {"R4clear", "user owner 128 --use-aes=y --cleartext-metadata", 4, "user", "owner"},
    {"R6", "user owner 256 --modify=none", 6, "user", "owner"},
    {"R6utf8", "\xC3\xBCser \xC3\xB6wner 256", 6, "\xC3\xBCser", "\xC3\xB6wner"},
};

fs::path encrypt_with_qpdf(const fs::path& plain, const fs::path& out, const QpdfCase& c) {
    // Weak crypto has to be allowed for the RC4 cases. Without object streams every object has its
    // own file offset for raw_string and raw_stream, and preserved stream data keeps the content
    // uncompressed, so it can be compared with kContent.
    const std::string command =
        "qpdf --allow-weak-crypto --object-streams=disable "
        "--stream-data=preserve --encrypt " +
        std::string(c.encrypt_args) + " -- " + plain.string() + " " + out.string();
    EXPECT_EQ(run(command), 0) << command;
    return out;
}

// Opens each file with both passwords and compares the result with qpdf's own view. The file key
// must equal qpdf's, and user and owner must arrive at the same key while differing in
// `restricted`.
TEST_F(QpdfInterop, AuthenticatesFilesQpdfEncrypted) {
    for (const QpdfCase& c : kQpdfCases) {
        SCOPED_TRACE(c.label);
        const fs::path file =
            encrypt_with_qpdf(path("plain.pdf"), path(std::string(c.label) + ".pdf"), c);
        QPDF pdf;
        pdf.processFile(file.c_str(), c.user);
        const EncryptParams params = read_params(pdf);
        // Fatal, because the remaining checks would say nothing about the intended revision.
        ASSERT_EQ(params.r, c.r);

        const auto user = open_security_handler(params, c.user);
        ASSERT_TRUE(user.has_value()) << user.error().message();
        EXPECT_TRUE(user->restricted);
        EXPECT_EQ(user->file_key, pdf.getEncryptionKey());

        const auto owner = open_security_handler(params, c.owner);
        ASSERT_TRUE(owner.has_value()) << owner.error().message();
        EXPECT_FALSE(owner->restricted);
        EXPECT_EQ(owner->file_key, user->file_key);

        // "User" shows that case matters and "owner2" that extra characters are not ignored. The
        // empty password must fail because these files have a real user password.
        for (const char* wrong : {"", "User", "owner2"}) {
            const auto refused = open_security_handler(params, wrong);
            ASSERT_FALSE(refused.has_value()) << wrong;
            EXPECT_EQ(refused.error().message(), "the password is incorrect");
        }

        const Permissions perms = permission_bits(*user);
        EXPECT_FALSE(perms.full_access);
        // For revision 6 this also covers /Perms: the bits equal /P only if the decrypted copy
        // removes none of them.
        EXPECT_EQ(perms.bits, params.p);
        EXPECT_EQ((perms.bits & kPermPrint) != 0, pdf.allowPrintLowRes());
        // Revision 2 has no separate high-quality print bit.
        EXPECT_EQ((perms.bits & (c.r == 2 ? kPermPrint : kPermPrintHighQuality)) != 0,
                  pdf.allowPrintHighRes());
        EXPECT_EQ((perms.bits & kPermModify) != 0, pdf.allowModifyOther());
        EXPECT_EQ((perms.bits & kPermCopy) != 0, pdf.allowExtractAll());
        EXPECT_EQ((perms.bits & kPermAnnotate) != 0, pdf.allowModifyAnnotation());
    }
}

// Reads ciphertext straight from the file, decrypts it here and compares it twice: with what qpdf
// decrypts and with the text that went into plain.pdf. The first comparison tests agreement, the
// second rules out both being wrong alike.
TEST_F(QpdfInterop, DecryptsWhatQpdfEncryptedByteForByte) {
    for (const QpdfCase& c : kQpdfCases) {
        SCOPED_TRACE(c.label);
        const fs::path file =
            encrypt_with_qpdf(path("plain.pdf"), path(std::string(c.label) + "-data.pdf"), c);
        QPDF pdf;
        pdf.processFile(file.c_str(), c.user);
        const auto handler = open_security_handler(read_params(pdf), c.user);
        ASSERT_TRUE(handler.has_value());

        QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
        // The title is a direct string, so it is keyed by the number of the object around it. The
        // number has to come from the encrypted file, as qpdf renumbers objects when it writes.
        const QPDFObjGen info_id = info.getObjGen();
        // The last argument picks the direction: false decrypts here, and write_protected_pdf
        // passes true to encrypt.
        const std::string title = crypt_object_data(
            handler->file_key, crypt_method_for(*handler, CryptTarget::strings()),
            static_cast<std::uint32_t>(info_id.getObj()),
            static_cast<std::uint16_t>(info_id.getGen()), raw_string(pdf, file, info_id), false);
        EXPECT_EQ(title, info.getKey("/Title").getStringValue());
        EXPECT_EQ(title, kTitle);

        QPDFObjectHandle contents = first_page_contents(pdf);
        const QPDFObjGen contents_id = contents.getObjGen();
        const std::string data =
            crypt_object_data(handler->file_key, crypt_method_for(*handler, CryptTarget::streams()),
                              static_cast<std::uint32_t>(contents_id.getObj()),
                              static_cast<std::uint16_t>(contents_id.getGen()),
                              raw_stream(pdf, file, contents), false);
        EXPECT_EQ(data, stream_data(contents));
        EXPECT_EQ(data, kContent);
    }
}

// The encryption dictionary as the object layer writes it for a handler.
std::string encrypt_dictionary(const SecurityHandler& h) {
    // Binary values are written as hex, so no byte of /O or /U needs escaping. /P is written as a
    // signed number, which read_params would read back unchanged.
    const EncryptParams& p = h.params;
    std::string d = "<< /Filter /Standard /V " + std::to_string(p.v) + " /R " +
                    std::to_string(p.r) + " /Length " + std::to_string(p.length) + " /O " +
                    hex_string(p.o) + " /U " + hex_string(p.u) + " /P " + std::to_string(p.p);
    // Crypt filters exist from V 4 on; below that, /V, /R and /Length describe the cipher by
    // themselves. Strings and streams both use the one filter StdCF.
    if (p.v >= 4) {
        d += std::string(" /CF << /StdCF << /Type /CryptFilter /CFM ") +
             (p.v == 4 ? "/AESV2 /Length 16" : "/AESV3 /Length 32") +
             " /AuthEvent /DocOpen >> >> /StmF /StdCF /StrF /StdCF";
        // Written only when false, since true is what readers assume without it.
        if (!p.encrypt_metadata) d += " /EncryptMetadata false";
    }
    if (p.v == 5) {
        d += " /OE " + hex_string(p.oe) + " /UE " + hex_string(p.ue) + " /Perms " +
             hex_string(p.perms);
    }
    return d + " >>";
}

// A one-page file protected by `settings`; its metadata stream stays plain
// when the handler does not encrypt metadata.
void write_protected_pdf(const fs::path& file, const ProtectionSettings& settings) {
    // The identifier comes first because encrypt_for_save takes it as input, and the same bytes
    // must end up in /ID or readers would derive another key.
    const std::string id = new_file_identifier(settings.seed);
    const SecurityHandler h = encrypt_for_save(settings, id);
    // `number` must be the object's position in the list below, because it can enter the object's
    // key. Generation 0 matches what write_pdf writes.
    const auto encrypt = [&](CryptTarget target, std::uint32_t number, const std::string& data) {
        return crypt_object_data(h.file_key, crypt_method_for(h, target), number, 0, data, true);
    };
    // The handler's flag also makes encrypt_dictionary announce plain metadata at V 4 and above,
    // so the stream and its announcement go together.
    const std::string xmp =
        h.params.encrypt_metadata ? encrypt(CryptTarget::streams(), 6, kXmp) : kXmp;
    // Object 7, the encryption dictionary, is stored unencrypted, as a reader needs it before it
    // has a key. A new file has the same identifier in both places of /ID.
    write_pdf(
        file,
        {"<< /Type /Catalog /Pages 2 0 R /Metadata 6 0 R >>",
         "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>",
         stream_object("", encrypt(CryptTarget::streams(), 4, kContent)),
         "<< /Title " + hex_string(encrypt(CryptTarget::strings(), 5, kTitle)) + " >>",
         stream_object("/Type /Metadata /Subtype /XML", xmp), encrypt_dictionary(h)},
        "/Root 1 0 R /Info 5 0 R /Encrypt 7 0 R /ID [" + hex_string(id) + hex_string(id) + "]");
}

// Covers four levels with metadata encrypted and plain, eight files in all. Each is checked by the
// qpdf program and then read through the library with the user, the owner and a wrong password.
TEST_F(QpdfInterop, QpdfOpensWhatEncryptForSaveProtects) {
    int n = 0;
    for (ProtectionLevel level : {ProtectionLevel::Rc4_40, ProtectionLevel::Rc4_128,
                                  ProtectionLevel::Aes128, ProtectionLevel::Aes256}) {
        for (bool encrypt_metadata : {true, false}) {
            ProtectionSettings settings;
            // Each file gets a different seed, and the same counter names it: seed bytes of 1 go
            // with ours-1.pdf.
            settings.seed.fill(static_cast<std::uint8_t>(++n));
            settings.user_password = "open";
            settings.owner_password = "full";
            // Only these two rights are granted, so the checks below expect printing and assembly
            // to be allowed and other changes and extraction to be refused.
            settings.permissions = kPermPrint | kPermAssemble;
            settings.level = level;
            settings.encrypt_metadata = encrypt_metadata;
            const fs::path file = path("ours-" + std::to_string(n) + ".pdf");
            write_protected_pdf(file, settings);
            SCOPED_TRACE(file.filename().string());

            // qpdf exits with a nonzero code for warnings as well as errors, so 0 also means that
            // the structure raised no complaint.
            EXPECT_EQ(run("qpdf --check --password=open " + file.string()), 0);
            EXPECT_EQ(run("qpdf --check --password=full " + file.string()), 0);

            QPDF user;
            user.processFile(file.c_str(), "open");
            EXPECT_TRUE(user.userPasswordMatched());
            // The user password must not be taken for the owner's, or the permissions would have
            // no effect.
            EXPECT_FALSE(user.ownerPasswordMatched());
            EXPECT_EQ(user.getTrailer().getKey("/Info").getKey("/Title").getStringValue(), kTitle);
            EXPECT_EQ(stream_data(first_page_contents(user)), kContent);
            EXPECT_EQ(stream_data(user.getRoot().getKey("/Metadata")), kXmp);
            EXPECT_TRUE(user.allowPrintLowRes());
            // Revision 2 has no assemble bit (modify stands for it).
            EXPECT_EQ(user.allowModifyAssembly(), level != ProtectionLevel::Rc4_40);
            EXPECT_FALSE(user.allowModifyOther());
            EXPECT_FALSE(user.allowExtractAll());

            QPDF owner;
            owner.processFile(file.c_str(), "full");
            EXPECT_TRUE(owner.ownerPasswordMatched());

            QPDF wrong;
            EXPECT_THROW(wrong.processFile(file.c_str(), "nope"), QPDFExc);
        }
    }
}

// With no owner password set, an /O made from an empty one would let anyone in as owner. The test
// expects "open" to act as both passwords and the empty password to be refused.
TEST_F(QpdfInterop, WithoutPermissionsPasswordTheEmptyPasswordOpensNothing) {
    for (ProtectionLevel level : {ProtectionLevel::Rc4_128, ProtectionLevel::Aes256}) {
        ProtectionSettings settings;
        settings.seed.fill(0x5A);
        settings.user_password = "open";
        settings.level = level;
        const fs::path file = path("no-owner-" + std::to_string(static_cast<int>(level)) + ".pdf");
        write_protected_pdf(file, settings);
        QPDF empty;
        EXPECT_THROW(empty.processFile(file.c_str(), ""), QPDFExc);
        QPDF opened;
        opened.processFile(file.c_str(), "open");
        EXPECT_TRUE(opened.ownerPasswordMatched());
    }
}

// An empty owner password opens the file as its owner, as qpdf does.
TEST_F(QpdfInterop, AnEmptyOwnerPasswordOpensAnAes256File) {
    // The shell turns the two quotes into an empty argument. qpdf writes a 256-bit file with a
    // user password but an empty owner password only with --allow-insecure. The label has spaces,
    // so the file gets a fixed name instead.
    const QpdfCase c{"R6 empty owner", "user \"\" 256 --allow-insecure", 6, "user", ""};
    const fs::path file = encrypt_with_qpdf(path("plain.pdf"), path("empty-owner.pdf"), c);
    QPDF pdf;
    pdf.processFile(file.c_str(), "");
    const EncryptParams params = read_params(pdf);
    const auto owner = open_security_handler(params, "");
    ASSERT_TRUE(owner.has_value()) << owner.error().message();
    // The file has the user password "user", so the empty one can only have matched as owner.
    EXPECT_FALSE(owner->restricted);
    EXPECT_EQ(owner->file_key, pdf.getEncryptionKey());
}

}  // namespace
}  // namespace ts::crypt
