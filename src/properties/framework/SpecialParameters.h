#pragma once
// Special parameters: named bundles of model data a host attaches to a
// package (compound indexes, values, keyed texts, named integers and named
// reals). Several may share one name; models find them through the package's
// index by name and read their parts directly.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "properties/framework/OwnedHandle.h"

// Status codes of the package's special-parameter operations (the failure is
// 0x80004005 as a signed 32-bit value).
inline constexpr long kSpecialParameterSuccess = 0;
inline constexpr long kSpecialParameterFailure = -2147467259L;

class SpecialParameter {
public:
    static constexpr int kNotFound = -12321;

    // Copies every array. The two arrays of a pair (keys and texts, integer
    // names and integers, real names and reals) share one count: the shorter
    // of the two, so a mismatched pair is never read beyond its end.
    SpecialParameter(std::string name, std::span<const int> compoundIndexes, std::span<const double> values,
                     std::span<const std::string> keys, std::span<const std::string> texts,
                     std::span<const std::string> integerNames, std::span<const int> integers,
                     std::span<const std::string> realNames, std::span<const double> reals);

    const std::string& GetName() const { return name_; }

    int CompoundIndexCount() const { return compoundIndexCount_; }
    int ValueCount() const { return valueCount_; }
    int KeyedTextCount() const { return keyedTextCount_; }
    int NamedIntegerCount() const { return namedIntegerCount_; }
    int NamedRealCount() const { return namedRealCount_; }

    // Views into the record's three buffers.
    std::span<const int> CompoundIndexes() const { return {integers_.data(), Size(compoundIndexCount_)}; }
    std::span<const double> Values() const { return {reals_.data(), Size(valueCount_)}; }
    std::span<const std::string> Keys() const { return {strings_.data(), Size(keyedTextCount_)}; }
    std::span<const std::string> Texts() const
    {
        return {strings_.data() + keyedTextCount_, Size(keyedTextCount_)};
    }
    std::span<const std::string> IntegerNames() const
    {
        return {strings_.data() + 2 * keyedTextCount_, Size(namedIntegerCount_)};
    }
    std::span<const int> Integers() const { return {integers_.data() + compoundIndexCount_, Size(namedIntegerCount_)}; }
    std::span<const std::string> RealNames() const
    {
        return {strings_.data() + 2 * keyedTextCount_ + namedIntegerCount_, Size(namedRealCount_)};
    }
    std::span<const double> Reals() const { return {reals_.data() + valueCount_, Size(namedRealCount_)}; }

    // Text under the first key equal without ASCII case; "-12321" when none.
    const std::string& GetTextValue(std::string_view key) const;
    // Integer under the first name equal without ASCII case; -12321 when none.
    int GetIntValue(std::string_view name) const;

    // Display text of the sections in the mask (0 or below: all). An even
    // mask gives an empty text; an odd one all six sections. Reals in "E"
    // notation with precision - 1 decimals (14 when that is negative).
    std::string DisplayString(int sectionMask, int precision) const;

private:
    static size_t Size(int n) { return static_cast<size_t>(n); }

    std::string name_;
    int compoundIndexCount_ = 0;
    int valueCount_ = 0;
    int keyedTextCount_ = 0;
    int namedIntegerCount_ = 0;
    int namedRealCount_ = 0;
    std::vector<std::string> strings_;  // keys, texts, integer names, real names
    std::vector<int> integers_;         // compound indexes, then named integers
    std::vector<double> reals_;         // values, then named reals
};

// Which parameters carry which name: the distinct names in order of first
// appearance (compared without ASCII case) and, for each, the numbers of its
// parameters in increasing order. Rebuilt by the package after every add and
// delete; models compare the change counter with the one they cached against.
class SpecialParameterIndex {
public:
    static constexpr int kNotFound = -12321;
    static constexpr int kParameterGrowthStep = 20;
    static constexpr int kNameGrowthStep = 15;
    static constexpr int32_t kChangeCounterLimit = 2147483645;

    // Records are numbered by position; a null record is filed under no name.
    void Rebuild(std::span<const tov::Owned<SpecialParameter>> records);

    // Numbers of the parameters filed under the name; empty when absent. The
    // view stays valid until the next rebuild.
    std::span<const int> GetIds(std::string_view name) const;
    // GetIds for each name, in order.
    std::vector<std::span<const int>> GetValueRanges(std::span<const std::string> names) const;

    int GetParameterCount() const { return parameterCount_; }
    int GetNameCount() const { return nameCount_; }
    // Distinct name j; "" outside 0 .. name count - 1.
    const std::string& GetName(int j) const;
    // Number of the distinct name of parameter r; -12321 outside the parameters.
    int GetNameNumber(int r) const;
    // Position of the name among the distinct names; -12321 when absent.
    int FindName(std::string_view name) const;
    int32_t GetChangeCounter() const { return changeCounter_; }

private:
    static int CapacityFor(int n, int step) { return n <= 0 ? 0 : step * (n / step + 1); }

    int parameterCount_ = 0;
    int nameCount_ = 0;
    std::vector<std::string> names_;
    std::vector<int> nameNumbers_;  // per parameter
    std::vector<int> groupedIds_;   // parameter numbers grouped by name
    std::vector<int> groupStarts_;  // per name
    std::vector<int> groupSizes_;   // per name
    int32_t changeCounter_ = 0;
};
