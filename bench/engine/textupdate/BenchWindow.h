// One engine window per benchmark process, shared by the text and update benchmarks.
#pragma once

#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"

namespace CorvBench {

// A window with the given client size, drawing into its back buffer, updated only when asked.
inline Corv::CEngineWindow* OpenBenchWindow(int width, int height) {
    Corv::Platform::CTestDriver::SetScreenSize(2560, 1600);
    Corv::CCorvane::Create();
    Corv::CEngineCore* engine = Corv::CCorvane::Current()->engine;
    const int32_t number =
        engine->Windows().CreateWindowFromOptions(0, 0, 0, width, height, "bench", "noautoupdate");
    Corv::CRecordPin record = engine->FindControl(number - 1);
    return record ? record->win.engineWindow : nullptr;
}

}  // namespace CorvBench
