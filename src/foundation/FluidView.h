#pragma once
// What the log printers need to know of a fluid: its compounds' names. The
// flash framework's fluid implements it.
#include <string>

class FluidView {
public:
    virtual ~FluidView() = default;
    // Number of compounds of the fluid's package.
    virtual int CompoundCount() const = 0;
    // The "Name" text of compound i, or "Unknown" when the record has none.
    virtual std::string CompoundName(int i) const = 0;
};
