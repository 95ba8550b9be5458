// Script programs of any content compiled and, when they compile, run on the script machine under
// an instruction budget: every run ends, no access leaves the machine's memory (ASan/UBSan see
// the host's memory), the engine's frame stack is empty afterwards, and nothing leaks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "script/diagnostics/ErrorFrame.h"
#include "script/host/ScriptRunner.h"
#include "script/host/WebDriver.h"

namespace {

constexpr uint64_t kBudget = 200000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Corv;
    static CScriptRunner* runner = new CScriptRunner();
    CWebDriver& engine = runner->Engine();
    std::string console;
    engine.CaptureConsole(&console);
    engine.SetInstructionBudget(kBudget);
    std::string text(reinterpret_cast<const char*>(data), size);
    engine.CompileText(1, text.c_str());
    engine.CaptureConsole(nullptr);
    if (EngineErrorStack().head != nullptr) abort();
    return 0;
}
