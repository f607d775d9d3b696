#pragma once
// The reaction system a property package owns. It reads the package's
// per-compound family flags; the package clears its state word whenever its
// compounds change or its properties are bound again, which makes the system
// rebuild what it derived from them.
#include <string>
#include <vector>

#include "foundation/TokenObj.h"

class TOVPropertyPackage;

class RxnSystem : public TokenObj {
public:
    // An empty system (class "RxnSystem") of the package.
    RxnSystem(TOVPropertyPackage* package, const std::string& name);
    ~RxnSystem() override;

    const char* RuntimeClassName() const override { return "RxnSystem"; }

    int GetStateWord() const { return stateWord_; }
    void SetStateWord(int word) { stateWord_ = word; }
    TOVPropertyPackage* OwningPackage() const { return package_; }

    // The four lists the reaction code fills (reactions, species, phases and
    // reactors by name); empty after construction.
    const std::vector<std::string>& Reactions() const { return reactions_; }
    const std::vector<std::string>& Species() const { return species_; }
    const std::vector<std::string>& Phases() const { return phases_; }
    const std::vector<std::string>& Reactors() const { return reactors_; }

private:
    TOVPropertyPackage* package_;
    std::vector<std::string> reactions_;
    std::vector<std::string> species_;
    std::vector<std::string> phases_;
    std::vector<std::string> reactors_;
    int stateWord_ = 0;
};
