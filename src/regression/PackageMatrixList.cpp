/*
 * Builds one flat table that links a property package and a data kind to the model a fit adjusts,
 * and answers lookups in it. Packages with a common layout are expanded from a shape and up to
 * three model names, while the others list their rows outright. The table is made at the first
 * request and closed by an end row, where the lookup scan stops. The text list is put together
 * from repeated lookups, so it follows the same first-match rule.
 */
#include "regression/PackageMatrixList.h"

#include <initializer_list>

namespace {

// How a package's rows are laid out. Equation-of-state shapes name the
// models of "VLE" (V), of "VE" and "MassDensity" (D) and of the other
// excess kinds (E); activity shapes name the "VLE" model (A).
enum class Shape { Eos12, Eos13V2, Eos13V13, Act5, Act4, Act6, Act5C };

// A model name may be null only where the shape does not use it, because each name used becomes a
// std::string, which cannot be built from null. The activity shapes leave excess and density
// unread, and Act4 and Act5C leave first unread as well.
struct PackageShape {
    const char* package;
    Shape shape;
    const char* first;   // V or A
    const char* excess;  // E
    const char* density; // D
};

// A row for a package that fits no shape; the package name is given once to AddOwn.
struct OwnRow {
    const char* kind;
    const char* model;
};

constexpr char kPure[] = "Pure";
constexpr char kViscosity[] = "KYRViscosityExcess1";
constexpr char kVESimple[] = "KYRVESimple";
constexpr char kAdvPR[] = "TovStdAdvPengRobinson";
// Matrix names as the package texts attach them: the Henry constants, the
// volume translation ("APRNGL" has its own), the Huron-Vidal NRTL term, the
// Lee-Kesler pairs and the "Amine" package's own two. The other model names are family names,
// which the regression resolves against the live package.
constexpr char kHenry[] = "KYRHenry";
constexpr char kMathias[] = "KYRMathiasDensity";
constexpr char kHuronVidal[] = "KYRPRHVAij";
constexpr char kLeeKesler[] = "KYRLKkij";

// Appends the rows of one package in the order its shape prescribes. Example: "Peng-Robinson" with
// Eos12 gets VLE, Pure, five excess kinds from HE to UE, VE, CpE, CvE, SoundSpeed and MassDensity,
// 12 rows in all.
void AddShape(std::vector<RegressionPkgMatrixRow>& rows, const PackageShape& p)
{
    const auto add = [&](const char* kind, const char* model) { rows.emplace_back(p.package, kind, model); };
    // The two flags only place the Viscosity row, third or thirteenth. At most one may be set, or
    // the package would get that row twice.
    const auto eosRows = [&](bool viscositySecond, bool viscosityLast) {
        add("VLE", p.first);
        add("Pure", kPure);
        if (viscositySecond) add("Viscosity", kViscosity);
        for (const char* kind : {"HE", "SE", "GE", "AE", "UE"}) add(kind, p.excess);
        add("VE", p.density);
        for (const char* kind : {"CpE", "CvE", "SoundSpeed"}) add(kind, p.excess);
        add("MassDensity", p.density);
        if (viscosityLast) add("Viscosity", kViscosity);
    };
    // VE and MassDensity share one fixed model here, whatever the package. Without vle the package
    // has no VLE row, so a lookup of that kind fails.
    const auto actRows = [&](bool vle, bool viscosity) {
        if (vle) add("VLE", p.first);
        add("VE", kVESimple);
        add("Henry", kHenry);
        add("Pure", kPure);
        if (viscosity) add("Viscosity", kViscosity);
        add("MassDensity", kVESimple);
    };
    // There is no default: a new Shape value needs a case here, otherwise its packages add no
    // rows.
    switch (p.shape) {
        case Shape::Eos12: eosRows(false, false); break;
        case Shape::Eos13V2: eosRows(true, false); break;
        case Shape::Eos13V13: eosRows(false, true); break;
        case Shape::Act5: actRows(true, false); break;
        case Shape::Act4: actRows(false, false); break;
        case Shape::Act6: actRows(true, true); break;
        case Shape::Act5C: actRows(false, true); break;
    }
}

void AddOwn(std::vector<RegressionPkgMatrixRow>& rows, const char* package, std::initializer_list<OwnRow> own)
{
    for (const OwnRow& r : own) rows.emplace_back(package, r.kind, r.model);
}

std::vector<RegressionPkgMatrixRow> BuildRows()
{
    std::vector<RegressionPkgMatrixRow> rows;
    // 393 data rows plus the end row. The number only saves reallocation, so a wrong value would
    // not change the table, but it should follow the rows when packages are added.
    rows.reserve(394);
    const auto shaped = [&](std::initializer_list<PackageShape> packages) {
        for (const PackageShape& p : packages) AddShape(rows, p);
    };
    // Shaped and listed packages alternate in these calls because rows are appended in call order,
    // and that order is the order of the table.
    shaped({
        {"Peng-Robinson", Shape::Eos12, "TovStdPengRobinson", "TovStdPengRobinson", "TovStdPengRobinson"},
        {"Advanced_Peng-Robinson", Shape::Eos13V2, kAdvPR, kAdvPR, kMathias},
        {"Ge_Peng-Robinson", Shape::Eos13V2, kHuronVidal, kHuronVidal, kMathias},
        {"UNIQUAC/Ideal", Shape::Act5, "TovStdUNIQUAC", nullptr, nullptr},
        {"UNIQUAC/Ideal/HC", Shape::Act5, "TovStdUNIQUAC", nullptr, nullptr},
        {"Wilson/Ideal/HC", Shape::Act5, "TovStdWilson", nullptr, nullptr},
        {"NRTL/Ideal/HC", Shape::Act5, "TovStdNRTL", nullptr, nullptr},
        {"Margules/Ideal/HC", Shape::Act5, "TovStdMargules", nullptr, nullptr},
        {"vanLaar/Ideal/HC", Shape::Act5, "TovStdvanLaar", nullptr, nullptr},
        {"TKWilson/Ideal/HC", Shape::Act5, "TovStdTKWilson", nullptr, nullptr},
        {"IdealLiquid/Ideal/HC", Shape::Act4, nullptr, nullptr, nullptr},
        {"SRK", Shape::Eos12, "TovStdSRK", "TovStdSRK", "TovStdSRK"},
        {"RefinerySRK", Shape::Eos13V13, "TovAPISRK", "TovAPISRK", kVESimple},
        {"RK", Shape::Eos12, "TovStdRK", "TovStdRK", "TovStdRK"},
        {"Margules4/Ideal/HC", Shape::Act5, "TovStdMargules4", nullptr, nullptr},
        {"ZSRK", Shape::Eos12, "TovZSRK", "TovZSRK", "TovZSRK"},
        {"NGLPR", Shape::Eos13V2, kAdvPR, kAdvPR, kMathias},
        {"APRD", Shape::Eos12, kAdvPR, kAdvPR, kMathias},
        {"UNIFAC/Ideal/HC", Shape::Act4, nullptr, nullptr, nullptr},
    });
    AddOwn(rows, "Steam95", {{"Henry", kHenry}, {"Pure", kPure}, {"Viscosity", kViscosity}});
    shaped({
        {"MargulesSour", Shape::Act5, "KYRMargulesSour", nullptr, nullptr},
        {"FATTY", Shape::Act6, "KYRFatty", nullptr, nullptr},
    });
    AddOwn(rows, "ChaoSeader", {{"Viscosity", kViscosity}, {"Pure", kPure}});
    AddOwn(rows, "GraysonStreed", {{"Viscosity", kViscosity}, {"Pure", kPure}});
    AddOwn(rows, "MaxwellBonell",
           {{"VE", kVESimple}, {"MassDensity", kVESimple}, {"Viscosity", kViscosity}, {"Pure", kPure}});
    // The three model names may differ within one package: "APRLK" sends VLE to
    // TovStdAdvPengRobinson, HE to KYRLKkij and VE to KYRMathiasDensity.
    shaped({
        {"IdealLiquid/Ideal/Chemical", Shape::Act5C, nullptr, nullptr, nullptr},
        {"Margules/Ideal/Chemical", Shape::Act6, "TovStdMargules", nullptr, nullptr},
        {"vanLaar/Ideal/Chemical", Shape::Act6, "TovStdvanLaar", nullptr, nullptr},
        {"Margules4/Ideal/Chemical", Shape::Act6, "TovStdMargules4", nullptr, nullptr},
        {"Wilson/Ideal/Chemical", Shape::Act6, "TovStdWilson", nullptr, nullptr},
        {"TKWilson/Ideal/Chemical", Shape::Act6, "TovStdTKWilson", nullptr, nullptr},
        {"NRTL/Ideal/Chemical", Shape::Act6, "TovStdNRTL", nullptr, nullptr},
        {"UNIQUAC/Ideal/Chemical", Shape::Act6, "TovStdUNIQUAC", nullptr, nullptr},
        {"UNIFAC/Ideal/Chemical", Shape::Act5C, nullptr, nullptr, nullptr},
        {"APRNGL", Shape::Eos13V2, "APRVLEKij", "APRVLEKij", "KYRAPRDensity"},
        {"BWRS", Shape::Eos13V2, "KYRBWRS", "KYRBWRS", "KYRBWRS"},
        {"BWR", Shape::Eos13V2, "KYRBWRS", "KYRBWRS", "KYRBWRS"},
        {"LKP", Shape::Eos13V2, "KYRLKP", "KYRLKP", "KYRLKP"},
        {"LK", Shape::Eos13V2, kLeeKesler, kLeeKesler, kLeeKesler},
        {"APRLK", Shape::Eos13V2, kAdvPR, kLeeKesler, kMathias},
        {"RefinerySRKLK", Shape::Eos13V13, "TovAPISRK", kLeeKesler, kVESimple},
        {"MSRKExp", Shape::Eos13V13, "KYRESRK", "KYRESRK", "KYRESRK"},
        {"ESRK", Shape::Eos13V13, "KYRESRK", "KYRESRK", "KYRESRK"},
        {"RefineryAPR", Shape::Eos13V13, kAdvPR, kAdvPR, kVESimple},
        {"APRCO2", Shape::Eos13V2, kAdvPR, kAdvPR, kMathias},
    });
    // Both packages get the same four rows. None has the kind VLE, so of the fourteen fields of
    // PackageMatrixList only the last, Viscosity, names a model for them.
    for (const char* amine : {"NH3FlueGasTreating", "Amine2"})
        AddOwn(rows, amine,
               {{"NonReactAPR", "KYRElectrolyteAPR"},
                {"NonReactNRTL", "KYRElectrolyteNRTL"},
                {"Special", "Special"},
                {"Viscosity", kViscosity}});
    AddOwn(rows, "Amine",
           {{"NonReactAPR", "KYRStdPRKij"}, {"NonReactNRTL", "KYRNRTLIdeal"}, {"Pure", kPure}, {"Viscosity", kViscosity}});
    AddOwn(rows, "PhysicalSolvent",
           {{"VLE", kAdvPR}, {"Density", kMathias}, {"Pure", kPure}, {"Viscosity", kViscosity}});
    // Has to remain the last row, since FindPackageMatrix stops here and would not see anything
    // appended after it.
    rows.emplace_back("q", "", "");
    return rows;
}

}  // namespace

// The local static is filled on the first call, and the language makes that initialisation happen
// once even with several threads. The reference stays valid until the program ends.
const std::vector<RegressionPkgMatrixRow>& RegressionPkgMatrix()
{
    static const std::vector<RegressionPkgMatrixRow> rows = BuildRows();
    return rows;
}

// On false modelName keeps its former content, so callers must test the result before using it.
bool FindPackageMatrix(const std::string& packageName, const std::string& dataKind, std::string& modelName)
{
    for (const RegressionPkgMatrixRow& row : RegressionPkgMatrix()) {
        // Tested before the comparison, so asking for a package named "q" finds nothing.
        if (row.packageName == "q") break;
        if (row.packageName == packageName && row.dataKind == dataKind) {
            modelName = row.modelName;
            return true;
        }
    }
    return false;
}

// The text does not name the kinds, so a field is known by its position alone. For "Peng-Robinson"
// the first thirteen fields are TovStdPengRobinson and the last is -12321, as that package has no
// Viscosity row; an unknown package gives -12321 fourteen times.
std::string PackageMatrixList(const std::string& packageName)
{
    // Reordering or shortening this array shifts the fields of the result. Pure and Henry rows
    // exist in the table but are not listed.
    static const char* const kinds[] = {"VLE", "VLE", "VLE", "HE", "SE", "GE", "AE", "UE",
                                        "VE", "CpE", "CvE", "SoundSpeed", "MassDensity", "Viscosity"};
    std::string list;
    for (const char* kind : kinds) {
        std::string model;
        list += FindPackageMatrix(packageName, kind, model) ? model : std::string("-12321");
        list += ";";
    }
    return list;
}
