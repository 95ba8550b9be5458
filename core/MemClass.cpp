/*
 * Builds one report text from the index and the size, passes it through formatErrorText when one
 * is set or else through ShowFatalError, and throws the text that comes back as
 * std::runtime_error, so control never returns to the caller.
 */
#include "core/MemClass.h"

#include <stdexcept>
#include <string>

#include "core/CoreServices.h"
#include "core/FatalError.h"

namespace Corv {

void RaiseMemRangeError(int64_t value, int64_t maxSize) {
    const std::string message = "Mem::[] Value out of range.\n\nValue = " + std::to_string(value) +
                                "\nMax Size = " + std::to_string(maxSize);
    const CoreServices& services = GetCoreServices();
    std::string report;
    if (services.formatErrorText) {
        report = services.formatErrorText("Mem Object Error", message.c_str(), "CMemClass", 485);
    } else {
        report = ShowFatalError("Mem Object Error", message.c_str(), "CMemClass", 485).GetText();
    }
    throw std::runtime_error(report);
}

}  // namespace Corv
