/*
 * Gives the virtual destructors of the compound variable types their defaulted definitions.
 */
#include "compounds/TOVVariables.h"

TOVVariable::~TOVVariable() = default;
TOVFSLongVariable::~TOVFSLongVariable() = default;
TOVFSDoubleVariable::~TOVFSDoubleVariable() = default;
TOVFSStringVariable::~TOVFSStringVariable() = default;
TOVFSStructureVariable::~TOVFSStructureVariable() = default;
