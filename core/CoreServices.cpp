/*
 * Holds the single set of hooks, created empty on the first call.
 */
#include "core/CoreServices.h"

namespace Corv {

CoreServices& GetCoreServices() {
    static CoreServices services;
    return services;
}

}  // namespace Corv
