#pragma once
// "Create links from URLs" and "Remove all links": one undo step each, and
// a notice with the count.
namespace ts::ui {

struct App;

// Links every web and e-mail address of the page text not yet under a link;
// the addresses are found on a worker, except in synchronous work.
void create_links_from_urls(App& app);
// Adds the links of a search that has ended, when its document is the
// active one and is as it was searched; a document changed meanwhile is
// searched again. Called once a frame.
void poll_web_link_search(App& app);
// Removes every link of the active document.
void remove_links(App& app);

}  // namespace ts::ui
