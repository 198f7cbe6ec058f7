#include "render/mupdf_engine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "render/page_renderer.hpp"
#include "render/testing/mupdf_reference.hpp"
#include "render/testing/pdf_builder.hpp"

namespace ts::render {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Outcome {
    bool opened = false;
    std::string error;
    mupdf::OpenRefusal refusal = mupdf::OpenRefusal::None;
    int pages = 0;
    std::string catalog_version;

    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << (o.opened ? "opened" : "refused") << " error='" << o.error << "' refusal "
               << static_cast<int>(o.refusal) << " pages " << o.pages << " version '"
               << o.catalog_version << "'";
}

Outcome open_and_close(const Bytes& bytes, const std::string& password) {
    mupdf::ErrorText error;
    mupdf::OpenDetails details;
    mupdf::Engine* engine =
        mupdf::open_engine(bytes.data(), bytes.size(), password.c_str(), &error, &details);
    Outcome o{engine != nullptr, error.text, details.refusal, 0, details.catalog_version};
    if (engine) o.pages = mupdf::engine_page_count(engine);
    mupdf::close_engine(engine);
    return o;
}

// Holds open engines until no closed one waits, so that the next open makes
// a fresh context.
class FreshContexts {
  public:
    explicit FreshContexts(const Bytes& bytes) {
        while (mupdf::idle_engine_count() > 0) {
            mupdf::ErrorText error;
            held_.push_back(mupdf::open_engine(bytes.data(), bytes.size(), "", &error));
        }
    }
    ~FreshContexts() {
        for (mupdf::Engine* engine : held_) mupdf::close_engine(engine);
    }

  private:
    std::vector<mupdf::Engine*> held_;
};

Bytes two_pages() {
    return fixtures::make_pdf({{"/MediaBox [0 0 20 20]", "<< >>", "1 0 0 rg 0 0 20 20 re f"},
                               {"/MediaBox [0 0 30 30]", "<< >>", "0 0 1 rg 0 0 9 9 re f"}},
                              "/Version /1.7");
}

Bytes locked() { return fixtures::MupdfReference(two_pages()).encrypted("user pw", "owner pw"); }

Bytes broken_xref() {
    // Offsets that point nowhere: MuPDF rebuilds the table with a warning.
    Bytes bytes = two_pages();
    const std::string text(bytes.begin(), bytes.end());
    const std::size_t table = text.find("xref\n");
    std::string damaged = text.substr(0, table) + "xref\n0 1\n0000000000 65535 f \n" +
                          "trailer\n<< /Size 99 /Root 1 0 R >>\nstartxref\n" +
                          std::to_string(table) + "\n%%EOF\n";
    return {damaged.begin(), damaged.end()};
}

Bytes startxref_at_the_header() {
    // MuPDF finds no table there and rebuilds one as it opens the file.
    Bytes bytes = two_pages();
    const std::string text(bytes.begin(), bytes.end());
    const std::string damaged = text.substr(0, text.rfind("startxref")) + "startxref\n0\n%%EOF\n";
    return {damaged.begin(), damaged.end()};
}

Bytes garbage() {
    const std::string text = "%PDF-1.7\nnot objects at all\n";
    return {text.begin(), text.end()};
}

// A file is opened on a reused context after another was opened and closed
// on it: every outcome (refusal, MuPDF's message, pages) is that of a fresh
// context.
TEST(EngineReuse, AReusedContextOpensAsAFreshOne) {
    struct Case {
        const char* name;
        Bytes before;
        std::string before_password;
        Bytes bytes;
        std::string password;
    };
    const Bytes good = two_pages();
    const Bytes secret = locked();
    const Case cases[] = {
        {"garbage, then a good file", garbage(), "", good, ""},
        {"a good file, then garbage", good, "", garbage(), ""},
        {"a repaired file, then a good one", broken_xref(), "", good, ""},
        {"a good file, then a repaired one", good, "", broken_xref(), ""},
        {"a wrong password, then the right one", secret, "guess", secret, "user pw"},
        {"the right password, then none", secret, "owner pw", secret, ""},
        {"the right password, then a wrong one", secret, "user pw", secret, "guess"},
        {"a locked file, then a plain one", secret, "user pw", good, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome fresh;
        {
            const FreshContexts drained(good);
            ASSERT_EQ(mupdf::idle_engine_count(), 0u);
            fresh = open_and_close(c.bytes, c.password);
        }
        open_and_close(c.before, c.before_password);
        ASSERT_GT(mupdf::idle_engine_count(), 0u) << "the context was not kept";
        EXPECT_EQ(open_and_close(c.bytes, c.password), fresh);
    }
}

Bytes page_with_truncated_image() {
    fixtures::PdfBuilder pdf;
    const int broken = pdf.add_stream(
        "/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceRGB "
        "/BitsPerComponent 8",
        "short data");
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int contents = pdf.add_stream("", "q 40 0 0 40 0 0 cm /A Do Q");
    const int page = pdf.add("<< /Type /Page /Parent " + std::to_string(tree) +
                             " 0 R /MediaBox [0 0 50 50] /Resources << /XObject << /A " +
                             std::to_string(broken) + " 0 R >> >> /Contents " +
                             std::to_string(contents) + " 0 R >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    return pdf.finish(catalog);
}

std::vector<RenderWarning> warnings_of_first_page(const Bytes& bytes) {
    PageRenderer renderer = new_page_renderer(std::make_shared<const Bytes>(bytes), {});
    const RenderResult r = run_render_request(renderer, {0, 0, WholePage{}, 1, false, false});
    EXPECT_FALSE(r.error) << *r.error;
    return r.warnings;
}

// Warnings stay with the document that gave them, and a warning the last
// document gave is still reported for the next.
TEST(EngineReuse, WarningsStayWithTheirDocument) {
    const Bytes warns = page_with_truncated_image();
    const Bytes clean = two_pages();
    const std::vector<RenderWarning> image_lost{RenderWarning::ImageNotDecoded};
    EXPECT_EQ(warnings_of_first_page(warns), image_lost);
    ASSERT_GT(mupdf::idle_engine_count(), 0u) << "the context was not kept";
    EXPECT_EQ(warnings_of_first_page(clean), std::vector<RenderWarning>{});
    EXPECT_EQ(warnings_of_first_page(warns), image_lost);
    EXPECT_EQ(warnings_of_first_page(warns), image_lost);
    EXPECT_EQ(warnings_of_first_page(clean), std::vector<RenderWarning>{});
}

Bytes text_page() {
    return fixtures::make_pdf(
        {{"/MediaBox [0 0 120 40]",
          "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>",
          "BT /F1 14 Tf 6 14 Td (Kept glyphs) Tj ET"}});
}

std::vector<Rgba> pixels_of_first_page(const Bytes& bytes) {
    PageRenderer renderer = new_page_renderer(std::make_shared<const Bytes>(bytes), {});
    const RenderResult r = run_render_request(renderer, {0, 0, WholePage{}, 2, false, false});
    EXPECT_FALSE(r.error) << *r.error;
    return {r.pixels.begin(), r.pixels.end()};
}

// Glyphs drawn on a context are gone once its document is closed, so the
// context is kept, and the next document drawn on it looks as on a fresh one.
TEST(EngineReuse, AContextThatDrewTextIsKeptAndDrawsAlike) {
    const Bytes text = text_page();
    const FreshContexts drained(text);
    const std::vector<Rgba> fresh = pixels_of_first_page(text);
    ASSERT_FALSE(fresh.empty());
    EXPECT_NE(std::count(fresh.begin(), fresh.end(), fresh.front()),
              static_cast<std::ptrdiff_t>(fresh.size()))
        << "no text was drawn";
    ASSERT_EQ(mupdf::idle_engine_count(), 1u) << "the context was not kept";
    EXPECT_EQ(pixels_of_first_page(text), fresh);
    EXPECT_EQ(mupdf::idle_engine_count(), 1u);
}

// Threads take and give back contexts at once; each open answers as it
// would alone.
TEST(EngineReuse, ThreadsOpeningAndClosingAtOnceAnswerAlike) {
    struct Input {
        Bytes bytes;
        std::string password;
    };
    const Bytes secret = locked();
    const std::vector<Input> inputs = {{two_pages(), ""},
                                       {garbage(), ""},
                                       {secret, "guess"},
                                       {secret, "user pw"},
                                       {broken_xref(), ""}};
    std::vector<Outcome> expected;
    for (const Input& input : inputs)
        expected.push_back(open_and_close(input.bytes, input.password));

    constexpr int kThreads = 8;
    constexpr int kRounds = 40;
    std::vector<std::vector<Outcome>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                const Input& input = inputs[static_cast<std::size_t>(t + round) % inputs.size()];
                seen[static_cast<std::size_t>(t)].push_back(
                    open_and_close(input.bytes, input.password));
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) {
        for (int round = 0; round < kRounds; ++round) {
            EXPECT_EQ(seen[static_cast<std::size_t>(t)][static_cast<std::size_t>(round)],
                      expected[static_cast<std::size_t>(t + round) % inputs.size()])
                << "thread " << t << " round " << round;
        }
    }
}

// A count the caller checked stands without a walk, unless MuPDF repaired
// the file: the objects it then holds may not be the ones the caller read.
TEST(TakeCheckedPageCount, StandsUnlessMupdfRepairedTheFile) {
    struct Case {
        const char* name;
        Bytes bytes;
        int counted;  // by engine_page_count after taking 5
    };
    const std::vector<Case> cases = {{"intact", two_pages(), 5},
                                     {"repaired", startxref_at_the_header(), 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mupdf::ErrorText error;
        mupdf::Engine* engine = mupdf::open_engine(c.bytes.data(), c.bytes.size(), "", &error);
        ASSERT_NE(engine, nullptr) << error.text;
        mupdf::take_checked_page_count(engine, 5);
        EXPECT_EQ(mupdf::engine_page_count(engine), c.counted);
        mupdf::close_engine(engine);
    }
}

}  // namespace
}  // namespace ts::render
