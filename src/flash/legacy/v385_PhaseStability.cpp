#include "flash/legacy/v385_PhaseStability.h"

#include "foundation/Logger.h"

namespace {

Logger* StabilityLogger()
{
    static Logger* logger = Logger::GetOrCreate(kFlashLogger, "kyrthermo.PhaseStability");
    return logger;
}

}  // namespace

// The base constructor already made the own settings record (Allocate with -1).
v385_PhaseStability::v385_PhaseStability() : PhaseStability(StabilityLogger()) {}
