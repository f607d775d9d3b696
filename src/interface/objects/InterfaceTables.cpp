/*
 * Holds fixed lookup tables as constexpr arrays inside accessor functions, which hand them out by
 * const reference, so nothing is copied and the references stay valid for the whole run. Two of
 * the tables have a linear search that goes through the accessor and compares exact,
 * case-sensitive text. The searches report a miss differently: -1 where the result is a row,
 * -12321 where it is a property id. Beside the tables stand a set of constants, which callers can
 * change, and a logger, both created once and shared.
 */
#include "interface/objects/InterfaceTables.h"

#include "foundation/Logger.h"

namespace tov {

AmineMassTransferConstants& AmineMassTransfer()
{
    // One instance for the whole process, built on the first call. The reference is not const, so
    // a change made by one caller is seen by the others; only the construction is synchronised by
    // the language, not later writes.
    static AmineMassTransferConstants constants;
    return constants;
}

const std::array<CapeOpenConstant, kCapeOpenConstantRows>& CapeOpenConstantTable()
{
    // The row order matters because the search returns a row index. The "quit" row must stay last:
    // the search reads nothing behind it.
    static constexpr std::array<CapeOpenConstant, kCapeOpenConstantRows> table = {{
        {"acentricFactor", "AcentricFactor"},
        {"associationParameter", "HaydenOConnell"},
        {"bornRadius", "-12321"},
        {"charge", "ElectricCharge"},
        {"criticalCompressibilityFactor", "CriticalCompressibility"},
        {"criticalDensity", "CriticalDensity"},
        {"criticalPressure", "CriticalPressure"},
        {"criticalTemperature", "CriticalTemperature"},
        {"criticalVolume", "CriticalVolume"},
        {"diffusionVolume", "-12321"},
        {"dipoleMoment", "DipoleMoment"},
        {"energyLennardJones", "-12321"},
        {"gyrationRadius", "RadiusOfGyration"},
        {"heatOfFusionAtNormalFreezingPoint", "EnthalpyOfFusion"},
        {"heatOfVaporizationAtNormalBoilingPoint", "KYRhvFormula"},
        {"idealGasEnthalpyOfFormationAt25C", "IdealGasEnthalpyOfFormation@298"},
        {"idealGasGibbsFreeEnergyOfFormation", "IdealGasGibbsFreeEnergyOfFormation@298"},
        {"liquidDensityAt25C", "LiquidDensity@298"},
        {"liquidVolumeAt25C", "KYRlv25"},
        {"lengthLennardJones", "-12321"},
        {"molecularWeight", "MolecularWeight"},
        {"normalBoilingPoint", "NormalBoilingPoint"},
        {"normalFreezingPoint", "FreezingPoint"},
        {"parachor", "KYRParachor"},
        {"standardEntropyGas", "-12321"},
        {"standardEntropyLiquid", "-12321"},
        {"standardEntropySolid", "-12321"},
        {"standardEnthalpyAqueousDilution", "-12321"},
        {"standardFormationEnthalpyGas", "-12321"},
        {"standardFormationEnthalpyLiquid", "-12321"},
        {"standardFormationEnthalpySolid", "-12321"},
        {"standardFormationGibbsEnergyGas", "-12321"},
        {"standardFormationGibbsEnergyLiquid", "-12321"},
        {"standardFormationGibbsEnergySolid", "-12321"},
        {"standardGibbsAqueousDilution", "-12321"},
        {"triplePointPressure", "-12321"},
        {"triplePointTemperature", "-12321"},
        {"vanderwaalsArea", "vanderWaalsArea"},
        {"vanderwaalsVolume", "vanderWaalsVolume"},
        {"quit", "quit"},
    }};
    return table;
}

int FindCapeOpenConstant(std::string_view name)
{
    const auto& table = CapeOpenConstantTable();
    for (int row = 0; row < kCapeOpenConstantRows; ++row) {
        const std::string_view entry = table[static_cast<size_t>(row)].capeOpenName;
        // Tested before the name, so looking up "quit" itself gives -1, not its row.
        if (entry == "quit") return -1;
        // Only the first column is compared. "bornRadius" gives row 2 although its second column
        // is "-12321", so a found row does not promise a usable second name.
        if (entry == name) return row;
    }
    return -1;
}

const std::array<const char*, kPropertyKeywordCount>& PropertyTableKeywords()
{
    // Index = property id + 5.
    static constexpr std::array<const char*, kPropertyKeywordCount> keywords = {
        "", "", "", "TEMPERATURE", "PRESSURE",                                          // -5 .. -1
        "MOLECULARWEIGHT", "ZFACTOR", "VOLUME", "MASSDENSITY", "", "", "", "",          // 0 .. 7
        "ENTHALPY", "ENTROPY", "CP", "CV", "IGENTHALPY", "IGENTROPY", "IGCP",           // 8 .. 14
        "RESIDUALENTHALPY", "RESIDUALENTROPY", "RESIDUALCP", "RESIDUALCV",             // 15 .. 18
        "VISCOSITY", "THERMALCONDUCTIVITY", "SURFACETENSION", "SPEEDOFSOUND",           // 19 .. 22
        "ISOCOMPRESSIBILITY", "DPDVT", "", "IGFORMATION", "IGGIBBS", "MECHANICALZ",     // 23 .. 28
        "DVDTP", "", "", "", "", "", "", "", "", "",                                    // 29 .. 38
        "PH", "STDLIQDENSITY", "", "", "", "", "", "", "", "", "",                      // 39 .. 49
        "STDLIQVOLUME", "", "KINEMATICVISCOSITY", "VF",                                 // 50 .. 53
    };
    return keywords;
}

int FindPropertyTableKeyword(std::string_view word)
{
    const auto& keywords = PropertyTableKeywords();
    for (int j = 0; j < kPropertyKeywordCount; ++j) {
        const std::string_view entry = keywords[static_cast<size_t>(j)];
        // Empty entries keep the index in step with the id and must not match, or an empty word
        // would return the first id. "ENTHALPY" stands at index 13 and gives 13 - 5 = 8.
        if (!entry.empty() && entry == word) return j + kPropertyKeywordFirstId;
    }
    // A miss cannot be -1 here, since that is the id of "PRESSURE".
    return -12321;
}

const std::array<const char*, kLightHydrocarbonCasCount>& LightHydrocarbonCasNumbers()
{
    // CAS registry numbers: methane to n-octane first, then ethylene, propylene, carbon dioxide,
    // hydrogen sulphide, nitrogen, isobutane and isopentane. The list is thus wider than
    // hydrocarbons.
    static constexpr std::array<const char*, kLightHydrocarbonCasCount> numbers = {
        "74-82-8", "74-84-0", "74-98-6",  "106-97-8",  "109-66-0",  "110-54-3",  "142-82-5", "111-65-9",
        "74-85-1", "115-07-1", "124-38-9", "7783-06-4", "7727-37-9", "75-28-5", "78-78-4",
    };
    return numbers;
}

Logger* GibbsReactorLogger()
{
    // Looked up once and kept. The namespace-scope constant below calls this function during
    // static initialisation; an earlier call from another initialiser also works, because the
    // local static is set up by whichever call comes first.
    static Logger* logger = Logger::GetOrCreateByText(kOrdinaryLogger, "kyrthermo.GibbsReactor");
    return logger;
}

namespace {
// Created with the library, as the other interface loggers are.
[[maybe_unused]] Logger* const kGibbsReactorLoggerAtLoad = GibbsReactorLogger();
}  // namespace

}  // namespace tov
