#pragma once
// "Create links from URLs" and "Remove all links": one undo step each, and
// a notice with the count.
namespace ts::ui {

struct App;

// Links every web and e-mail address of the page text not yet under a link.
void create_links_from_urls(App& app);
// Removes every link of the active document.
void remove_links(App& app);

}  // namespace ts::ui
