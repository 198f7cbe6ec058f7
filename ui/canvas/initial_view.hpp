#pragma once
// What a document asks of its first view (its page mode, page layout and
// open action), and how a new tab takes it over.
#include <cstdint>
#include <optional>

#include "organize/initial_view.hpp"
#include "ui/canvas/side_panels.hpp"

namespace ts::ui {

struct Documents;
struct Workspace;

// The catalog's page mode, page layout and open action, as the organize
// library reads them.
using InitialView = organize::InitialView;

// Steps of a new tab (the last one) that follow the document: the side
// panel of its page mode when it is the active tab, then its layout, zoom
// and open page. A wish for full screen is recorded for the full-screen
// prompt, which asks first.
void apply_initial_view(Documents& documents, Workspace& workspace, const InitialView& view);

}  // namespace ts::ui
