// The headless backend: windows live only in memory. Message boxes print "caption: text" on
// stderr and take their scripted or default answer (or, held by the test driver, wait for one). With
// CORV_SNAPSHOT_DIR set, every visible top-level window is written there as a PNG when the process exits
// normally.
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/base/Text.h"
#include "platform/display/Compositor.h"
#include "platform/display/DisplayBackend.h"
#include "platform/shared/MessageBoxLog.h"

namespace Corv::Platform {
namespace {

void WriteSnapshotsAtExit() {
    const char* dir = getenv("CORV_SNAPSHOT_DIR");
    if (!dir || !*dir) return;
    mkdir(dir, 0755);
    WriteSnapshots(dir);
}

class CHeadlessBackend final : public CDisplayBackend {
public:
    const char* Name() const override { return "headless"; }

    void WindowCreated() override {
        std::call_once(m_atExit, [] { atexit(WriteSnapshotsAtExit); });
    }

    int ShowMessageBox(const CMessageBoxRequest& request) override {
        std::string line = WideToUtf8(request.caption) + ": " + WideToUtf8(request.text) + "\n";
        fflush(stdout);
        fputs(line.c_str(), stderr);
        fflush(stderr);
        if (request.scriptedAnswer) return request.scriptedAnswer;
        return MessageBoxHold() ? RunHeldMessageBox(request.record) : request.defaultAnswer;
    }

private:
    std::once_flag m_atExit;
};

}  // namespace

CDisplayBackend& DisplayBackend() {
    // Leaked on purpose: message boxes may be shown from exit handlers.
    static CDisplayBackend* backend = new CHeadlessBackend;
    return *backend;
}

}  // namespace Corv::Platform
