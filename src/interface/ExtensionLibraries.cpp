/*
 * Reports success at once, without reading preferences or keeping any state.
 */
#include "interface/ExtensionLibraries.h"

int LoadExtensionLibraries() { return 0; }
