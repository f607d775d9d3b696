// Every built-in definition text, byte for byte, as hosts and stored cases
// know it: the texts are composed from shared pieces, and a piece edited for
// one family must not move another family's text.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "properties/framework/PropPkgDescRegistry.h"

namespace {

std::uint64_t Fnv1a(const char* text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char* c = text; *c != '\0'; ++c) {
        hash ^= static_cast<unsigned char>(*c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Package id: the length of its text and the FNV-1a hash of its bytes.
struct Pin {
    size_t length;
    std::uint64_t hash;
};
const std::map<int, Pin> kPins = {
    {1, {6816, 0xa4c1dec898ca410cull}},  // Peng-Robinson
    {2, {6987, 0x806c8a5ada83d105ull}},  // Advanced_Peng-Robinson
    {3, {6789, 0xebac3ccd9d274381ull}},  // Ge_Peng-Robinson
    {4, {7557, 0xa282806e20026825ull}},  // UNIQUAC/Ideal
    {5, {7567, 0x028fbd98900698c2ull}},  // UNIQUAC/Ideal/HC
    {6, {7549, 0x3b71057c3510a254ull}},  // Wilson/Ideal/HC
    {7, {7531, 0xf55f0d54b17c9694ull}},  // NRTL/Ideal/HC
    {9, {7581, 0x844a1b4a242d15d4ull}},  // Margules/Ideal/HC
    {10, {7559, 0x2d9939dea87bc57bull}},  // vanLaar/Ideal/HC
    {11, {3129, 0xc348897f5afe9affull}},  // SimpleSolid
    {12, {7582, 0x5336e25f3541823dull}},  // TKWilson/Ideal/HC
    {13, {7500, 0x84c824161344a44bull}},  // IdealLiquid/Ideal/HC
    {14, {6502, 0xe413d4508b74799bull}},  // SRK
    {15, {6413, 0xd920738244ba35e7ull}},  // RefinerySRK
    {16, {6332, 0x7dc5d0648a11a088ull}},  // RK
    {19, {4673, 0x30fa8922d89350d5ull}},  // HaydenOConnell
    {21, {7587, 0xa033201ed150289cull}},  // Margules4/Ideal/HC
    {24, {7923, 0x4326ae79a376aabbull}},  // SULFON
    {26, {7894, 0x5633e288606d8165ull}},  // Urea40
    {27, {6473, 0x34e35015bd220c48ull}},  // PSRK
    {28, {6266, 0x7c69729e683d1bc9ull}},  // ZSRK
    {29, {8670, 0x6a43072cad38048dull}},  // S2
    {30, {6640, 0x025f559498e2d34cull}},  // NGLPR
    {31, {6953, 0x900c689620f0e423ull}},  // APRD
    {32, {7501, 0xd54ac688f6686b70ull}},  // UNIFAC/Ideal/HC
    {33, {7821, 0x3d6d3b4749fe8c75ull}},  // Sour
    {37, {6334, 0x901a1fe58b9da0f0ull}},  // Steam95
    {39, {7655, 0x63017656be8f3894ull}},  // MargulesSOUR
    {40, {7797, 0x249951a30bc9d412ull}},  // MargulesU5
    {41, {7563, 0xd707663a2c3d9e73ull}},  // FATTY
    {42, {7206, 0x5a7f0781e0fb83d8ull}},  // ChaoSeader
    {43, {7239, 0x1837a71f30e7eea3ull}},  // GraysonStreed
    {44, {7913, 0x2c46df70c9cdd01full}},  // Urea50
    {45, {7818, 0x056b4d6e21e34f49ull}},  // Urea50LM
    {46, {7115, 0xb55fe489bb81d3aaull}},  // Benfield
    {47, {7344, 0xc977f31fa138ec41ull}},  // Amine
    {48, {7078, 0x8fa79036a11e40e8ull}},  // MaxwellBonell
    {49, {7032, 0x03ac5761739be00eull}},  // DIPA
    {50, {6867, 0x969f11c903235fa3ull}},  // MDEA
    {51, {7533, 0x004b8b5744092c6eull}},  // IdealLiquid/Ideal/Chemical
    {52, {7599, 0xe7825bb8ee568eafull}},  // Margules/Ideal/Chemical
    {53, {7577, 0x62b958faaf593482ull}},  // vanLaar/Ideal/Chemical
    {54, {7605, 0x886257a7d7cb035dull}},  // Margules4/Ideal/Chemical
    {55, {7567, 0xed08ca6095e61a47ull}},  // Wilson/Ideal/Chemical
    {56, {7600, 0x34586332c949293eull}},  // TKWilson/Ideal/Chemical
    {57, {7604, 0xa1adc13734ae786eull}},  // NRTL/Ideal/Chemical
    {58, {7576, 0x9cebc7566aae8f0full}},  // UNIQUAC/Ideal/Chemical
    {60, {7519, 0xce0b6b64006375d7ull}},  // UNIFAC/Ideal/Chemical
    {61, {7008, 0x07ba48fb02a8882full}},  // Urea6 (Cp and Cv of the carbamate-free mixture its H takes)
    {62, {6760, 0x0cbae5d948751003ull}},  // APRNGL
    {63, {5972, 0x44efa455ed41f84eull}},  // BWRS
    {64, {5932, 0xbbd0a7b3e750ea32ull}},  // BWR
    {65, {5930, 0x700f4455b83145d7ull}},  // LKP
    {66, {5890, 0xac98489a5092cc00ull}},  // LK
    {67, {7038, 0x529d84df46069f75ull}},  // APRLK
    {68, {6514, 0x9da9908647eedd14ull}},  // RefinerySRKLK
    {69, {6319, 0x0238983a99e2b35dull}},  // MSRKExp
    {70, {6313, 0x5841de92d4da92c3ull}},  // ESRK
    {71, {8538, 0xd5934957bd10af9eull}},  // Claus
    {72, {7031, 0x856353554a601ebdull}},  // Kalina
    {73, {6673, 0x67427506ba7b3a7dull}},  // PhysicalSolvent
    {74, {6892, 0xbadfd1427f127021ull}},  // RefineryAPR
    {75, {6276, 0x30791eff1c251d18ull}},  // GasWater
    {76, {7466, 0x9e10d60349b9dbf7ull}},  // TRAPP
    {77, {7292, 0xb459553d567cc475ull}},  // Amine2
    {78, {6394, 0x55d6573ba0840023ull}},  // GasWaterMK2
    {79, {4424, 0xf9c32915daa35c39ull}},  // IdealGasDimer
    {80, {7674, 0xe3eba7c81c1c334full}},  // KYRNRTLExtraction
    {81, {7328, 0xee3dcb6e97bce36aull}},  // NH3FlueGasTreating
    {82, {8258, 0x4548afd8cd37a410ull}},  // Gasification
    {83, {7302, 0x3ab799c858ff34baull}},  // ZADEvoreVI2
    {84, {6992, 0xd5875c98667dacb7ull}},  // BK10
    {85, {7095, 0xa0c54e7e2bfd9609ull}},  // SARARegularSolution
    {86, {7359, 0xa78ae8eb0f4f4e62ull}},  // APRHOB
    {87, {8398, 0x8922a45f4423314eull}},  // Gasification_2010
    {88, {7041, 0x3228e0c4064b7464ull}},  // KabadiDannerTwu
    {89, {6334, 0x6d3b57f88a77321cull}},  // Steam97
    {91, {6071, 0xb483d54a213dbd44ull}},  // KYRRefprop
};

TEST(BuiltinPackageTexts, EveryTextAsShipped)
{
    size_t composed = 0;
    for (const BuiltinPackageInfo& info : GetBuiltinPackageTable()) {
        if (info.text == nullptr) continue;
        ++composed;
        const char* text = info.text();
        const auto pin = kPins.find(info.id);
        ASSERT_NE(pin, kPins.end()) << info.packageName << " (" << info.id << ") has no pin";
        EXPECT_EQ(std::string(text).size(), pin->second.length) << info.packageName;
        EXPECT_EQ(Fnv1a(text), pin->second.hash) << info.packageName;
    }
    EXPECT_EQ(composed, kPins.size());
}

}  // namespace
