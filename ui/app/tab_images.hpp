#pragma once
// Dropping a tab's page images when the look of its pages changed, so they
// are requested and rendered again.
namespace ts::ui {

struct App;
struct DocumentTab;

void invalidate_page_images(App& app, DocumentTab& tab);

}  // namespace ts::ui
