/*
 * Checks load_document_bytes, which opens a document on the calling thread. The first two tests go
 * through the default hooks with the real engine, one on a PDF written to the test folder and one
 * on a buffer in memory. The other two replace open_session, so they need no document and pass
 * null bytes; they look at what surrounds the open: how a thrown fault becomes an error, and which
 * time the open context carries.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ui/open_worker/open_worker.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// buffer, not a failure.
cos::SharedBytes file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::make_shared<const cos::Bytes>(std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>());
}

TEST(LoadDocumentBytes, OpensAPdfWithoutGivingItAnId) {
    const TestFolder folder;
    const std::string plain = testing::write_pdf(folder.path() / "plain.pdf", 2);
    const std::filesystem::path made = folder.path() / "made.pdf";
    const std::string command =
        "qpdf --object-streams=generate '" + plain + "' '" + made.string() + "'";
    // Needs qpdf on the machine's path. Without made.pdf there is nothing to open, so the test
    // ends here if the command fails.
    ASSERT_EQ(std::system(command.c_str()), 0);
    const engine::Engine engine;
    auto loaded =
        load_document_bytes(engine, "made.pdf", std::nullopt, file_bytes(made), std::nullopt);
    ASSERT_TRUE(loaded) << loaded.error().message();
    EXPECT_EQ(loaded->file_name, "made.pdf");
    EXPECT_EQ(loaded->id, 0u);
    EXPECT_EQ(loaded->structure.inspected.pages.size(), 2u);
}

TEST(LoadDocumentBytes, TheEnginesSizeRefusalComesBackUnchanged) {
    const engine::Engine engine;
    // 128 << 20 is 134,217,728 bytes, so this buffer is one byte over the limit.
    auto bytes = std::make_shared<const cos::Bytes>((128u << 20) + 1, ' ');
    auto loaded = load_document_bytes(engine, "big.pdf", std::nullopt, bytes, std::nullopt);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().kind(), render::PdfOpenError::Kind::Other);
    // run_open_job rewords only thrown faults; a refusal the engine returns keeps its own kind and
    // text.
    EXPECT_EQ(loaded.error().message(), "Tessolan Local opens files up to 128 MiB");
}

TEST(LoadDocumentBytes, AFaultInsideTheOpenIsANotReadableError) {
    const engine::Engine engine;
    struct Case {
        std::function<void()> fault;
        std::string message;
    };
    // One fault derives from std::exception, so its what() text is quoted; the other is a plain
    // int with no text to quote.
    const std::vector<Case> cases = {
        {[] { throw std::out_of_range("index out of range"); },
         "the file is not a readable PDF: reading it failed unexpectedly (index out of range)"},
        {[] { throw 42; },
         "the file is not a readable PDF: reading it failed unexpectedly (unknown error)"},
    };
    for (const Case& c : cases) {
        OpenHooks hooks = default_open_hooks();
        hooks.open_session = [&c](const engine::OpenContext&, std::string,
                                  std::optional<std::string>, cos::SharedBytes,
                                  std::optional<std::string>) -> OpenOutcome {
            c.fault();
            // Not reached, as both faults throw; the lambda still has to return an OpenOutcome.
            return std::unexpected(render::PdfOpenError::cancelled());
        };
        auto loaded =
            load_document_bytes(engine, "x.pdf", std::nullopt, nullptr, std::nullopt, hooks);
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error().message(), c.message);
    }
}

TEST(LoadDocumentBytes, AClockBefore1970GivesNoTime) {
    engine::Engine engine;
    // The outer optional tells whether the hook ran, the inner one is the time it was given.
    std::optional<std::optional<std::int64_t>> seen;
    OpenHooks hooks = default_open_hooks();
    hooks.open_session = [&seen](const engine::OpenContext& context, std::string,
                                 std::optional<std::string>, cos::SharedBytes,
                                 std::optional<std::string>) -> OpenOutcome {
        seen = context.now;
        return std::unexpected(render::PdfOpenError::cancelled());
    };
    engine::SystemClock before_1970 = engine::system_clock();
    before_1970.seconds = [] { return std::optional<std::int64_t>(); };
    (void)load_document_bytes(engine, "x.pdf", std::nullopt, nullptr, std::nullopt, hooks,
                              before_1970);
    ASSERT_TRUE(seen);
    EXPECT_FALSE(*seen);

    engine.now_hook = [] { return std::int64_t{86400}; };  // the hook wins over the clock
    (void)load_document_bytes(engine, "x.pdf", std::nullopt, nullptr, std::nullopt, hooks,
                              before_1970);
    EXPECT_EQ(*seen, 86400);
}

}  // namespace
}  // namespace ts::ui
