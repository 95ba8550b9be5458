// The few services of higher layers that the core value types call, as hooks those layers install
// at start-up. Every hook may be absent: the core types then behave as they do for a toolkit that
// runs, because their colour tables are plain data that need no GUI thread.
//
// Hooks are installed once, before other threads use the core types, and read without a lock.
#pragma once

#include <string>

namespace Corv {

struct CoreServices {
    // Whether the toolkit singleton exists. Colour text read through RgbColor2::FromText gives no
    // colour while it does not.
    bool (*toolkitExists)() = nullptr;
    // Creates the toolkit singleton when there is none (RgbColor::FromName starts the toolkit).
    void (*createToolkit)() = nullptr;
    // The engine's error report: shows the message box of an internal fault and returns the text
    // the caller throws. When absent, ShowFatalError is used.
    std::string (*formatErrorText)(const char* title, const char* message, const char* sourceFile,
                                   int line) = nullptr;
};

CoreServices& GetCoreServices();

}  // namespace Corv
