#include "properties/framework/RxnSystem.h"

RxnSystem::RxnSystem(TOVPropertyPackage* package, const std::string& name)
    : TokenObj("RxnSystem", name), package_(package)
{
}

RxnSystem::~RxnSystem() = default;
