#pragma once
// The Remove hidden information dialog's scan, run on a worker thread over
// a copy of the document: the counts travel back over a channel and the
// dialog takes them in the frame after. Dropping the record joins the
// thread (the scan itself cannot be stopped midway; its answer is then
// dropped).
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "cos/document.hpp"
#include "js/script_channel.hpp"
#include "redact/hidden_inventory.hpp"

namespace ts::ui {

using HiddenScanAnswer = std::vector<redact::HiddenInfoCount>;

struct RunningHiddenScan {
    js::ChannelReceiver<HiddenScanAnswer> receiver;
    std::jthread thread;  // declared last: joined before the rest goes
};

// What runs on the worker thread; tests put a slower one in.
using HiddenScanBody = std::function<HiddenScanAnswer(const cos::Document&)>;

struct HiddenScan {
    std::unique_ptr<RunningHiddenScan> worker;  // while the scan runs
    HiddenScanBody body = redact::find_hidden_information;
};

}  // namespace ts::ui
