// Numbers in definition texts and reactor commands are read in the "C"
// locale whatever the host's: a decimal-comma locale gives the same values.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "MeaDefinitionSupport.h"
#include "models/amines/ExtendedReactorSupport.h"
#include "models/amines/SpeciationReactionList.h"
#include "models/amines/TovExtendedReactor.h"

namespace {

// Runs body under a decimal-comma locale and restores the host's.
template <class Body>
bool UnderDecimalComma(Body body)
{
    // The text is copied because a later setlocale call may overwrite the storage behind the
    // returned pointer.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // The same locale is spelled differently from host to host, so the second name is tried only
    // when the first is refused. A refused call leaves the locale as it was, so there is nothing
    // to restore and body has not run.
    if (std::setlocale(LC_ALL, "de_DE.utf8") == nullptr && std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        return false;
    body();
    std::setlocale(LC_ALL, saved.c_str());
    return true;
}

TEST(AmineTextsIgnoreTheHostLocale, DefinitionTextReadsTheSameNumbers)
{
    SpeciationReactionList plain;
    ASSERT_TRUE(aminetest::FillMeaDefinition(plain));
    SpeciationReactionList comma;
    bool filled = false;
    // The result is carried out through filled and checked only after the host's locale is back. A
    // false return means the locale is not installed, which skips the test instead of failing it.
    if (!UnderDecimalComma([&] { filled = aminetest::FillMeaDefinition(comma); })) GTEST_SKIP() << "no de_DE locale";
    ASSERT_TRUE(filled);
    ASSERT_EQ(comma.SpeciesCount(), plain.SpeciesCount());
    for (int i = 0; i < plain.SpeciesCount(); ++i) {
        // Equality is exact: the same text read by the same rules must give the same bits.
        EXPECT_EQ(comma.chargeTable[i], plain.chargeTable[i]) << i;
        EXPECT_EQ(comma.firstParameterTable[i], plain.firstParameterTable[i]) << i;
    }
    // This pins one value to its written number, since two equally misread lists would still
    // agree. A reader that stopped at the decimal point would give -692 here.
    EXPECT_DOUBLE_EQ(comma.firstParameterTable[4], -692.4383e+03);
    comma.EvaluateLnK(298.15);
    plain.EvaluateLnK(298.15);
    for (int r = 0; r < plain.ReactionCount(); ++r) EXPECT_EQ(comma.lnK[r], plain.lnK[r]) << r;
}

TEST(AmineTextsIgnoreTheHostLocale, ReactorCommandReadsTheSameNumbers)
{
    reactortest::ReactorPackage p(reactortest::WaterCo2Mea());
    ASSERT_EQ(p.Send("PUSHCOMPONENT H3O+ 0.92 1.40 1 1 0 END"), 1);
    ASSERT_EQ(p.Send("PUSHCOMPONENT OH- 0.68 0.99 1 -1 0 END"), 1);
    ASSERT_EQ(p.Send("SOLVENT 7732-18-5 END"), 1);
    ASSERT_EQ(p.Send("PUSHREACTION H2O 7732-18-5 -2 H3O+ 1 OH- 1 END 132.899 -13445.9 -22.4773 0 END KEYS "
                     "7732-18-5 END"),
              1);
    p.State(313.15, 50.0, {0.85, 0.03, 0.12});
    p.reactor->GetExtraVector();
    const double before = p.reactor->LnK(0);
    long sent = 0;
    // The state is not set again after the command, so the next GetExtraVector has to pick up the
    // new value by itself.
    if (!UnderDecimalComma([&] { sent = p.Send("DELTAV 0 0.02 END"); })) GTEST_SKIP() << "no de_DE locale";
    ASSERT_EQ(sent, 1);
    p.reactor->GetExtraVector();
    // The expected shift is 0.02 * 51.325 / (8.31439 * 313.15) = 1.0265 / 2603.65, about 3.94e-4.
    // Had 0.02 been read as 0, the shift would vanish and miss the 1e-12 tolerance by far.
    EXPECT_NEAR(p.reactor->LnK(0) - before, 0.02 * (101.325 - 50.0) / (8.31439 * 313.15), 1e-12);
}

}  // namespace
