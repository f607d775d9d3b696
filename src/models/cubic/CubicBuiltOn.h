#pragma once
// A family's class that is a shared cubic class on fixed arguments (the
// family, the names of the classes it reads) keeps its own name and type
// with no code of its own:
//   class X : public tov::BuiltOn<CubicLnFug, &kFamily, tov::ClassNameArg("Y")> { public: using BuiltOn::BuiltOn; };
#include <algorithm>
#include <cstddef>
#include <string>

#include "models/cubic/CubicFamily.h"

class TOVPropertyPackage;

namespace tov {

// A class name as a template argument.
template <std::size_t N>
struct ClassNameArg {
    char text[N];
    constexpr ClassNameArg(const char (&s)[N]) { std::copy_n(s, N, text); }
};

inline const CubicFamilySpec& BuiltOnArg(const CubicFamilySpec* family) { return *family; }
// The text of a template argument, which lives as long as the program.
template <std::size_t N>
const char* BuiltOnArg(const ClassNameArg<N>& name)
{
    return name.text;
}

// Base constructed on (package, name, Args...), each family pointer passed
// as the family and each class name as its text.
template <class Base, auto... Args>
class BuiltOn : public Base {
public:
    BuiltOn(TOVPropertyPackage* package, const std::string& name) : Base(package, name, BuiltOnArg(Args)...) {}
};

}  // namespace tov
