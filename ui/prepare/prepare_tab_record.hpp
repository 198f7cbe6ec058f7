#pragma once
// What Prepare Form keeps for one tab: its selection and gesture, shared by
// the pages, the Fields panel and the properties dialogs. The tab holds the
// record in its tool records, made on first use.
#include "ui/canvas/tab_state.hpp"
#include "ui/prepare/prepare_state.hpp"

namespace ts::ui {

inline PrepareState& prepare_state(DocumentTab& tab) {
    return tab.tool_records.get<PrepareState>();
}
inline const PrepareState& prepare_state(const DocumentTab& tab) {
    return tab.tool_records.get<PrepareState>();
}

}  // namespace ts::ui
