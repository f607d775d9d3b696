// Blend-structure and direct blend commands of the oil interpreter.
#include "oil/OilCommandFamilies.h"

using namespace oilcommands;

void oilcommands::AddBlendCommands(CommandTable& table)
{
    (void)table;
}
