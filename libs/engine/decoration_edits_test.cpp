// The decoration edits through the engine: the executor's rows, and the
// session's listing of decorations that enables "Remove watermark" and its
// siblings without reading content in a per-frame query.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "cos/stream.hpp"
#include "cos/testing/save_oracle.hpp"
#include "edit/watermarks.hpp"
#include "engine/command_availability.hpp"
#include "engine/edit_executor.hpp"
#include "engine/edit_history.hpp"
#include "engine/picture_sources.hpp"
#include "engine/testing/session_fixtures.hpp"

namespace ts::engine {
namespace {

// Opens a copy of the bytes with default password credentials. A failure is recorded with EXPECT
// because the function returns a value.
cos::Document load(const std::vector<std::uint8_t>& bytes) {
    auto document = cos::load_document(cos::share_bytes(cos::Bytes(bytes)),
                                       cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    EXPECT_TRUE(document);
    return std::move(*document);
}

// The decoded content stream that carries the given TSMark name, or empty text when the page has
// none. If several match, the last one wins. The page must have a Contents entry that resolves to
// an array.
std::string layer_text(const cos::Document& document, std::size_t page, std::string_view mark) {
    const cos::PageEntry entry = cos::collect_pages(document).at(page);
    const cos::SharedObject contents =
        cos::resolve_object(document, *cos::dict_get(entry.dict, "Contents"));
    std::string found;
    for (const cos::Object& element : *contents->as_array()) {
        // Elements of Contents are normally references, so each is resolved before its dictionary
        // can be looked at.
        const cos::SharedObject stream = cos::resolve_object(document, element);
        if (!stream->as_stream() ||
            cos::dict_get_name(stream->as_stream()->dict, "TSMark") != mark) {
            continue;
        }
        // Decoded so that the tests can search for drawing operators as plain text, whatever
        // filter the stream uses.
        auto data = cos::decode_stream(*stream->as_stream(), cos::kFullDecodeLimit);
        found = std::string(data->begin(), data->end());
    }
    return found;
}

TEST(DecorationEdits, HeaderUsesTodayAndRemovalNeedsSomethingToRemove) {
    cos::Document document = load(testing::text_pages(2));
    EditContext context;
    // The date in the header comes from the context, which keeps the expected text fixed.
    context.today = {2026, 3, 7};
    edits::AddHeaderFooter header;
    header.pages = {0, 1};
    header.settings.texts[1] = "<<m/d/yyyy>> <<Page 1 of n>>";
    ASSERT_TRUE(execute_edit(document, header, context));
    // Page index 1 is the second page, so "Page 1 of n" becomes "Page 2 of 2" and the date code
    // becomes 3/7/2026.
    EXPECT_NE(layer_text(document, 1, "HeaderFooter").find("(3/7/2026 Page 2 of 2) Tj"),
              std::string::npos);

    EXPECT_TRUE(execute_edit(document, edits::RemoveDecoration{0}, context));
    EXPECT_EQ(layer_text(document, 0, "HeaderFooter"), "");
    // Taken after the successful removal, so the comparison at the end shows that the refused
    // edits changed no further objects.
    const auto changed = document.changed_objects.size();
    // 0 was removed just above, 1 is the watermark, which was never added, and 7 shows that a
    // large number gets the same answer instead of another kind of error.
    for (std::uint8_t which : {0, 1, 2, 7}) {
        auto again = execute_edit(document, edits::RemoveDecoration{which}, context);
        ASSERT_FALSE(again) << int(which);
        EXPECT_EQ(again.error().kind(), EngineError::Kind::Edit);
        EXPECT_EQ(again.error().message(), "there is nothing to remove");
    }
    EXPECT_EQ(document.changed_objects.size(), changed);
}

TEST(DecorationEdits, WatermarksAndBackgroundsTakeTheirPictureFirst) {
    cos::Document document = load(testing::text_pages(1));
    EditContext context;
    edits::AddWatermark watermark;
    watermark.pages = {0};
    // With neither text nor picture there is nothing to draw, so the edit is refused.
    auto blank = execute_edit(document, watermark, context);
    ASSERT_FALSE(blank);
    EXPECT_EQ(blank.error().kind(), EngineError::Kind::Edit);
    EXPECT_EQ(blank.error().message(), "type the watermark text first");

    // A page of a PDF becomes a form XObject drawn as the watermark; when
    // the picture reader refuses, its answer is the edit's.
    watermark.picture = PictureSource{"logo.pdf", testing::shared(testing::text_pages(1)), 0};
    // The picture is first read into a copy, which leaves the document as it was. Both then start
    // from the same objects, so the edit should give the form XObject the same number as the trial
    // did.
    cos::Document scratch = cos::copy_document(document);
    const auto picture = picture_file_as_xobject(scratch, *watermark.picture);
    const auto placed = execute_edit(document, watermark, context);
    // Either outcome of the reader is accepted; what matters is that the edit agrees with it, down
    // to the same error.
    if (!picture) {
        ASSERT_FALSE(placed);
        EXPECT_EQ(placed.error(), picture.error());
    } else {
        ASSERT_TRUE(placed);
        const std::string layer = layer_text(document, 0, "Watermark");
        // The resource name ends in the object number of the picture, and Do is the PDF operator
        // that paints it.
        EXPECT_NE(layer.find(fmt::format("/TSPic{} Do", picture->number)), std::string::npos)
            << layer;
        // Finding the operator does not prove the file is well formed, so the result is saved and
        // checked with qpdf as well.
        const cos::Bytes file = cos::save_document(document, cos::SaveOptions{}).value();
        EXPECT_EQ(cos::testing::qpdf_check(file).exit_code, 0);
    }

    // A picture that can't be read is refused as the picture reader says.
    edits::AddBackground background;
    background.pages = {0};
    background.picture = PictureSource{"a.png", testing::shared(std::string("not a picture")), 0};
    auto unread = execute_edit(document, background, context);
    ASSERT_FALSE(unread);
    // Kind Other, not Edit, shows that the reader's error is passed on and not replaced by one of
    // the edit's own.
    EXPECT_EQ(unread.error().kind(), EngineError::Kind::Other);
    background.picture.reset();
    // No background exists yet, as the only attempt was refused, so this also shows that updating
    // works with nothing to replace.
    background.update = true;
    ASSERT_TRUE(execute_edit(document, background, context));
    // Without a picture the background is a filled rectangle: re adds the rectangle to the path
    // and f fills it.
    EXPECT_NE(layer_text(document, 0, "Background").find("re f"), std::string::npos);
}

TEST(DecorationEdits, SessionListingEnablesRemovalAndFollowsEdits) {
    cos::Document marked = load(testing::text_pages(3));
    edit::WatermarkSettings settings;
    settings.text = "DRAFT";
    // Only the third page is marked, so a listing that looked at the first page alone would miss
    // it.
    const std::vector<std::uint64_t> pages{2};
    ASSERT_TRUE(edit::add_watermark(marked, pages, settings, false));
    // The mark goes through a saved file, so the session has to find it in what it opened and not
    // in its own edit history.
    const cos::Bytes file = cos::save_document(marked, cos::SaveOptions{}).value();

    Engine engine;
    const DocumentId id = testing::open_in(engine, cos::share_bytes(file));
    const CommandRow remove_watermark{"edit.remove_watermark", "Remove watermark", std::nullopt,
                                      CommandRequirement::HasWatermark};
    const CommandRow remove_header{"edit.remove_header", "Remove header & footer", std::nullopt,
                                   CommandRequirement::HasHeaderFooter};
    EXPECT_TRUE(command_enabled(remove_watermark, engine.sessions, id));
    EXPECT_FALSE(command_enabled(remove_header, engine.sessions, id));

    // This removal is the first edit in the history and the header below is the second.
    ASSERT_TRUE(apply_to_document(engine, id, edits::RemoveDecoration{1}));
    EXPECT_FALSE(command_enabled(remove_watermark, engine.sessions, id));
    edits::AddHeaderFooter header;
    header.pages = {0};
    header.settings.texts[4] = "<<1>>";
    ASSERT_TRUE(apply_to_document(engine, id, header));
    EXPECT_TRUE(command_enabled(remove_header, engine.sessions, id));
    // Undo goes backwards: this one takes the header away, and the next brings back the watermark
    // that came with the file. Availability has to follow both.
    ASSERT_TRUE(undo_edit(engine, id));
    EXPECT_FALSE(command_enabled(remove_header, engine.sessions, id));
    ASSERT_TRUE(undo_edit(engine, id));
    EXPECT_TRUE(command_enabled(remove_watermark, engine.sessions, id));
}

}  // namespace
}  // namespace ts::engine
