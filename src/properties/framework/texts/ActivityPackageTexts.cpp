// Definition texts of the activity-coefficient packages with an ideal-gas
// vapour: one layout, the liquid model's classes and matrix filled in.
#include <string>

#include "properties/framework/texts/BuiltinPackageTexts.h"
#include "properties/framework/texts/PackageTextFragments.h"

namespace {

// Fills the @...@ placeholders of kLayout with one package's strings and hands the result out as a
// C string. ComposeActivity does the filling and takes the compound block from the Peng-Robinson
// text through ComponentMapping. Packages that need more edit the finished text with Replace, so
// the exact wording and spacing of the layout and its fragments is a contract with those edits.
// The gasification texts stack up this way: ComposeGasification edits what ComposeActivity
// returns, and Gasification2010PackageText edits that again. Each public function composes its
// text on the first call and keeps it in a function-local static, so the returned pointer stays
// valid afterwards.
struct ActivityTextParts {
    // Fills the DataSource line and may differ from the name: both gasification texts are named
    // Gasification, with the data sources Gasification and Gasification_2010.
    const char* dataSource;
    const char* name;
    const char* description;
    // Also names the class on the matrix line, so the data set is tied to this class and not to
    // the ln f class.
    const char* lnFugCoef;  // the liquid model's ln phi class
    const char* lnFug;      // and its ln f class
    // An empty string drops the whole matrix line. Null is not allowed, because ComposeActivity
    // reads the first character.
    const char* matrix;     // the model's data set ("" for none)
    // Pasted in as whole lines: each needs its two-space indent and its closing newline, or it
    // runs into the fragment that follows.
    const char* extra;      // further mapped classes ("" for none)
    const char* extraMatrices;  // further matrix-association lines
};

// The package tells its properties of a new compound in mapping order, and
// the Henry class is the one that passes the compound to the Henry matrix and
// writes its pair defaults: it is mapped before the liquid classes, which
// copy the matrix in the same round.
constexpr const char* kLayout = R"(DataSource @DS@
PropertyPackageName @NAME@
PropertyPackageType ActivityCoefficient
PropertyPackageDescription @DESC@ EndPkgDescription
)"
    TOV_TEXT_UNIFAC_ESTIMATOR
    R"(@COMPONENTS@
BeginPropertyMapping
  { Properties defining thermodynamic behaviour }
  TovLnIncompressibleIdealHenryConstant
  @LNPHI@
  @LNF@
  TovHeterogeneousLnFugacityCoefficient BeginPhaseConnection Vapour TovIdealGasLnFugacityCoefficient Liquid @LNPHI@ EndPhaseConnection
  TovHeterogeneousLnFugacity BeginPhaseConnection Vapour TovIdealGasLnFugacity Liquid @LNF@ EndPhaseConnection
  TovHeterogeneousZFactor BeginPhaseConnection Vapour TovIdealGasZFactor Liquid TovRackettZFactor EndPhaseConnection
  TovHeterogeneousVolume BeginPhaseConnection Vapour TovIdealGasVolume Liquid TovRackettVolume EndPhaseConnection
  TovHeterogeneousdVdTp BeginPhaseConnection Vapour TovIdealGasdVdtp EndPhaseConnection
  TovHeterogeneousdPdVt BeginPhaseConnection Vapour TovIdealGasdPdVt Liquid TovEmpiricaldPdVt EndPhaseConnection
  TovHeterogeneousIsothermalCompressibility BeginPhaseConnection Vapour TovIdealGasIsothermalCompressibility Liquid TovEmpiricalIsothermalCompressibility EndPhaseConnection
  TovHeterogeneousSpeedOfSound BeginPhaseConnection Vapour TovIdealGasSpeedOfSound Liquid TovEmpiricalSpeedOfSound EndPhaseConnection
  TovPitzerEnthalpyOfVapourization
  TovPitzerEntropyOfVapourization
  TovHeterogeneousResidualEnthalpy BeginPhaseConnection Vapour TovIdealGasResidualEnthalpy Liquid TovEmpiricalResidualLiquidEnthalpy EndPhaseConnection
  TovHeterogeneousResidualEntropy BeginPhaseConnection Vapour TovIdealGasResidualEntropy Liquid TovEmpiricalResidualLiquidEntropy EndPhaseConnection
  TovHeterogeneousResidualCp BeginPhaseConnection Vapour TovIdealGasResidualCp Liquid TovEmpiricalResidualLiquidCp EndPhaseConnection
  TovHeterogeneousResidualCv BeginPhaseConnection Vapour TovIdealGasResidualCp Liquid TovEmpiricalResidualLiquidCv EndPhaseConnection
  TovLnNoPoynting
  TovStandardStateLnSatFugacity
  TovStandardStateLnFugacity
  TovHeterogeneousLnActivityCoefficient
  TovLnAntoine5VapourPressure
@EXTRA@)"
    TOV_TEXT_TRANSPORT_AND_ACCESS_HEAD
    TOV_TEXT_POLY_CLASSES
    TOV_TEXT_STD_CLASSES
    R"(  TovStdMechanicalPhaseIdentity
)"
    TOV_TEXT_FRACTION_AND_ENERGY_CLASSES
    R"(  TovRackettIdealDensity
  TovRackettIdealVolume
  TovKinematicViscosity
)"
    TOV_TEXT_FUEL_CLASSES
    R"(  KYRStdLiqVolFraction
  KYRStdLiqVolumePerCmp
)"
    TOV_TEXT_PSEUDO_CRITICAL_CLASSES
    TOV_TEXT_MASS_CLASSES
    R"(  KYRZFactorFromDensity
  KYRExergy
  TovStdPartialPressure
EndPropertyMapping
BeginMatrixAssociation
@MATRIX@  TovLnIncompressibleIdealHenryConstant KYRHenry AijEcho.txt
@EXTRAMATRIX@EndMatrixAssociation
)"
    TOV_TEXT_ASSOCIATION_HEAD
    R"(  TovZFactor TovHeterogeneousZFactor
  TovVolume TovHeterogeneousVolume
  TovLnFugacityCoefficient TovHeterogeneousLnFugacityCoefficient
  TovLnFugacity TovHeterogeneousLnFugacity
  TovLnActivityCoefficient TovHeterogeneousLnActivityCoefficient
  TovLnStandardStateFugacity TovStandardStateLnFugacity
  TovResidualEnthalpy TovHeterogeneousResidualEnthalpy
  TovResidualEntropy TovHeterogeneousResidualEntropy
  TovResidualCp TovHeterogeneousResidualCp
  TovResidualCv TovHeterogeneousResidualCv
)"
    TOV_TEXT_ASSOCIATION_TRANSPORT
    R"(  TovSpeedOfSound TovHeterogeneousSpeedOfSound
  TovIsothermalCompressibility TovHeterogeneousIsothermalCompressibility
  TovdPdVt TovHeterogeneousdPdVt
  TovdVdTp TovHeterogeneousdVdTp
  TovIdealGasFormation TOVPolyIghf
  TovIdealGasGibbs TOVPolyIggf
  TovLnPoynting TovLnNoPoynting
  TovLnSatFugacity TovStandardStateLnSatFugacity
  TovLnVaporPressure TovLnAntoine5VapourPressure
)"
    TOV_TEXT_ASSOCIATION_FRACTION_AND_ENERGY
    TOV_TEXT_ASSOCIATION_LIQUID_AND_FUEL
    TOV_TEXT_ASSOCIATION_MASS
    R"(  TovZFactorFromDensity KYRZFactorFromDensity
  TovExergy KYRExergy
  TovMechanicalPhaseIdentity TovStdMechanicalPhaseIdentity
  TovCpCv TovStdCpCv
  TovPartialPressure TovStdPartialPressure
  TovTowerViscosity TovLohrenzViscosity
EndStdPropertyAssociation
END
)";

// Swaps each occurrence of from, left to right, in place. When nothing matches, the text stays as
// it is and no error is raised, so rewording a layout line silently disables the edits that look
// for it. The string from must not be empty: an empty string is found at any position and the loop
// would keep matching.
void Replace(std::string& text, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, which allows to to contain from. When
    // LiquidDensity@298 is replaced by itself plus further fields, the new copy is not matched
    // again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Entry 1's compound layout, with the solubility parameter the Henry
// estimate of light gases reads, the UNIQUAC r, q and l and the
// normalisation flag of the electrolyte forms.
std::string ComponentMapping()
{
    const std::string entry1 = PengRobinsonPackageText();
    // Both markers have to be in the Peng-Robinson text. Without the first, substr throws
    // std::out_of_range; without the second, the cut runs to the end of the whole text.
    const size_t begin = entry1.find("BeginComponentMapping");
    const size_t end = entry1.find("EndComponentMapping");
    // The cut stops just before the end marker, so the marker is put back. It gets no newline
    // because the layout has one after @COMPONENTS@.
    std::string block = entry1.substr(begin, end - begin) + "EndComponentMapping";
    // SolubilityParameter has to stay directly behind LiquidDensity@298, since ComposeGasification
    // searches for the two side by side to add its own fields.
    Replace(block, "LiquidDensity@298", "LiquidDensity@298 SolubilityParameter UNIQUACR UNIQUACQ UNIQUACL");
    // The newline in the search string limits the match to a line that ends with
    // IdentificationNumber, and the flag then joins that line.
    Replace(block, "    IdentificationNumber\n", "    IdentificationNumber GammaNormalization\n");
    return block;
}

// Works on a copy of the layout. The closing @ keeps the placeholders apart: neither @EXTRA@ nor
// @MATRIX@ matches inside @EXTRAMATRIX@, so the order of those replacements is free. All fields
// must be non-null, as each is turned into a std::string.
std::string ComposeActivity(const ActivityTextParts& p)
{
    std::string text = kLayout;
    Replace(text, "@COMPONENTS@", ComponentMapping());
    Replace(text, "@DS@", p.dataSource);
    Replace(text, "@NAME@", p.name);
    Replace(text, "@DESC@", p.description);
    // This and @LNF@ occur twice each in the layout: once as a mapped class of its own and once as
    // the Liquid side of a phase connection.
    Replace(text, "@LNPHI@", p.lnFugCoef);
    Replace(text, "@LNF@", p.lnFug);
    Replace(text, "@EXTRA@", p.extra);
    // The replacement carries its own indent and newline because the Henry line follows the
    // placeholder directly. For Wilson/Ideal/HC it becomes "  TovWilsonLnFugCoef KYRWilsonIdeal
    // AijEcho.txt" on a line of its own; with an empty matrix the Henry line simply moves up.
    Replace(text, "@MATRIX@", *p.matrix != '\0' ? std::string("  ") + p.lnFugCoef + " " + p.matrix + " AijEcho.txt\n" : "");
    Replace(text, "@EXTRAMATRIX@", p.extraMatrices);
    return text;
}

// The condensed NRTL excess enthalpy that the empirical liquid enthalpy adds.
constexpr const char* kCondensedHE = "  TovCondNRTLHE\n";
// Goes with kCondensedHE: this line ties a data set to TovCondNRTLHE, and the other string is what
// maps that class. Both packages that use one pass both.
constexpr const char* kCondensedHEMatrix = "  TovCondNRTLHE sulfuriche AijEcho.txt\n";

}  // namespace

// Defines one public function. The arguments after the function name fill ActivityTextParts by
// position, and since all its fields are const char*, two swapped arguments still compile. The
// local static is initialised on the first call, so the function can also be called from another
// static initialiser, and later calls return the same pointer.
#define TOV_ACTIVITY_TEXT(Function, ...)                                                 \
    const char* Function()                                                               \
    {                                                                                    \
        static const std::string text = ComposeActivity(ActivityTextParts{__VA_ARGS__}); \
        return text.c_str();                                                             \
    }

// The HC and Chemical variants of a model mostly differ in data source, name and description only.
// NRTL is the exception, as its Chemical variant also brings the condensed excess enthalpy class
// and its matrix line. The ideal-solution and UNIFAC packages pass an empty matrix, which leaves
// the Henry matrix as their sole association line.
TOV_ACTIVITY_TEXT(WilsonIdealHCPackageText, "WilsonIdealHC", "Wilson/Ideal/HC",
                  "Wilson activity coefficients for the liquid with an ideal-gas vapour", "TovWilsonLnFugCoef",
                  "TovWilsonLnFug", "KYRWilsonIdeal", "", "")
TOV_ACTIVITY_TEXT(NRTLIdealHCPackageText, "NRTLIdealHC", "NRTL/Ideal/HC",
                  "NRTL activity coefficients for the liquid with an ideal-gas vapour", "TovNRTLLnFugCoef",
                  "TovNRTLLnFug", "KYRNRTLIdeal", "", "")
TOV_ACTIVITY_TEXT(TKWilsonIdealHCPackageText, "TKWilsonIdealHC", "TKWilson/Ideal/HC",
                  "Tsuboka-Katayama Wilson activity coefficients for the liquid with an ideal-gas vapour",
                  "TovWilsonTKLnFugCoef", "TovWilsonTKLnFug", "KYRWilsonTKIdeal", "", "")
TOV_ACTIVITY_TEXT(IdealLiquidHCPackageText, "IdealLiquidHC", "IdealLiquid/Ideal/HC",
                  "Ideal-solution liquid with an ideal-gas vapour", "TovIdealGammaLnFugCoef", "TovIdealGammaLnFug", "",
                  "", "")
TOV_ACTIVITY_TEXT(IdealLiquidChemicalPackageText, "IdealLiquidChemical", "IdealLiquid/Ideal/Chemical",
                  "Ideal-solution liquid with an ideal-gas vapour for chemical systems", "TovIdealGammaLnFugCoef",
                  "TovIdealGammaLnFug", "", "", "")
TOV_ACTIVITY_TEXT(WilsonIdealChemicalPackageText, "WilsonIdealChemical", "Wilson/Ideal/Chemical",
                  "Wilson activity coefficients for chemical systems with an ideal-gas vapour", "TovWilsonLnFugCoef",
                  "TovWilsonLnFug", "KYRWilsonIdeal", "", "")
TOV_ACTIVITY_TEXT(TKWilsonIdealChemicalPackageText, "TKWilsonIdealChemical", "TKWilson/Ideal/Chemical",
                  "Tsuboka-Katayama Wilson activity coefficients for chemical systems with an ideal-gas vapour",
                  "TovWilsonTKLnFugCoef", "TovWilsonTKLnFug", "KYRWilsonTKIdeal", "", "")
TOV_ACTIVITY_TEXT(NRTLIdealChemicalPackageText, "NRTLIdealChemical", "NRTL/Ideal/Chemical",
                  "NRTL activity coefficients for chemical systems with an ideal-gas vapour", "TovNRTLLnFugCoef",
                  "TovNRTLLnFug", "KYRNRTLIdeal", kCondensedHE, kCondensedHEMatrix)
TOV_ACTIVITY_TEXT(NRTLExtractionPackageText, "KYRNRTLExtraction", "KYRNRTLExtraction",
                  "KYRNRTLExtraction property package - NRTL combined with special models for extraction using polar "
                  "solvents (Acetonitrile)",
                  "KYRNRTLExtraction", "KYRNRTLExtractionLnFug", "KYRNRTLIdeal", kCondensedHE, kCondensedHEMatrix)

TOV_ACTIVITY_TEXT(UNIQUACIdealPackageText, "UNIQUACIdealFast", "UNIQUAC/Ideal",
                  "UNIQUAC activity coefficients for the liquid with an ideal-gas vapour", "TovUNIQUACLnFugCoef",
                  "TovUNIQUACLnFug", "KYRUNIQUACIdeal", "", "")
TOV_ACTIVITY_TEXT(UNIQUACIdealHCPackageText, "UNIQUACIdealHC", "UNIQUAC/Ideal/HC",
                  "UNIQUAC activity coefficients for hydrocarbon systems with an ideal-gas vapour", "TovUNIQUACLnFugCoef",
                  "TovUNIQUACLnFug", "KYRUNIQUACIdeal", "", "")
TOV_ACTIVITY_TEXT(UNIQUACIdealChemicalPackageText, "UNIQUACIdealChemical", "UNIQUAC/Ideal/Chemical",
                  "UNIQUAC activity coefficients for chemical systems with an ideal-gas vapour", "TovUNIQUACLnFugCoef",
                  "TovUNIQUACLnFug", "KYRUNIQUACIdeal", "", "")
TOV_ACTIVITY_TEXT(MargulesIdealHCPackageText, "MargulesIdealHC", "Margules/Ideal/HC",
                  "Two-parameter Margules activity coefficients for the liquid with an ideal-gas vapour", "TovMargulesLnFugCoef",
                  "TovMargulesLnFug", "KYRMargulesIdeal", "", "")
TOV_ACTIVITY_TEXT(MargulesIdealChemicalPackageText, "MargulesIdealChemical", "Margules/Ideal/Chemical",
                  "Two-parameter Margules activity coefficients for chemical systems with an ideal-gas vapour", "TovMargulesLnFugCoef",
                  "TovMargulesLnFug", "KYRMargulesIdeal", "", "")
TOV_ACTIVITY_TEXT(FattyPackageText, "FATTY", "FATTY",
                  "Two-parameter Margules activity coefficients for fatty-acid systems with an ideal-gas vapour", "TovMargulesLnFugCoef",
                  "TovMargulesLnFug", "KYRFattyAcid", "", "")
TOV_ACTIVITY_TEXT(Margules4IdealHCPackageText, "Margules4IdealHC", "Margules4/Ideal/HC",
                  "Four-suffix Margules activity coefficients for the liquid with an ideal-gas vapour", "TovMargules4LnFugCoef",
                  "TovMargules4LnFug", "KYRMargules4Ideal", "", "")
TOV_ACTIVITY_TEXT(Margules4IdealChemicalPackageText, "Margules4IdealChemical", "Margules4/Ideal/Chemical",
                  "Four-suffix Margules activity coefficients for chemical systems with an ideal-gas vapour", "TovMargules4LnFugCoef",
                  "TovMargules4LnFug", "KYRMargules4Ideal", "", "")
TOV_ACTIVITY_TEXT(VanLaarIdealHCPackageText, "vanLaarIdealHC", "vanLaar/Ideal/HC",
                  "van Laar activity coefficients for the liquid with an ideal-gas vapour", "TovvanLaarLnFugCoef",
                  "TovvanLaarLnFug", "KYRvanLaarIdeal", "", "")
TOV_ACTIVITY_TEXT(VanLaarIdealChemicalPackageText, "vanLaarIdealChemical", "vanLaar/Ideal/Chemical",
                  "van Laar activity coefficients for chemical systems with an ideal-gas vapour", "TovvanLaarLnFugCoef",
                  "TovvanLaarLnFug", "KYRvanLaarIdeal", "", "")
TOV_ACTIVITY_TEXT(UNIFACIdealHCPackageText, "UNIFACIdealHC", "UNIFAC/Ideal/HC",
                  "UNIFAC activity coefficients for the liquid with an ideal-gas vapour", "TovUNIFACLnFugCoef",
                  "TovUNIFACLnFug", "", "", "")
TOV_ACTIVITY_TEXT(UNIFACIdealChemicalPackageText, "UNIFACIdealChemical", "UNIFAC/Ideal/Chemical",
                  "UNIFAC activity coefficients for chemical systems with an ideal-gas vapour", "TovUNIFACLnFugCoef",
                  "TovUNIFACLnFug", "", "", "")

#undef TOV_ACTIVITY_TEXT

// Sour water on the Margules liquid with its pH.
const char* MargulesSourPackageText()
{
    // The lambda lets the text be composed and then edited before it is stored in the const
    // static, so callers see just the finished text.
    static const std::string text = [] {
        std::string t = ComposeActivity(ActivityTextParts{
            "MargulesSOUR", "MargulesSOUR",
            "Two-parameter Margules liquid with the speciation of NH3, CO2, H2S and SO2 in water, ideal-gas vapour",
            "TovMargulesSourLnFugCoef", "TovMargulesSourLnFug", "KYRMargulesSour", "  TovMargulesSourpH\n", ""});
        // Mapping TovMargulesSourpH through the extra classes does not yet make it serve a
        // property; this adds the association line. It is slipped in ahead of the end marker,
        // which the replacement repeats so that the section stays closed.
        Replace(t, "EndStdPropertyAssociation", "  TovpH TovMargulesSourpH\nEndStdPropertyAssociation");
        return t;
    }();
    return text.c_str();
}

// The urea system: Margules liquid with the carbamate equilibrium and its own
// thermal and volumetric classes.
const char* MargulesU5PackageText()
{
    // Seven extra classes are mapped here, and the replacements below make six of them serve a
    // property. The matrix data set is the one the sour-water package uses.
    static const std::string text = [] {
        std::string t = ComposeActivity(ActivityTextParts{
            "MargulesU5", "MargulesU5",
            "Two-parameter Margules liquid with the ammonium-carbamate equilibrium of the urea system, ideal-gas vapour",
            "TovMargulesUreaLnFugCoef", "TovMargulesUreaLnFug", "KYRMargulesSour",
            "  TovYawsDHV\n  TovMargulesUreaEnthalpy\n  TovMargulesUreaEntropy\n  TovMargulesUreaCp\n"
            "  TovMargulesUreaCv\n  TovMargulesUreaVolume\n  TovMargulesUreaZFactor\n",
            ""});
        // Turns "  TovCp TovStdCp" into "  TovCp TovMargulesUreaCp", and likewise for the other
        // three. The search covers the whole line, so "  TovCpCv TovStdCpCv" and the residual and
        // ideal-gas lines are not touched.
        for (const char* p : {"Enthalpy", "Entropy", "Cp", "Cv"})
            Replace(t, std::string("  Tov") + p + " TovStd" + p + "\n", std::string("  Tov") + p + " TovMargulesUrea" + p + "\n");
        // Only the association changes for the Z factor and the volume; the heterogeneous classes
        // stay in the property mapping.
        Replace(t, "  TovZFactor TovHeterogeneousZFactor\n", "  TovZFactor TovMargulesUreaZFactor\n");
        Replace(t, "  TovVolume TovHeterogeneousVolume\n", "  TovVolume TovMargulesUreaVolume\n");
        return t;
    }();
    return text.c_str();
}

namespace {

// The ideal-gas layout for gasification feeds: NASA ideal-gas properties, the
// Raoult-law condensed phases of the gasification fugacity class and the
// phase-wise thermal classes; prefix "TovGasification" or "TovGasification2".
std::string ComposeGasification(const char* dataSource, const std::string& thermal)
{
    const std::string lnPhi = "TovGasificationLnFugacityCoefficient";
    // One class fills both the ln phi and the ln f slot, so the Liquid side of both phase
    // connections names it. The empty matrix leaves only the Henry association.
    std::string t = ComposeActivity(ActivityTextParts{
        dataSource, "Gasification",
        "Ideal gas over condensed species with phase-wise thermal properties for gasification feeds",
        "TovGasificationLnFugacityCoefficient", "TovGasificationLnFugacityCoefficient", "", "", ""});
    // Relies on ComponentMapping having put SolubilityParameter behind LiquidDensity@298. The
    // UNIQUAC fields that followed it end up behind HeatCapacityTmax, on the last inserted line.
    Replace(t, "LiquidDensity@298 SolubilityParameter",
            "LiquidDensity@298 SolubilityParameter\n    FreezingPoint EnthalpyOfFusion\n"
            "    LiquidHeatCapacityA LiquidHeatCapacityB LiquidHeatCapacityC LiquidHeatCapacityD\n"
            "    LiquidHeatCapacityTmin LiquidHeatCapacityTmax\n"
            "    EnthalpyOfVapourizationA EnthalpyOfVapourizationB EnthalpyOfVapourizationN\n"
            "    SolidHeatCapacityA SolidHeatCapacityB SolidHeatCapacityC SolidHeatCapacityTmin SolidHeatCapacityTmax\n"
            "    HeatCapacityA HeatCapacityB HeatCapacityC HeatCapacityD HeatCapacityTmin HeatCapacityTmax");
    // Including " Liquid" in the search keeps this off the ln phi connection, whose vapour class
    // name starts with the same letters. Afterwards both phases of the ln f connection use the
    // gasification class.
    Replace(t, "Vapour TovIdealGasLnFugacity Liquid", "Vapour " + lnPhi + " Liquid");
    // Maps the classes that the associations below switch to. With the prefix TovGasification2 the
    // thermal names become TovGasification2Enthalpy and so on, while TovGasificationPhaseCv is the
    // same for both prefixes.
    Replace(t, "  TOVPolyCv\n", "  TOVPolyCv\n  TovIdealGasNASAProps\n  TOVNASAEnthalpy\n  TOVNASAEntropy\n  TOVNASACp\n"
                                "  TOVNASACv\n  " + thermal + "Enthalpy\n  " + thermal + "Entropy\n  " + thermal +
                                "Cp\n  " + thermal + "Cv\n  TovGasificationPhaseCv\n");
    Replace(t, "  TovIdealGasEnthalpy TOVPolyEnthalpy\n", "  TovIdealGasEnthalpy TOVNASAEnthalpy\n");
    Replace(t, "  TovIdealGasEntropy TOVPolyEntropy\n", "  TovIdealGasEntropy TOVNASAEntropy\n");
    Replace(t, "  TovIdealGasCp TOVPolyCp\n", "  TovIdealGasCp TOVNASACp\n");
    // The total properties move from the standard classes to those of the chosen prefix. Cv is the
    // exception and goes to TovGasificationPhaseCv whatever the prefix.
    Replace(t, "  TovEnthalpy TovStdEnthalpy\n", "  TovEnthalpy " + thermal + "Enthalpy\n");
    Replace(t, "  TovEntropy TovStdEntropy\n", "  TovEntropy " + thermal + "Entropy\n");
    Replace(t, "  TovCp TovStdCp\n", "  TovCp " + thermal + "Cp\n");
    Replace(t, "  TovCv TovStdCv\n", "  TovCv TovGasificationPhaseCv\n");
    Replace(t, "  TovLnFugacityCoefficient TovHeterogeneousLnFugacityCoefficient\n",
            "  TovLnFugacityCoefficient " + lnPhi + "\n");
    // The two leading spaces matter: they match the mapping line, while in the association line a
    // single space precedes this class name.
    Replace(t, "  TovHeterogeneousLnActivityCoefficient\n", "");
    // Needed along with the removal above, or the association would still name a class that is no
    // longer mapped.
    Replace(t, "  TovLnActivityCoefficient TovHeterogeneousLnActivityCoefficient\n",
            "  TovLnActivityCoefficient " + lnPhi + "\n");
    return t;
}

}  // namespace

const char* GasificationPackageText()
{
    // The second argument is a bare prefix, to which ComposeGasification appends Enthalpy,
    // Entropy, Cp and Cv.
    static const std::string text = ComposeGasification("Gasification", "TovGasification");
    return text.c_str();
}

const char* Gasification2010PackageText()
{
    static const std::string text = [] {
        std::string t = ComposeGasification("Gasification_2010", "TovGasification2");
        // Matches the mapping line alone, because the TovIdealGasGibbs association has one space
        // before TOVPolyIggf. That association is therefore still intact for its own replacement
        // below.
        Replace(t, "  TOVPolyIggf\n", "  TOVPolyIggf\n  TovGasification2Ighf\n  TovGasification2Iggf\n"
                                      "  TovGasification2LnFugacity\n  TovGasification2LnStdFugacity\n");
        // ComposeGasification redirects the ln phi association but leaves this one in its layout
        // form, so the line is still there to be found.
        Replace(t, "  TovLnFugacity TovHeterogeneousLnFugacity\n", "  TovLnFugacity TovGasification2LnFugacity\n");
        Replace(t, "  TovLnStandardStateFugacity TovStandardStateLnFugacity\n",
                "  TovLnStandardStateFugacity TovGasification2LnStdFugacity\n");
        // These last two move formation and Gibbs from the polynomial classes to the ones mapped
        // above; the polynomial classes stay mapped.
        Replace(t, "  TovIdealGasFormation TOVPolyIghf\n", "  TovIdealGasFormation TovGasification2Ighf\n");
        Replace(t, "  TovIdealGasGibbs TOVPolyIggf\n", "  TovIdealGasGibbs TovGasification2Iggf\n");
        return t;
    }();
    return text.c_str();
}
