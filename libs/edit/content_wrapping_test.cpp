#include "edit/content_wrapping.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "cos/open.hpp"
#include "cos/stream.hpp"
#include "edit/layer_marker.hpp"
#include "edit/wrapper_streams.hpp"

namespace ts::edit {
namespace {

cos::Bytes bytes(std::string_view text) { return cos::Bytes(text.begin(), text.end()); }

// Each text becomes a content stream; "W:" marks a wrapper stream.
std::vector<cos::Object> streams(cos::Document& document, const std::vector<std::string>& texts) {
    std::vector<cos::Object> entries;
    for (const std::string& text : texts) {
        const bool wrap = text.starts_with("W:");
        cos::Dictionary dict = wrap ? mark_dictionary(kWrapMark) : cos::Dictionary{};
        cos::Stream stream = cos::new_stream(std::move(dict), bytes(wrap ? text.substr(2) : text));
        entries.emplace_back(
            cos::Reference{cos::add_object(document, cos::Object(std::move(stream))), 0});
    }
    return entries;
}

WrapAnalysis analyse(const std::vector<std::string>& texts) {
    cos::Document document = cos::new_document();
    return analyse_content_wrapping(document, streams(document, texts));
}

using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;

// Analysed on a thread of its own, which remembers nothing read before.
WrapAnalysis analyse_afresh(const cos::Document& document,
                            const std::vector<cos::Object>& entries) {
    WrapAnalysis out;
    std::thread([&] { out = analyse_content_wrapping(document, entries); }).join();
    return out;
}

// A list read as balanced is remembered, and a longer list that begins with
// it reads only its new streams: the answer must be the one a fresh read gives.
TEST(ContentWrapping, ListsGrownFromACleanStartReadAsAfresh) {
    struct Case {
        std::vector<std::string> start;
        std::vector<std::string> added;
    };
    const Case cases[] = {
        {{"q 1 0 0 RG Q"}, {"q 0 0 10 10 re f Q", "q Q"}},
        {{"q Q", "W:q %Tessolan\n", "0 0 10 10 re f", "W:\nQ %Tessolan\n"},
         {"W:q %Tessolan\n", "BT ET", "W:\nQ %Tessolan\n", "q Q"}},
        {{"q Q"}, {"0 0 m"}},
        {{"q Q"}, {"% nothing but a comment"}},
        {{"q Q", "q Q"}, {"q", "0 0 m 1 1 l S", "/P <</MCID 0>> BDC"}},
        {{"q Q"}, {"q Q", "1 0 0 1 5 5 cm", "q Q"}},
        {{"q Q"}, {"(never ends"}},
        {{"q Q"}, {"Q q"}},
        {{"q Q"}, {}},
    };
    for (const Case& c : cases) {
        cos::Document document = cos::new_document();
        std::vector<cos::Object> entries = streams(document, c.start);
        const WrapAnalysis start = analyse_content_wrapping(document, entries);
        ASSERT_EQ(start, analyse_afresh(document, entries)) << c.start.front();
        ASSERT_FALSE(std::get<ContentAnalysed>(start).needs_wrap) << c.start.front();
        for (cos::Object& added : streams(document, c.added)) entries.push_back(std::move(added));
        EXPECT_EQ(analyse_content_wrapping(document, entries), analyse_afresh(document, entries))
            << c.start.front() << " + " << c.added.size();
    }
}

TEST(ContentWrapping, ARememberedStreamStoredAgainIsReadAgain) {
    cos::Document document = cos::new_document();
    std::vector<cos::Object> entries = streams(document, {"q Q", "q Q"});
    const WrapAnalysis clean = analyse_content_wrapping(document, entries);
    ASSERT_FALSE(std::get<ContentAnalysed>(clean).needs_wrap);
    // The same reference now holds a stream that leaves a save open.
    cos::set_object(document, entries[0].as_ref()->number, 0,
                    cos::Object(cos::new_stream({}, bytes("q"))));
    entries.push_back(streams(document, {"q Q"}).front());
    EXPECT_EQ(analyse_content_wrapping(document, entries), WrapAnalysis(ContentUnbalanced{1, 0}));
}

TEST(ContentWrapping, BalancedContentTellsWhetherAndWhereToWrap) {
    struct Case {
        std::vector<std::string> texts;
        ContentAnalysed expected;
    };
    const Case cases[] = {
        {{}, {false, 0, {}, 0}},
        {{"q 1 0 0 1 5 5 cm 0 0 9 9 re f Q"}, {false, 0, {}, 0}},
        {{"q 0 0 9 9 re f Q", "0 0 9 9 re f"}, {true, 1, {}, 0}},
        {{"0 0 9 9 re f"}, {true, 0, {}, 0}},
        {{"q Q", "q Q", "BT ET"}, {true, 2, {}, 0}},
        // A q ... Q across two streams: the second stream is no clean start.
        {{"q 0 0 9 9 re", "f Q", "1 g"}, {true, 2, {}, 0}},
        // Marked content left open needs a closer that ends it.
        {{"/OC /L BDC 0 0 9 9 re f"}, {true, 0, {}, 1}},
        {{"/P <</MCID 0>> BDC EMC /X BMC EMC"}, {true, 0, {}, 0}},
        // A comment running to the end of the last stream.
        {{"q Q % trailing"}, {true, 0, {}, 0}},
        {{"q Q % comment\n"}, {false, 0, {}, 0}},
        // A stream that starts inside the previous stream's comment is no
        // clean place for an opener.
        {{"q Q %", "0 g", "1 g"}, {true, 0, {}, 0}},
        // An existing wrapper pair is found.
        {{"W:q %Tessolan\n", "0 0 9 9 re f", "W:\nQ %Tessolan\n", "q Q"}, {false, 3, {{0, 2}}, 0}},
        {{"W:q %Tessolan\n", "/A BMC 1 g", "W:\nEMC\nQ %Tessolan\n"}, {false, 0, {{0, 2}}, 0}},
        // Streams that look like wrappers but are not marked are no pair.
        {{"q %Tessolan\n", "0 g", "\nQ %Tessolan\n"}, {false, 0, {}, 0}},
    };
    for (const Case& c : cases) {
        const WrapAnalysis analysis = analyse(c.texts);
        ASSERT_TRUE(std::holds_alternative<ContentAnalysed>(analysis))
            << (c.texts.empty() ? "" : c.texts.front());
        EXPECT_EQ(std::get<ContentAnalysed>(analysis), c.expected)
            << (c.texts.empty() ? "" : c.texts.front());
    }
}

TEST(ContentWrapping, UnbalancedContentCountsWhatIsLeftOpen) {
    struct Case {
        std::vector<std::string> texts;
        ContentUnbalanced expected;
    };
    const Case cases[] = {
        {{"BT /F1 9 Tf (x) Tj"}, {0, 0}},
        {{"Q"}, {0, 0}},
        {{"q q 1 0 0 1 5 5 cm Q"}, {1, 0}},
        {{"/A BMC q", "q"}, {2, 1}},
        {{"0 0 m 5 5 l"}, {0, 0}},
        {{"q 1 Q"}, {0, 0}},  // Q with an operand
        {{"ET"}, {0, 0}},
        {{"q BT BT ET ET Q"}, {0, 0}},
        {{"(unterminated"}, {0, 0}},
    };
    for (const Case& c : cases) {
        const WrapAnalysis analysis = analyse(c.texts);
        ASSERT_TRUE(std::holds_alternative<ContentUnbalanced>(analysis)) << c.texts.front();
        EXPECT_EQ(std::get<ContentUnbalanced>(analysis), c.expected) << c.texts.front();
    }
}

TEST(ContentWrapping, NestingPastTheLimitIsUnbalanced) {
    std::string deep;
    for (std::size_t i = 0; i <= kWrapMaxDepth; ++i) deep += "q ";
    for (std::size_t i = 0; i <= kWrapMaxDepth; ++i) deep += "Q ";
    EXPECT_EQ(analyse({deep}), WrapAnalysis(ContentUnbalanced{0, 0}));
    // Marked content nested past the limit makes the state unsound.
    std::string marked;
    for (std::size_t i = 0; i <= kWrapMaxDepth; ++i) marked += "/A BMC ";
    EXPECT_EQ(analyse({marked}), WrapAnalysis(ContentUnbalanced{0, 0}));
}

TEST(ContentWrapping, LimitsGiveUnbalancedWithoutCounts) {
    cos::Document document = cos::new_document();
    // More streams than allowed.
    const cos::Object one = streams(document, {"q Q"}).front();
    std::vector<cos::Object> many(kWrapMaxStreams + 1, one);
    EXPECT_EQ(analyse_content_wrapping(document, many), WrapAnalysis(ContentUnbalanced{}));
    // More operations than allowed.
    std::string ops;
    ops.reserve(2 * (kWrapMaxOperations + 1));
    for (std::size_t i = 0; i <= kWrapMaxOperations / 2; ++i) ops += "q Q ";
    EXPECT_EQ(analyse({ops}), WrapAnalysis(ContentUnbalanced{}));
    // A stream that decodes past the budget: 129 MiB of zeros, compressed.
    cos::Bytes zeros(std::size_t{129} << 20, '0');
    zeros[0] = ' ';
    cos::Stream big = cos::new_flate_stream({}, zeros);
    zeros.clear();
    zeros.shrink_to_fit();
    const cos::Reference big_ref{cos::add_object(document, cos::Object(std::move(big))), 0};
    EXPECT_EQ(analyse_content_wrapping(document, std::vector<cos::Object>{cos::Object(big_ref)}),
              WrapAnalysis(ContentUnbalanced{}));
    // Entries that are no stream, or a stream that can't be decoded.
    cos::Dictionary broken;
    cos::dict_set(broken, "Filter", cos::Object::name("NoSuchDecode"));
    const cos::Reference broken_ref{
        cos::add_object(document, cos::Object(cos::new_stream(broken, bytes("q Q")))), 0};
    EXPECT_EQ(analyse_content_wrapping(document, std::vector<cos::Object>{cos::Object(broken_ref)}),
              WrapAnalysis(ContentUnbalanced{}));
    EXPECT_EQ(analyse_content_wrapping(document, std::vector<cos::Object>{cos::Object::integer(3)}),
              WrapAnalysis(ContentUnbalanced{}));
}

}  // namespace
}  // namespace ts::edit
