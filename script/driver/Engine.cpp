/*
 * Keeps the process-wide pointer to the engine whose Init ran last and gives an engine its two
 * stacks. Init makes the object current before it allocates anything; the destructor withdraws it.
 */
#include <new>

#include "script/CorvScript.h"
#include "script/diagnostics/Guarded.h"
#include "script/parser/Overloads.h"

namespace Corv {
namespace {

CCorvScript*& Current() {
    static CCorvScript* engine = nullptr;
    return engine;
}

}  // namespace

CCorvScript* CurrentEngine() {
    return Current();
}

CCorvScript::CCorvScript() = default;

CCorvScript::~CCorvScript() {
    // Another engine's Init may have replaced this one, and that engine must stay current.
    if (Current() == this) Current() = nullptr;
}

bool CCorvScript::Init(int initMode) {
    defaultSource = kDefaultSource;
    bool failed = Guarded<bool>("Init", true, [&](cError& frame) {
        mode = initMode;
        Current() = this;
        try {
            stack.assign(kStackSize, 0);
        } catch (const std::bad_alloc&) {
            RaiseScriptText(frame, "Couldn't allocate stack.");
        }
        try {
            registerStack.assign(kStackSize, 0);
        } catch (const std::bad_alloc&) {
            RaiseScriptText(frame, "Couldn't allocate Register Stack.");
        }
        // False means success: Init answers whether it failed.
        return false;
    });
    for (auto& slot : overloadSlots) slot.reset();
    return failed;
}

}  // namespace Corv
