/*
 * Holds two function-local statics, the do-nothing mouse region and the hook table, each built on
 * its accessor's first call and shared by reference afterwards; a namespace-scope initializer
 * registers a call to the region's accessor.
 */
#include "window/WindowServices.h"

#include "options/StaticObjects.h"

namespace Corv {

namespace {

class CEmptyMouseRegion final : public IMouseRegion {
public:
    void SetOptions(const ckw&) override {}
    void Update() override {}
};

[[maybe_unused]] const bool g_registered =
    (RegisterStaticObject(StaticObjectRank::EmptyMouseRegion, [] { EmptyMouseRegion(); }), true);

}  // namespace

IMouseRegion& EmptyMouseRegion() {
    static CEmptyMouseRegion region;
    return region;
}

WindowServices& GetWindowServices() {
    static WindowServices services;
    return services;
}

}  // namespace Corv
