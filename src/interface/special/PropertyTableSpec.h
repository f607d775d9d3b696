#pragma once
// The definition of one property table: the property words, their standard
// property ids and the flash kind the two independent variables select, and
// the host's number format for one value.
#include <string>
#include <vector>

class PropertyTableSpec {
public:
    void AddName(const std::string& word) { names.push_back(word); }
    // Ids of the words (VF gives none and sets hasVF); an unknown word throws
    // "Invalid property specification".
    void Validate();
    // The flash kind of the first two words (either order); any other pair
    // throws "Invalid Independent Variable Specification".
    long FlashKind() const;

    std::vector<std::string> names;
    std::vector<long> ids;
    std::vector<double> firstValues;
    std::vector<double> secondValues;
    std::string mode;
    long phase = 0;
    bool ready = false;
    std::string format;
    std::vector<long> idCopy;
    long hasVF = -1;
    std::string layout;
};

// A host's format for one number: literal text around exactly one
// conversion "%[-+ #0]*[0-9]*(.[0-9]+)?[eEfgG]", width and precision cut to
// 64 and 30. Anything else is refused, so outside text never acts as a
// format of its own.
class PropertyValueFormat {
public:
    // False for a refused format (the object then formats nothing).
    bool Parse(const std::string& text);
    std::string Format(double value) const;

private:
    std::string format_;
};
