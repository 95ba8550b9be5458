// The dev-window sliders whose position goes into a bound Python list, kept apart from the object
// registry: an event wait brings the bound lists up to date, and walks these few records only,
// however many other objects the program has made.
//
// Threads: bindings change on Python threads; a wait walks the list on its own thread and lets
// the interpreter lock go while it asks the sliders for their positions, so another thread may bind
// or unbind meanwhile. The list has its own lock: a walk copies it under the lock and visits the
// copy without it, so a slider bound while a walk runs is taken by the next walk. Slider records
// are never freed, so a record in a copy stays valid; its slider is freed with its window, and the
// walk skips (and drops) a record whose slider is gone.
#pragma once

#include <functional>

namespace Corv {

namespace CorvPycorv {
struct stSliderClass_t;
}

// Binds the record (execCount 1, counted, on the list) or unbinds it (execCount 0, off the list);
// nothing when it already is so. The bound Python list itself is the caller's to hold or release.
void SetSliderBound(CorvPycorv::stSliderClass_t& record, bool bound);
// The number of bindings made and not undone (a slider freed with its window stays counted).
int BoundSliderCount();
// visit(record) for every bound record whose slider is alive, in the order they were bound.
void ForEachBoundSlider(const std::function<void(CorvPycorv::stSliderClass_t&)>& visit);

}  // namespace Corv
