#include "engine/host/EngineGlobals.h"

#include "engine/host/EngineServices.h"

namespace Corv {

EngineGlobals& GetEngineGlobals() {
    static EngineGlobals globals;
    return globals;
}

EngineServices& GetEngineServices() {
    static EngineServices services;
    return services;
}

}  // namespace Corv
