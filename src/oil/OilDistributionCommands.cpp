// User-distribution commands of the oil interpreter.
#include "oil/OilCommandFamilies.h"

using namespace oilcommands;

void oilcommands::AddDistributionCommands(CommandTable& table)
{
    (void)table;
}
