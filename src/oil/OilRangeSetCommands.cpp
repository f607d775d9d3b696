// Range-set and estimation-method commands of the oil interpreter.
#include "oil/OilCommandFamilies.h"

using namespace oilcommands;

void oilcommands::AddRangeSetCommands(CommandTable& table)
{
    (void)table;
}
