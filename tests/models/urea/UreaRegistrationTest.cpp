// Every urea and sulfuric-acid class is registered under its own name (class
// id 0, version 0, static record) and creates its own class, also when the
// name is asked in another letter case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>

#include "models/urea/TovSulfuric2LnFugCoef.h"
#include "models/urea/TovSulfuricLnFugCoef.h"
#include "models/urea/TovUreaLnFugCoef.h"
#include "models/urea/TovUreaLnFugCoef3.h"
#include "models/urea/TovUreaLnFugCoef4.h"
#include "models/urea/TovUreaLnFugCoef5.h"
#include "models/urea/TovUreaLnFugCoef6.h"
#include "models/urea/TovUreaViscosity.h"
#include "models/urea/TovUreaViscosity4.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// The cast also succeeds for a class derived from T, so a true result means "T or a subclass"; the
// name checks in the creation test narrow this down. A null pointer gives false.
template <class T>
bool Is(TOVProperty* p)
{
    return dynamic_cast<T*>(p) != nullptr;
}

// The type-erased check lets a single table hold a different class per row. The name must have the
// registered spelling, letter case included, because it is compared with what the factory and the
// created object report.
struct Row {
    const char* name;
    std::function<bool(TOVProperty*)> isClass;
};

// The urea rows, then the sulfuric-acid rows.
const Row kRows[] = {
    {"TovUreaLnFugCoef", Is<TovUreaLnFugCoef>},
    {"TovUreaLnActCoef", Is<TovUreaLnActCoef>},
    {"TovUreaLnFug", Is<TovUreaLnFug>},
    {"TovUreaLnStdStateFug", Is<TovUreaLnStdStateFug>},
    {"TovUreaEnthalpy", Is<TovUreaEnthalpy>},
    {"TovUreaDensity", Is<TovUreaDensity>},
    {"TovUreaLnFugCoef3", Is<TovUreaLnFugCoef3>},
    {"TovUreaLnActCoef3", Is<TovUreaLnActCoef3>},
    {"TovUreaLnFug3", Is<TovUreaLnFug3>},
    {"TovUreaLnStdStateFug3", Is<TovUreaLnStdStateFug3>},
    {"TovUreaEnthalpy3", Is<TovUreaEnthalpy3>},
    {"TovUreaReactor", Is<TovUreaReactor>},
    {"TovUreaRackettVolume", Is<TovUreaRackettVolume>},
    {"TovUreaLnFugCoef3a", Is<TovUreaLnFugCoef3a>},
    {"TovUreaLnActCoef3a", Is<TovUreaLnActCoef3a>},
    {"TovUreaLnFug3a", Is<TovUreaLnFug3a>},
    {"TovUreaLnStdStateFug3a", Is<TovUreaLnStdStateFug3a>},
    {"TovUreaViscosity", Is<TovUreaViscosity>},
    {"TovUreaThermalConductivity", Is<TovUreaThermalConductivity>},
    {"TovUreaLnFugCoef4", Is<TovUreaLnFugCoef4>},
    {"TovUreaLnActCoef4", Is<TovUreaLnActCoef4>},
    {"TovUreaLnFug4", Is<TovUreaLnFug4>},
    {"TovUreaLnStdStateFug4", Is<TovUreaLnStdStateFug4>},
    {"TovUreaEnthalpy4", Is<TovUreaEnthalpy4>},
    {"TovUreaEntropy4", Is<TovUreaEntropy4>},
    {"TovUreaCp4", Is<TovUreaCp4>},
    {"TovUreaVolume", Is<TovUreaVolume>},
    {"TovReactiveExcessVolume", Is<TovReactiveExcessVolume>},
    {"TovUreaViscosity4", Is<TovUreaViscosity4>},
    {"TovUreaThermalConductivity4", Is<TovUreaThermalConductivity4>},
    {"TovUreaLnFugCoef6", Is<TovUreaLnFugCoef6>},
    {"TovUreaLnActCoef6", Is<TovUreaLnActCoef6>},
    {"TovUreaLnFug6", Is<TovUreaLnFug6>},
    {"TovUreaLnStdStateFug6", Is<TovUreaLnStdStateFug6>},
    {"TovUreaEnthalpy6", Is<TovUreaEnthalpy6>},
    {"TovUreaEntropy6", Is<TovUreaEntropy6>},
    {"TovUreaCp6", Is<TovUreaCp6>},
    {"TovUrea6Volume", Is<TovUrea6Volume>},
    {"TovUreaLnFugCoef5", Is<TovUreaLnFugCoef5>},
    {"TovUreaLnActCoef5", Is<TovUreaLnActCoef5>},
    {"TovUreaLnFug5", Is<TovUreaLnFug5>},
    {"TovUreaLnStdStateFug5", Is<TovUreaLnStdStateFug5>},
    {"TovUreaEnthalpy5", Is<TovUreaEnthalpy5>},
    {"TovUreaEntropy5", Is<TovUreaEntropy5>},
    {"TovUreaCp5", Is<TovUreaCp5>},
    {"TovUrea5Volume", Is<TovUrea5Volume>},
    {"TovUreaReactor5", Is<TovUreaReactor5>},
    {"TovUrea5LiquidComposition", Is<TovUrea5LiquidComposition>},
    {"TovUreaLnFugCoef5lm", Is<TovUreaLnFugCoef5lm>},
    {"TovUreaLnActCoef5lm", Is<TovUreaLnActCoef5lm>},
    {"TovUreaLnFug5lm", Is<TovUreaLnFug5lm>},
    {"TovUreaLnStdStateFug5lm", Is<TovUreaLnStdStateFug5lm>},
    {"TovUreaEnthalpy5lm", Is<TovUreaEnthalpy5lm>},
    {"TovUreaEntropy5lm", Is<TovUreaEntropy5lm>},
    {"TovUreaCp5lm", Is<TovUreaCp5lm>},
    {"TovUrea5lmVolume", Is<TovUrea5lmVolume>},
    {"TovUreaReactor5lm", Is<TovUreaReactor5lm>},
    {"TovSulfuricReactor", Is<TovSulfuricReactor>},
    {"TovSulfuricLnFugCoef", Is<TovSulfuricLnFugCoef>},
    {"TovSulfuricLnActCoef", Is<TovSulfuricLnActCoef>},
    {"TovSulfuricLnFug", Is<TovSulfuricLnFug>},
    {"TovSulfuricLnStdStateFug", Is<TovSulfuricLnStdStateFug>},
    {"TovSulfuricEnthalpy", Is<TovSulfuricEnthalpy>},
    {"TovSulfuricEntropy", Is<TovSulfuricEntropy>},
    {"TovSulfuricCp", Is<TovSulfuricCp>},
    {"TovSulfuric2LnFugCoef", Is<TovSulfuric2LnFugCoef>},
    {"TovSulfuric2LnActCoef", Is<TovSulfuric2LnActCoef>},
    {"TovSulfuric2LnFug", Is<TovSulfuric2LnFug>},
    {"TovSulfuric2LnStdStateFug", Is<TovSulfuric2LnStdStateFug>},
    {"TovSulfuric2Enthalpy", Is<TovSulfuric2Enthalpy>},
    {"TovSulfuric2Entropy", Is<TovSulfuric2Entropy>},
    {"TovSulfuric2Cp", Is<TovSulfuric2Cp>},
    {"TovSulfuric2Volume", Is<TovSulfuric2Volume>},
    {"TovSulfuric2Zfactor", Is<TovSulfuric2Zfactor>},
    {"TovSulfuric2Viscosity", Is<TovSulfuric2Viscosity>},
    {"TovSulfuric2TCond", Is<TovSulfuric2TCond>},
    {"TovSulfuric2Surten", Is<TovSulfuric2Surten>},
};

// Works on its own copy, so the row's name is unchanged. The lambda takes unsigned char because
// tolower is undefined for negative values other than EOF, which a plain char could supply.
std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

TEST(UreaRegistration, TheUreaTableHasFiftySevenNames)
{
    int urea = 0;
    // Searching backwards from position 0 is a starts-with test. "TovSulfuricCp" is found at 0 and
    // adds 0; "TovUreaCp4" is not found and adds 1. TovReactiveExcessVolume also counts as a urea
    // row, since only the sulfuric prefix is excluded.
    for (const Row& row : kRows) urea += std::string(row.name).rfind("TovSulfuric", 0) == 0 ? 0 : 1;
    // A new urea class needs both a table row and a higher number here. The sulfuric-acid rows add
    // nothing to this total, so it says nothing about how many of them there are.
    EXPECT_EQ(urea, 57);
}

TEST(UreaRegistration, EveryNameCreatesItsOwnClass)
{
    // One empty package serves every row. It is declared outside the loops so that it outlives
    // each object created with its address.
    TOVPropertyPackage package;
    for (const Row& row : kRows) {
        // Each name is looked up twice, for example as "TovUreaCp4" and as "tovureacp4".
        for (const std::string& asked : {std::string(row.name), Lower(row.name)}) {
            const CObjectFactory* factory = CObjectFactoryRegistry::Instance().FindByName(asked);
            // An assertion rather than an expectation, because the factory is dereferenced next.
            // The first missing name therefore ends the whole test, and the message shows the
            // spelling that was asked.
            ASSERT_NE(factory, nullptr) << asked;
            // The expected value is the table's spelling, not the one asked, so a lower-case
            // lookup must still lead to the record with the original letter case.
            EXPECT_EQ(factory->Name(), row.name);
            EXPECT_EQ(factory->TypeId(), 0) << row.name;
            EXPECT_EQ(factory->Version(), 0) << row.name;
            EXPECT_TRUE(factory->IsStatic()) << row.name;
            // The static cast checks nothing at run time, so every factory in the table has to
            // create a TOVProperty; the row's dynamic cast follows only afterwards. The unique_ptr
            // owns the object and deletes it at the end of each pass, before the next spelling is
            // tried.
            std::unique_ptr<TOVProperty> p(static_cast<TOVProperty*>(factory->CreateInstance(&package)));
            // Stops here on null, since the name check and the calls below go through the pointer.
            ASSERT_NE(p, nullptr) << row.name;
            // This catches a name registered with another class's creator, which the factory's own
            // name, id and version would not reveal.
            EXPECT_TRUE(row.isClass(p.get())) << row.name;
            EXPECT_EQ(p->Name(), row.name);
            // Bound and evaluated without compounds: nothing to compute, no crash.
            p->Bind();
            // Binding comes first, then both calculations, whichever kind of result the class
            // delivers. The returned values are ignored: with no compounds in the package there is
            // no number to compare, and the check is that the calls return.
            p->CalculateScalar();
            p->CalculateVector();
        }
    }
}

}  // namespace
