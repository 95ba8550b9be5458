// The headless backend: windows live only in memory. Message boxes print "caption: text" on
// stderr and take their scripted or default answer (or, held by the test driver, wait for one). With
// CORV_SNAPSHOT_DIR set, every visible top-level window is written there as a PNG when the process exits
// normally.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/base/Text.h"
#include "platform/display/Snapshots.h"
#include "platform/display/internal/Backends.h"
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
    void WindowCreated() override { WriteSnapshotsAtExitOnce(); }
    int ShowMessageBox(const CMessageBoxRequest& request) override { return HeadlessMessageBox(request); }
};

}  // namespace

void WriteSnapshotsAtExitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { atexit(WriteSnapshotsAtExit); });
}

int HeadlessMessageBox(const CMessageBoxRequest& request) {
    std::string line = WideToUtf8(request.caption) + ": " + WideToUtf8(request.text) + "\n";
    fflush(stdout);
    fputs(line.c_str(), stderr);
    fflush(stderr);
    if (request.scriptedAnswer) return request.scriptedAnswer;
    return MessageBoxHold() ? RunHeldMessageBox(request.record) : request.defaultAnswer;
}

std::unique_ptr<CDisplayBackend> MakeHeadlessBackend() {
    return std::make_unique<CHeadlessBackend>();
}

}  // namespace Corv::Platform
