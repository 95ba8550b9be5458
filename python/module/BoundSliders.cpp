#include "python/module/BoundSliders.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "controls/kinds/Slider.h"
#include "python/methods/SliderRecord.h"

namespace Corv {

namespace {

using CorvPycorv::stSliderClass_t;

struct BoundSlider {
    stSliderClass_t* record;
    // The slider's token: cleared when the engine frees the slider; null for a record without one.
    std::shared_ptr<const std::atomic<bool>> alive;

    bool Gone() const { return alive != nullptr && !alive->load(std::memory_order_acquire); }
};

// Bound-list lock: the list and each record's execCount.
std::mutex boundLock;
std::vector<BoundSlider>& boundSliders = *new std::vector<BoundSlider>;  // used while the process exits
std::atomic<int> boundCount{0};

}  // namespace

void SetSliderBound(stSliderClass_t& record, bool bound) {
    std::lock_guard guard(boundLock);
    if ((record.execCount != 0) == bound) return;
    if (bound) {
        boundSliders.push_back({&record, record.slider != nullptr ? record.slider->GetLiveToken() : nullptr});
        record.execCount = 1;
        boundCount.fetch_add(1);
    } else {
        std::erase_if(boundSliders, [&](const BoundSlider& b) { return b.record == &record; });
        record.execCount = 0;
        boundCount.fetch_sub(1);
    }
}

int BoundSliderCount() {
    return boundCount.load();
}

void ForEachBoundSlider(const std::function<void(stSliderClass_t&)>& visit) {
    std::vector<stSliderClass_t*> records;
    {
        std::lock_guard guard(boundLock);
        // A freed slider never comes back: its record leaves the list (and stays counted).
        std::erase_if(boundSliders, [](const BoundSlider& b) { return b.Gone(); });
        records.reserve(boundSliders.size());
        for (const BoundSlider& b : boundSliders) records.push_back(b.record);
    }
    for (stSliderClass_t* record : records) visit(*record);
}

}  // namespace Corv
