/*
 * Holds the constant tables for chemical families and for compounds known by CAS number, with the
 * lookups between text and row index. A family code becomes an index through a hash built on first
 * use, and that index then drives the hydrocarbon test or fetches a code or name. Row position is
 * the identity throughout: the switch labels below and the row constants in the header are plain
 * numbers, so inserting or reordering rows silently changes their meaning. Lookups signal a miss
 * by a reserved value, 88, -1 or an empty string, instead of failing.
 */
#include "compounds/ChemicalFamilies.h"

#include <string_view>
#include <unordered_map>

// Row 54 (Methyl Isopropyl Cyclohexane) carries its CAS number with dashes
// like every other row, so that it can match a compound's "CASN".

const char* const ChemicalFamilyCodes[kChemicalFamilyCount] = {
    "AA",  // 0
    "AC",  // 1
    "AE",  // 2
    "AH",  // 3
    "AL",  // 4
    "AM",  // 5
    "AR",  // 6
    "AT",  // 7
    "BE",  // 8
    "BM",  // 9
    "BP",  // 10
    "BR",  // 11
    "BS",  // 12
    "CA",  // 13
    "CE",  // 14
    "CL",  // 15
    "CT",  // 16
    "DA",  // 17
    "DC",  // 18
    "DE",  // 19
    "DR",  // 20
    "EE",  // 21
    "ES",  // 22
    "FH",  // 23
    "FS",  // 24
    "GA",  // 25
    "GI",  // 26
    "GS",  // 27
    "HA",  // 28
    "HD",  // 29
    "HH",  // 30
    "HP",  // 31
    "HR",  // 32
    "IB",  // 33
    "IC",  // 34
    "IG",  // 35
    "IH",  // 36
    "KK",  // 37
    "LD",  // 38
    "LX",  // 39
    "MA",  // 40
    "ME",  // 41
    "MR",  // 42
    "NP",  // 43
    "NX",  // 44
    "OA",  // 45
    "OC",  // 46
    "OI",  // 47
    "OL",  // 48
    "OM",  // 49
    "OP",  // 50
    "OR",  // 51
    "OS",  // 52
    "OT",  // 53
    "PC",  // 54
    "PH",  // 55
    "PL",  // 56
    "PM",  // 57
    "PN",  // 58
    "PO",  // 59
    "PR",  // 60
    "PS",  // 61
    "RA",  // 62
    "RC",  // 63
    "RH",  // 64
    "RL",  // 65
    "RM",  // 66
    "RS",  // 67
    "SD",  // 68
    "SF",  // 69
    "SP",  // 70
    "SS",  // 71
    "SX",  // 72
    "TM",  // 73
    "TN",  // 74
    "TR",  // 75
    "TT",  // 76
    "US",  // 77
    "VH",  // 78
    "XS",  // 79
    "WH",  // 80
    "YN",  // 81
    "YY",  // 82
    "TOV1",  // 83
    "TOV2",  // 84
    "TOV3",  // 85
    "OIL",  // 86
};

// Runs parallel to ChemicalFamilyCodes: entry i names the family whose code is entry i there, so
// both arrays have to be edited together. The declared size does not catch a forgotten row, since
// C++ fills the missing tail with null pointers, and a null code would be undefined behaviour when
// the index map turns it into a string_view.
const char* const ChemicalFamilyNames[kChemicalFamilyCount] = {
    "n-Alkanes",  // 0 AA
    "n-Aliphatic Acids",  // 1 AC
    "1-Alkenes",  // 2 AE
    "C1/C2 Aliphatic Chlorides",  // 3 AH
    "n-Alcohols",  // 4 AL
    "N-Aliphatic Primary Amines",  // 5 AM
    "n-Alkyl Benzenes",  // 6 AR
    "Aliphatic Ethers",  // 7 AT
    "2,3,4-Alkenes",  // 8 BE
    "Other Aliphatic Amines",  // 9 BM
    "Polyfunctional C, H, N, Halide, (O)",  // 10 BP
    "Other Alkyl Benzenes",  // 11 BR
    "Propionates and Butyrates",  // 12 BS
    "Cyclo Alkanes",  // 13 CA
    "Cyclo Alkenes",  // 14 CE
    "CycloAliphatic Alcohols",  // 15 CL
    "Epoxides",  // 16 CT
    "Dimethyl Alkanes",  // 17 DA
    "Dicarboxylic Acids",  // 18 DC
    "DiAlkenes",  // 19 DE
    "Naphthalenes",  // 20 DR
    "Ethyl and Higher Alkenes",  // 21 EE
    "Acetates",  // 22 ES
    "C, H, F Compounds",  // 23 FH
    "Formates",  // 24 FS
    "Alkyl Cyclo Pentanes",  // 25 GA
    "Organic/Inorganic Compounds",  // 26 GI
    "Organic Salts",  // 27 GS
    "Alkyl Cyclo Hexanes",  // 28 HA
    "Anhydrides",  // 29 HD
    "C3 & Higher Aliphatic Chlorides",  // 30 HH
    "Polyfunctional C, H, O, Halide",  // 31 HP
    "Other Hydrocarbon Rings",  // 32 HR
    "Inorganic Bases",  // 33 IB
    "Inorganic Acids",  // 34 IC
    "Inorganic Gases",  // 35 IG
    "Inorganic Halides",  // 36 IH
    "Ketones",  // 37 KK
    "Aldehydes",  // 38 LD
    "Elements",  // 39 LX
    "Methyl Alkanes",  // 40 MA
    "Methyl Alkenes",  // 41 ME
    "Other Mono Aromatics",  // 42 MR
    "Polyfunctional Nitriles",  // 43 NP
    "Nitriles",  // 44 NX
    "Other Alkanes",  // 45 OA
    "Other Aliphatic Acids",  // 46 OC
    "Other Inorganics",  // 47 OI
    "Other Aliphatic Alcohols",  // 48 OL
    "Other Amines, Imines",  // 49 OM
    "Other Polyfunctional Organics",  // 50 OP
    "Other Condensed Rings",  // 51 OR
    "Other Inorganic Salts",  // 52 OS
    "Other Ethers/Diethers",  // 53 OT
    "Polyfunctional Acids",  // 54 PC
    "C, H Multihalogen Compounds",  // 55 PH
    "Polyols",  // 56 PL
    "Polyfunctional Amides/Amines",  // 57 PM
    "Polyfunctional C, H, O, N",  // 58 PN
    "Other Polyfunctional C, H, O",  // 59 PO
    "Diphenyl/Polyaromatics",  // 60 PR
    "Polyfunctional Esters",  // 61 PS
    "Multiring Cyclo Alkanes",  // 62 RA
    "Aromatic Carboxilic Acids",  // 63 RC
    "Aromatic Chlorides",  // 64 RH
    "Aromatic Alcohols",  // 65 RL
    "Aromatic Amines",  // 66 RM
    "Aromatic Esters",  // 67 RS
    "Mercaptans",  // 68 SD
    "Sulfides/Thiophenes",  // 69 SF
    "Polyfunctional C, H, O, S",  // 70 SP
    "Other Saturated Aliphatic Esters",  // 71 SS
    "Silanes/Siloxanes",  // 72 SX
    "NitroAmines",  // 73 TM
    "C, H, NO2 Compounds",  // 74 TN
    "Terpenes",  // 75 TR
    "Peroxides",  // 76 TT
    "Unsaturated Aliphatic Esters",  // 77 US
    "C,H,Br Compounds",  // 78 VH
    "Sodium Salts",  // 79 XS
    "C, H, I Compounds",  // 80 WH
    "Isocyanates/Diisocyanates",  // 81 YN
    "Alkynes",  // 82 YY
    "Inert Solid - always condensed",  // 83 TOV1
    "Inert Gas - never condensable",  // 84 TOV2
    "Soluble Solid - always condensed but participates in VLE",  // 85 TOV3
    "Undefined Petroleum Fraction",  // 86 OIL
};

// The order follows no sort key, so a new row belongs at the end, together with a larger
// kSpecialCompoundCount. Rows 0 and 4 are also addressed by the header's kWaterSpecialRow and
// kCarbonDioxideSpecialRow.
const char* const SpecialCompoundTable[kSpecialCompoundCount] = {
    "7732-18-5",  // 0
    "1333-74-0",  // 1
    "7440-59-7",  // 2
    "7664-41-7",  // 3
    "124-38-9",  // 4
    "7783-06-4",  // 5
    "67-56-1",  // 6
    "7440-37-1",  // 7
    "7440-01-9",  // 8
    "7439-90-9",  // 9
    "7440-63-3",  // 10
    "7782-44-7",  // 11
    "7727-37-9",  // 12
    "630-08-0",  // 13
    "7446-09-5",  // 14
    "10024-97-2",  // 15
    "10102-43-9",  // 16
    "7782-50-5",  // 17
    "7726-95-6",  // 18
    "7553-56-2",  // 19
    "74-82-8",  // 20
    "74-84-0",  // 21
    "74-85-1",  // 22
    "74-86-2",  // 23
    "75-15-0",  // 24
    "74-93-1",  // 25
    "107-21-1",  // 26
    "111-46-6",  // 27
    "112-27-6",  // 28
    "57-13-6",  // 29
    "108-19-0",  // 30
    "1111-78-0",  // 31
    "1066-33-7",  // 32
    "108-78-1",  // 33
    "KYR-34",  // 34
    "7664-39-3",  // 35
};

// Names are not unique: rows 27 and 28 are both "Pentene-2" and rows 58 and 59 both "m or p
// Xylene", as separate isomers have separate CAS numbers. Only the cas field can therefore serve
// as a key.
const CasCompoundName CasCompoundNameTable[kCasCompoundNameCount] = {
    {"74-82-8", "Methane"},  // 0
    {"74-84-0", "Ethane"},  // 1
    {"74-85-1", "Ethylene"},  // 2
    {"74-98-6", "Propane"},  // 3
    {"115-07-1", "Propylene"},  // 4
    {"75-28-5", "i-Butane"},  // 5
    {"115-11-7", "Isobutylene"},  // 6
    {"106-98-9", "Butene-1/Butylene-1"},  // 7
    {"106-97-8", "Butane"},  // 8
    {"624-64-6", "Trans Butene-2"},  // 9
    {"590-18-1", "Cis Butene-2/Cis Butylene-2"},  // 10
    {"78-78-4", "i-Pentane"},  // 11
    {"109-66-0", "Pentane"},  // 12
    {"107-83-5", "i-Hexane"},  // 13
    {"110-54-3", "Hexane"},  // 14
    {"591-76-4", "i-Heptane"},  // 15
    {"142-82-5", "Heptane"},  // 16
    {"540-84-1", "i-Octane"},  // 17
    {"111-65-9", "Octane"},  // 18
    {"111-84-2", "Nonane"},  // 19
    {"124-18-5", "Decane"},  // 20
    {"106-99-0", "Butadiene 1,3"},  // 21
    {"590-19-2", "Butadiene 1,2"},  // 22
    {"563-45-1", "3 Methyl Butene-1"},  // 23
    {"563-46-2", "2 Methyl Butene-1"},  // 24
    {"109-67-1", "Pentene-1"},  // 25
    {"78-79-5", "Isoprene"},  // 26
    {"627-20-3", "Pentene-2"},  // 27
    {"646-04-8", "Pentene-2"},  // 28
    {"513-35-9", "2 Methyl Butene-2"},  // 29
    {"1574-41-0", "Pentadiene 1,3"},  // 30
    {"2004-70-8", "Pentadiene 1,3"},  // 31
    {"760-20-3", "3 or 4 Methyl Pentene-1"},  // 32
    {"691-37-2", "3 or 4 Methyl Pentene-1"},  // 33
    {"763-29-1", "2 Methyl Pentene-1"},  // 34
    {"592-41-6", "Hexene-1"},  // 35
    {"7688-21-3", "Hexene-2 or 3"},  // 36
    {"4050-45-7", "Hexene-2 or 3"},  // 37
    {"563-79-1", "2,3 Dimethyl Butene-2"},  // 38
    {"592-76-7", "Heptene-1"},  // 39
    {"111-66-0", "Octene-1"},  // 40
    {"74-86-2", "Acetylene"},  // 41
    {"74-99-7", "Propyne-1"},  // 42
    {"107-00-6", "Butyne-1"},  // 43
    {"627-19-0", "Pentyne-1"},  // 44
    {"693-02-7", "Hexyne-1"},  // 45
    {"628-71-7", "Heptyne-1"},  // 46
    {"287-92-3", "Cyclopentane"},  // 47
    {"96-37-7", "Methyl Cyclopentane"},  // 48
    {"110-82-7", "Cyclohexane"},  // 49
    {"108-87-2", "Methyl Cyclohexane"},  // 50
    {"589-90-2", "DimethylCyclohexane"},  // 51
    {"1678-91-7", "Ethyl Cyclohexane"},  // 52
    {"1678-92-8", "Propyl Cyclohexane"},  // 53
    {"1678-82-6", "Methyl Isopropyl Cyclohexane"},  // 54
    {"71-43-2", "Benzene"},  // 55
    {"108-88-3", "Toluene"},  // 56
    {"100-41-4", "Ethylbenzene"},  // 57
    {"108-38-3", "m or p Xylene"},  // 58
    {"106-42-3", "m or p Xylene"},  // 59
    {"95-47-6", "o-Xylene"},  // 60
    {"98-82-8", "Isopropyl Benzene"},  // 61
    {"104-51-8", "Butyl Benzene"},  // 62
};

// Gives two different results for text without a family: 87 for an empty code, one past the last
// row, and 88 for a code not found. Neither may be used to subscript the tables directly;
// ChemicalFamilyCode and ChemicalFamilyName turn both into "". The match is exact, so "AA" gives 0
// but "aa" gives 88.
int ChemicalFamilyIndex(const std::string& code)
{
    // The table's last entry is the empty code, after the 87 named families.
    if (code.empty()) return kChemicalFamilyCount;
    // Looked up for every pair estimate: a hash, not 87 comparisons. The
    // first of equal codes keeps its index, as the scan in table order did.
    static const std::unordered_map<std::string_view, int> kIndexOfCode = [] {
        // The string_view keys do not own their text. That is sound here because they point at
        // string literals, which live as long as the program; keys taken from temporary strings
        // would dangle.
        std::unordered_map<std::string_view, int> index;
        // emplace leaves an existing key alone, which is what lets the first of two equal codes
        // win; assigning through operator[] would let the last one win.
        for (int i = 0; i < kChemicalFamilyCount; ++i) index.emplace(ChemicalFamilyCodes[i], i);
        return index;
    }();
    // The std::string converts to a string_view without copying its characters. The map is const
    // after its one-time initialisation, which C++ makes thread-safe, so concurrent lookups need
    // no lock.
    const auto found = kIndexOfCode.find(code);
    return found != kIndexOfCode.end() ? found->second : kNoChemicalFamily;
}

// Family 0, the n-alkanes, falls to the default although they are hydrocarbons, so a caller that
// wants them counted has to add that case itself, as both text tests below do. The labels are row
// numbers of ChemicalFamilyCodes and must follow any change of its order.
bool IsHydrocarbonFamilyCode(int familyIndex)
{
    switch (familyIndex) {
    case 2:   // 1-alkenes
    case 6:   // n-alkyl benzenes
    case 8:   // 2,3,4-alkenes
    case 11:  // other alkyl benzenes
    case 13:  // cyclo alkanes
    case 14:  // cyclo alkenes
    case 17:  // dimethyl alkanes
    case 19:  // dialkenes
    case 20:  // naphthalenes
    case 21:  // ethyl and higher alkenes
    case 25:  // alkyl cyclo pentanes
    case 28:  // alkyl cyclo hexanes
    case 32:  // other hydrocarbon rings
    case 40:  // methyl alkanes
    case 41:  // methyl alkenes
    case 42:  // other mono aromatics
    case 45:  // other alkanes
    case 51:  // other condensed rings
    case 60:  // diphenyl/polyaromatics
    case 62:  // multiring cyclo alkanes
    case 75:  // terpenes
    case 82:  // alkynes
    case 86:  // petroleum fractions
        return true;
    // Also catches the results that are no row, 87 and 88, and negative numbers, so an index can
    // be passed in without a range check.
    default:
        return false;
    }
}

// Agrees with IsHydrocarbonFamilyText for every input, though the steps differ: "AA" is caught
// here by its text and there by index 0, while "OIL" gets through here by way of index 86. A
// change to one has to be carried to the other to keep them in step.
bool ChemicalFamilyTestByCode(const std::string& code)
{
    if (code.empty()) return false;
    if (code == "AA") return true;
    return IsHydrocarbonFamilyCode(ChemicalFamilyIndex(code));
}

const char* ChemicalFamilyCode(int familyIndex)
{
    // The bounds test comes first in the && chain and guards the subscript. Indices 87 and 88 from
    // ChemicalFamilyIndex end up here as "", so an empty code survives the round trip while an
    // unknown one is lost.
    return familyIndex >= 0 && familyIndex < kChemicalFamilyCount ? ChemicalFamilyCodes[familyIndex] : "";
}

const char* ChemicalFamilyName(int familyIndex)
{
    return familyIndex >= 0 && familyIndex < kChemicalFamilyCount ? ChemicalFamilyNames[familyIndex] : "";
}

const char* SpecialCompoundCas(int row)
{
    // Yields an empty string and not a null pointer, so the result can go straight into a
    // std::string or a comparison. Row 35 is the last valid one; 36 and -1 both give "".
    return row >= 0 && row < kSpecialCompoundCount ? SpecialCompoundTable[row] : "";
}

// Scans in table order and stops at the first match. The dashes are part of the key: "71-43-2"
// finds benzene at row 55, "71432" finds nothing. Water is only in the special-compound table, so
// its number gives -1 here.
int CasCompoundNameIndex(std::string_view cas)
{
    for (int i = 0; i < kCasCompoundNameCount; ++i)
        if (cas == CasCompoundNameTable[i].cas) return i;
    return -1;
}

bool IsHydrocarbonFamilyText(const std::string& family)
{
    if (family == "OIL") return true;
    // Sends empty text to 88, where ChemicalFamilyIndex alone would answer 87. "Unknown" reaches
    // 88 as well, by not being in the table.
    const int index = family.empty() ? kNoChemicalFamily : ChemicalFamilyIndex(family);
    // The comparison with 0 adds the n-alkanes that the code test leaves out: "AA" passes here,
    // "AL" with index 4 fails both halves.
    return index == 0 || IsHydrocarbonFamilyCode(index);
}
