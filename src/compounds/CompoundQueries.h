#pragma once
// Read operations on a loaded compound database; they are members of
// KYRDataManager (declared there) and defined in CompoundQueries.cpp.
#include "compounds/KYRDataManager.h"
