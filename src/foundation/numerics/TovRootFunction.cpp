/*
 * Defines the destructor of the abstract one-variable function interface.
 */
#include "foundation/numerics/TovRootFunction.h"

TovRootFunction::~TovRootFunction() = default;
