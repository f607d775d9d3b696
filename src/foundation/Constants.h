#pragma once
// Program-wide numeric and text constants shared by the models and readers.

// Pi and its fractions; 8 atan(1) / 3 is two thirds of pi.
inline constexpr double kPi = 3.14159265358979323846264338327950288;
inline constexpr double kHalfPi = kPi / 2.0;
inline constexpr double kTwoPiOverThree = 2.0 * kPi / 3.0;
inline constexpr double kSqrt2 = 1.41421356237309504880168872420969808;
inline constexpr double kSqrt3 = 1.73205080756887729352744634150587237;
inline constexpr double kLn10 = 2.30258509299404568401799145468436421;
// (sqrt(5) - 1) / 2, the step ratio of golden-section searches.
inline constexpr double kGoldenSection = 0.61803398874989484820458683436563812;

// e^150 and e^-150: the bounds of an effectively infinite and an effectively
// zero value (start of minimum searches, guarded division, guarded logarithm).
inline constexpr double kHugeNumber = 1.39370958066637969731834193714145748e65;
inline constexpr double kTinyNumber = 7.17509597316441041983269290720898819e-66;

// (2 pi / 3 x 0.0006023)^2 x 48 / (25 pi) of the corresponding-states viscosity.
inline constexpr double kDenseFluidViscosityFactor =
    (kTwoPiOverThree * 0.0006023) * (kTwoPiOverThree * 0.0006023) * 48.0 / (25.0 * kPi);

// Markers stored in place of a number: an undefined value (-12321, the form
// results and inputs carry) and a value never set (-32767).
inline constexpr double kUndefinedValue = -12321.0;
inline constexpr double kNotSetValue = -32767.0;
// A number a caller may use: finite and neither marker. Reads answer code 0
// only when every value they write passes this.
inline bool IsUsableValue(double v)
{
    return v - v == 0.0 && v != kUndefinedValue && v != kNotSetValue;  // v - v is NaN for inf and NaN
}
inline bool IsMarkerValue(double v) { return v == kUndefinedValue || v == kNotSetValue; }

// Text form of an undefined value, and the status words of special
// calculations (result code 0, below 0, above 0).
inline constexpr char kUndefinedText[] = "-12321";
inline constexpr char kOkText[] = "OK";
inline constexpr char kErrorText[] = "Error";
inline constexpr char kWarningText[] = "Warning";

// Reference values of the compound-data code.
inline constexpr double kWaterDensity60F = 999.022;           // kg/m3; SG = density / 999.022
inline constexpr double kTemperature60F = 288.7055555555555;  // K
inline constexpr double kStandardTemperature = 298.15;        // K
inline constexpr double kStandardPressure = 101.325;          // kPa, one atmosphere
inline constexpr double kGasConstant = 8.31439;               // kJ/(kmol K)
// ln 1e-38: the logarithm that stands for a mole fraction counted as absent.
inline constexpr double kLnAbsentFraction = -87.49823353;

// CAS numbers of the light compounds that models recognise, followed by the
// separator text "/".
inline constexpr int kLightCompoundCasCount = 16;
inline constexpr const char* kLightCompoundCas[kLightCompoundCasCount] = {
    "74-82-8",  "74-84-0",  "74-98-6",  "106-97-8",  "109-66-0",  "110-54-3", "142-82-5", "111-65-9",
    "74-85-1",  "115-07-1", "124-38-9", "7783-06-4", "7727-37-9", "75-28-5",  "78-78-4",  "/",
};

// Row of the light-compound list; "" for a row outside 0 to 15.
const char* LightCompoundCas(int row);

// Text for a result code: "OK" for 0, "Error" below 0, "Warning" above 0.
const char* ResultCodeText(int code);
