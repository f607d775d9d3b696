// The C++ form of the example host: the same natural gas flashed at 50 bar
// and -40 C through the methods of tovpkg.hpp, the phase properties read in
// SI units.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tovpkg.hpp"

namespace {

const std::vector<std::string> kCompounds{"Methane",   "Ethane",         "Propane", "n-Butane",
                                          "n-Pentane", "Carbon Dioxide", "Nitrogen"};
const std::vector<double> kFeed{0.70, 0.10, 0.08, 0.05, 0.02, 0.03, 0.02};

// Negative codes are failures; positive ones are warnings and go on.
void Check(long code, const char* what, const std::string& message)
{
    if (code >= 0) return;
    std::fprintf(stderr, "%s failed: %s\n", what, message.c_str());
    std::exit(1);
}

}  // namespace

int main()
{
    CAPIInstance& api = CAPIInstance::Instance();
    std::string message;
    Check(api.TovInitializePkg(message), "TovInitializePkg", message);

    long pkg = -1;
    Check(api.TovAddPkgFromName("Peng-Robinson", &pkg, message), "TovAddPkgFromName", message);
    for (const std::string& name : kCompounds) Check(api.TovAddCompound(pkg, name, message), name.c_str(), message);

    long feed = -1, vapour = -1, liquid = -1;
    Check(api.TovRegisterObject(pkg, "Feed", &feed, message), "TovRegisterObject", message);
    Check(api.TovRegisterObject(pkg, "Vapour", &vapour, message), "TovRegisterObject", message);
    Check(api.TovRegisterObject(pkg, "Liquid", &liquid, message), "TovRegisterObject", message);
    // Internal units: kPa and K; 6 is the overall fluid.
    long defined = feed;
    Check(api.TovDefineObject(pkg, &defined, 6, 5000.0, 233.15, kFeed.data(), 0, message), "TovDefineObject",
          message);

    // PT flash (kind 0), one liquid; the vectors are sized by the call.
    const long si = 2;
    std::vector<double> fractions, bulk;
    Check(api.TovEquilibriumObjectFlashWithProps(pkg, 0, 0, 1, 0, 0, feed, {vapour, liquid}, 0.5, fractions,
                                                 {8}, bulk, si, message),
          "PT flash", message);

    // The names and SI units of the properties, by id.
    std::vector<long> tableIds;
    std::vector<std::string> names, descriptions, units;
    Check(api.TovGetObjectPropertyTableWithUnit(si, tableIds, names, descriptions, units, message),
          "TovGetObjectPropertyTableWithUnit", message);
    auto label = [&](long id) {
        for (size_t k = 0; k < tableIds.size(); ++k)
            if (tableIds[k] == id) return units[k].empty() ? names[k] : names[k] + " [" + units[k] + "]";
        return std::to_string(id);
    };
    std::printf("PT flash at 50 bar and -40 C: bulk %s %.2f\n", label(8).c_str(), bulk.at(0));

    // Temperature, pressure, enthalpy, entropy, mass density, molecular weight.
    const std::vector<long> ids{-2, -1, 8, 9, 3, 0};
    std::vector<double> v, l;
    Check(api.TovGetMultipleObjectDoubleValuesWithUnit(pkg, vapour, ids, v, si, message), "vapour values", message);
    Check(api.TovGetMultipleObjectDoubleValuesWithUnit(pkg, liquid, ids, l, si, message), "liquid values", message);
    std::printf("  %-32s %14s %14s\n", "", "Vapour", "Liquid");
    std::printf("  %-32s %14.6f %14.6f\n", "Phase fraction", fractions.at(0), fractions.at(1));
    for (size_t i = 0; i < ids.size(); ++i)
        std::printf("  %-32s %14.4f %14.4f\n", label(ids[i]).c_str(), v.at(i), l.at(i));

    Check(api.TovTerminatePkg(message), "TovTerminatePkg", message);
    return 0;
}
