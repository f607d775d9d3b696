/*
 * Feeds hand-written record text to PureFluid::LoadRecord and checks where the dielectric,
 * viscosity, thermal-conductivity and TECS sections put their numbers. Each record is kHeader, the
 * sections under test and kTail, read token by token, so the order and number of values in a
 * string are the layout being tested. The layout tests compare distinctive values with the slots
 * they belong in, then call ExpectTailRead to show that the next section was still found. The last
 * test gives counts that do not fit and expects an error status with nothing stored.
 */
#include <gtest/gtest.h>

#include <string>

#include "models/referencefluids/DielectricRecord.h"
#include "models/referencefluids/EcsTransportRecord.h"
#include "models/referencefluids/FluidCatalogue.h"
#include "models/referencefluids/PureFluid.h"
#include "models/referencefluids/ThermalConductivityRecord.h"
#include "models/referencefluids/ViscosityRecord.h"

namespace {

// Ends in a space so that a section keyword can be appended directly.
const std::string kHeader = "7 F 10. 100. 200. 300. 5000. 10. 0.1 0. OTH 300. 1. 0. 0. ";
// A surface-tension section after the one under test shows that the reader
// left the cursor where the next section starts.
const std::string kTail = " STN ST1 100. 300. 1 0.05 1.25";

// n repetitions of a row text.
std::string Rows(int n, const std::string& row)
{
    // Each copy is followed by a space, so the next token joins straight on: Rows(2, "7.") gives
    // "7. 7. ".
    std::string text;
    for (int i = 0; i < n; ++i) text += row + " ";
    return text;
}

// A section reader that takes one token too many swallows the STN keyword, and this check fails.
// The ASSERT returns from this helper alone, before the null pointer is used; the calling test
// carries on.
void ExpectTailRead(const PureFluid& fluid)
{
    ASSERT_NE(fluid.surfaceTension, nullptr);
    EXPECT_EQ(fluid.surfaceTension->count, 1);
    EXPECT_EQ(fluid.surfaceTension->exponent[0], 1.25);
}

}  // namespace

TEST(TransportRecord, DielectricSection)
{
    PureFluid fluid;
    // Two values, Tred, Dred and Pred come before six counts. Counts 1 1 0 0 0 0 announce two rows
    // of four numbers, so row 1 is 0.25 0. 1. 1., with a[1] its first value and p[1] its last. The
    // joined string is a temporary that dies with this statement, so nothing checked below may
    // point into it.
    fluid.LoadRecord((kHeader + "DE DE1 0. 0. 273.16 1000. 1. 1 1 0 0 0 0 0.5 1. 2. 0. 0.25 0. 1. 1." + kTail).c_str());
    ASSERT_NE(fluid.dielectric, nullptr);
    const DielectricRecord& de = *fluid.dielectric;
    // The record holds the fluid's address, so it is valid only while that object stays in place.
    EXPECT_EQ(de.fluid, &fluid);
    EXPECT_EQ(de.word, "DE1");
    EXPECT_EQ(de.Tred, 273.16);
    EXPECT_EQ(de.Dred, 1000.0);
    EXPECT_EQ(de.Pred, 1.0);
    EXPECT_EQ(de.counts[0], 1);
    EXPECT_EQ(de.counts[1], 1);
    EXPECT_EQ(de.a[1], 0.25);
    EXPECT_EQ(de.d[0], 2.0);
    EXPECT_EQ(de.p[1], 1.0);
    ExpectTailRead(fluid);
    EXPECT_EQ(fluid.recordStatus, 0);
}

// VS1 with a collision-integral block: rows run on across the groups, and
// the block goes into the fluid.
TEST(TransportRecord, ViscosityLayouts)
{
    PureFluid vs1;
    // The residual part opens with six counts, -2 1 0 0 0 1. The negative first count still stands
    // for two close-packed rows, 1.1 0. and 2.2 -0.5. After NUL comes the collision block: two
    // values, the count 2, then two coefficient and exponent pairs.
    vs1.LoadRecord((kHeader + "VIS VS1 100. 700. 50000. 50. 1 CI1 0.3573 386. 1. 0.02 0.5 0.5 "  // dilute
                              "1 100. 0.6 -0.8 -1.5 "                                             // initial
                              "-2 1 0 0 0 1 400. 14. 1. 1.1 0. 2.2 -0.5 "                         // close-packed
                              "3.3 1. 2. 0. 1 "                                                   // simple
                              "4.4 1. 1. 2 NUL "                                                  // exponential
                              "0. 0. 2 4.99 0 -0.61 1" +
                   kTail)
                     .c_str());
    ASSERT_NE(vs1.viscosity, nullptr);
    EXPECT_EQ(vs1.viscosityWord, "VS1");
    const ViscosityRecord& v = *vs1.viscosity;
    EXPECT_EQ(v.collisionWord, "CI1");
    EXPECT_EQ(v.sigma, 0.3573);
    EXPECT_EQ(v.epsilonOverK, 386.0);
    EXPECT_EQ(v.etaRedDilute, 0.02);
    EXPECT_EQ(v.BRed, 0.6);
    EXPECT_EQ(v.nClosePacked, -2);
    EXPECT_EQ(v.DredResidual, 14.0);
    // All groups share one row index: 0 dilute, 1 initial, 2 and 3 close-packed, 4 simple, 5
    // exponential. Printing k on failure names the row.
    struct Row {
        int k;
        double a, t;
    } rows[] = {{0, 0.5, 0.5}, {1, -0.8, -1.5}, {2, 1.1, 0.0}, {3, 2.2, -0.5}, {4, 3.3, 1.0}, {5, 4.4, 1.0}};
    for (const Row& r : rows) {
        EXPECT_EQ(v.a[r.k], r.a) << r.k;
        EXPECT_EQ(v.t[r.k], r.t) << r.k;
    }
    EXPECT_EQ(v.l[4], 1);
    EXPECT_EQ(v.d[5], 1.0);
    EXPECT_EQ(v.l[5], 2);
    EXPECT_EQ(v.closingWord, "NUL");
    EXPECT_EQ(vs1.collision.firstCount, 2);
    EXPECT_EQ(vs1.collision.firstCoefficient[1], -0.61);
    EXPECT_EQ(vs1.collision.firstExponent[1], 1);
    ExpectTailRead(vs1);

    PureFluid vs2;
    // VS2 states no row counts: a fixed run of twelve values follows 0.5. Its CI2 block lists
    // coefficients without exponents, so 3 0.1 0.2 0.3 puts 0.3 in secondCoefficient[2].
    vs2.LoadRecord(
        (kHeader + "VIS VS2 90. 500. 100000. 30. CI2 0.37 168. 0.1 0.5 " + Rows(12, "7.") + "NUL 0. 0. 3 0.1 0.2 0.3" + kTail).c_str());
    ASSERT_NE(vs2.viscosity, nullptr);
    EXPECT_EQ(vs2.viscosity->t[0], 0.5);
    EXPECT_EQ(vs2.viscosity->a[12], 7.0);
    EXPECT_EQ(vs2.viscosity->closingWord, "NUL");
    EXPECT_EQ(vs2.collision.secondCount, 3);
    EXPECT_EQ(vs2.collision.secondCoefficient[2], 0.3);
    ExpectTailRead(vs2);

    // VS0: a fluid word, then rows of five for all the residual groups; no block follows.
    PureFluid vs0;
    // All eight counts come ahead of the collision word here. The one dilute row takes index 0 and
    // the five simple rows take 1 to 5, hence a[5] is 9.
    vs0.LoadRecord((kHeader + "VIS VS0 117. 1000. 50000. 50. R23 1 0 0 5 0 0 0 0 CI1 0.4 243. 1. 1. 1. 0.5 300. 10. 1. " +
                    Rows(5, "9. 0. 0. 0. 0") + "NUL" + kTail)
                       .c_str());
    ASSERT_NE(vs0.viscosity, nullptr);
    EXPECT_EQ(vs0.viscosity->fluidWord, "R23");
    EXPECT_EQ(vs0.viscosity->nSimple, 5);
    EXPECT_EQ(vs0.viscosity->a[5], 9.0);
    EXPECT_EQ(vs0.collision.firstCount, 0);
    ExpectTailRead(vs0);

    // Any other word reads nothing: its tokens are stepped over.
    PureFluid vs3;
    vs3.LoadRecord((kHeader + "VIS VS3 1. 2. 3." + kTail).c_str());
    ASSERT_NE(vs3.viscosity, nullptr);
    // Tmax at 0 shows that even the leading numbers, which the other layouts take as limits, were
    // not stored.
    EXPECT_EQ(vs3.viscosity->limits.Tmax, 0.0);
    ExpectTailRead(vs3);
}

TEST(TransportRecord, ConductivityLayouts)
{
    // TC1 ending with a word that has no block.
    PureFluid tc1;
    // Counts 2 1 give three dilute rows of two values, at indices 0 to 2. Residual counts 2 0 add
    // two rows of four at 3 and 4, so 0.2 1. 2. 2. gives a[4] = 0.2 and l[4] = 2.
    tc1.LoadRecord((kHeader + "TCX TC1 196. 700. 100000. 50. 2 1 405.4 0.001 0.5 0. 1.5 1. 2. 0. 2 0 405.4 13.2 0.001 "
                              "0.1 0. 1. 0. 0.2 1. 2. 2. NH3" +
                    kTail)
                       .c_str());
    ASSERT_NE(tc1.conductivity, nullptr);
    const ThermalConductivityRecord& c = *tc1.conductivity;
    EXPECT_EQ(tc1.conductivityWord, "TC1");
    EXPECT_EQ(c.limits.Tmax, 700.0);
    EXPECT_EQ(c.lambdaRedDilute, 0.001);
    EXPECT_EQ(c.a[1], 1.5);  // second dilute numerator row
    EXPECT_EQ(c.a[2], 2.0);  // the denominator row follows
    EXPECT_EQ(c.a[4], 0.2);
    EXPECT_EQ(c.l[4], 2.0);
    EXPECT_EQ(c.enhancementWord, "NH3");
    ExpectTailRead(tc1);

    // A TK3 block writes its limits over the section's and keeps its parameters as first row values.
    PureFluid tk3;
    // The TK3 word follows the residual counts 0 0 at once: without rows, the text has no reducing
    // values either. Of the nine single parameters, counted from 0, 1.5e-10 is number 5 and 608.1
    // number 8.
    tk3.LoadRecord((kHeader + "TCX TC1 196. 700. 100000. 50. 1 0 405.4 0.001 1. 0. 0 0 TK3 200. 800. 90000. 40. 9 0 0 0 1. 1. 1. "
                              "0.63 1.239 1.03 0.063 1. 1.5e-10 0.06 5e-10 608.1" +
                    kTail)
                       .c_str());
    ASSERT_NE(tk3.conductivity, nullptr);
    EXPECT_EQ(tk3.conductivity->limits.Tmin, 200.0);
    EXPECT_EQ(tk3.conductivity->limits.Dmax, 40.0);
    EXPECT_EQ(tk3.conductivity->enhancement.counts[0], 9);
    EXPECT_EQ(tk3.conductivity->enhancement.rows[5][0], 1.5e-10);
    EXPECT_EQ(tk3.conductivity->enhancement.rows[8][0], 608.1);
    ExpectTailRead(tk3);

    // TC0 rows carry an integer; a TK1 block has plain and exponential rows.
    PureFluid tc0;
    // TK1 counts 1 0 1 0 give one plain row, five reals and an integer, and one exponential row.
    // The latter starts at -100.; the 300. 10. before it is not part of rows[1]. Its integers 4
    // and 2 are stored in text order.
    tc0.LoadRecord((kHeader + "TCX TC0 117. 1000. 50000. 50. R23 0 0 7 0 300. 10. 1. " + Rows(7, "5. 0. 0. 0. 3") +
                    "TK1 118. 900. 40000. 45. 1 0 1 0 300. 10. 1. 1. 2. 3. 4. 5. 6 300. 10. -100. -1. 4 0. 0. 2" + kTail)
                       .c_str());
    ASSERT_NE(tc0.conductivity, nullptr);
    EXPECT_EQ(tc0.conductivity->fluidWord, "R23");
    EXPECT_EQ(tc0.conductivity->rowIntegers[6], 3);
    const EnhancementBlock& tk1 = tc0.conductivity->enhancement;
    EXPECT_EQ(tk1.rows[0][4], 5.0);
    EXPECT_EQ(tk1.rowIntegers[0][0], 6);
    EXPECT_EQ(tk1.rows[1][0], -100.0);
    EXPECT_EQ(tk1.rowIntegers[1][0], 4);
    EXPECT_EQ(tk1.rowIntegers[1][1], 2);
    EXPECT_EQ(tc0.conductivity->limits.Tmin, 118.0);
    ExpectTailRead(tc0);

    PureFluid tc3;
    // Like VS2, TC3 is read without counts: 0.5 goes to t[2] and the last of the 23 repeated
    // values to a[25].
    tc3.LoadRecord((kHeader + "TCX TC3 90. 500. 100000. 30. 0.37 168. 0.1 0.5 " + Rows(23, "2.") + "NUL" + kTail).c_str());
    ASSERT_NE(tc3.conductivity, nullptr);
    EXPECT_EQ(tc3.conductivity->t[2], 0.5);
    EXPECT_EQ(tc3.conductivity->a[25], 2.0);
    EXPECT_EQ(tc3.conductivity->enhancementWord, "NUL");
    ExpectTailRead(tc3);

    // Limits of the transport models come from their records.
    double Tmin, Tmax, Dmax, Pmax;
    tc1.GetLimits("TCX", nullptr, Tmin, Tmax, Dmax, Pmax);
    EXPECT_EQ(Tmax, 700.0);
    EXPECT_EQ(Dmax, 50.0);
    int ierr = 0;
    tc1.CheckLimits("ETA", 300.0, 1.0, 0.0, nullptr, Tmin, Tmax, Dmax, Pmax, ierr, nullptr);
    EXPECT_GT(ierr, 0);  // no viscosity model: out of range
}

TEST(TransportRecord, EcsSectionAndModelWords)
{
    // Placed before TECS in the record, because R in the TECS record matches the fluid's gas
    // constant once an equation has been read and is 8.314472 otherwise.
    const std::string eos = "EOS FEQ 100. 500. 1000. 30. CPP 10. 100. 1. 20. 200. 0.1 300. 5000. 10. 300. 10. 8.3 1 5 0 0 0 0 0.5 1. 1. 0. 1. ";
    // The count 1 gives one fint row, 3 0 0 three psi rows of four values, and 1 0 0 one chi row;
    // psi[2][2] is therefore the 2. in 0.047 0. 2. 0. The text stops before the closing word so
    // that each record can add its own.
    const std::string tecs = "TECS 100. 500. 1000. 30. 7732185 1 0.45 250. 1 0.0012 0. 0. 0. 3 0 0 1.34 0. 0. 0. -0.26 0. 1. 0. "
                             "0.047 0. 2. 0. 1 0 0 1.1 0. 0. 0. ";
    PureFluid only;
    only.LoadRecord((kHeader + eos + tecs + "TK6 110. 490. 900. 29. 9 0 0 0 1. 1. 1. 0.63 1.24 1.01 0.065 1. 2e-10 0.05 6e-10 450." + kTail)
                        .c_str());
    ASSERT_NE(only.ecsTransport, nullptr);
    const EcsTransportRecord& e = *only.ecsTransport;
    // With neither a VIS nor a TCX section in the record, TECS sets both model words.
    EXPECT_EQ(only.viscosityWord, "ECS");
    EXPECT_EQ(only.conductivityWord, "ECS");
    EXPECT_EQ(e.target, &only);
    EXPECT_EQ(e.refCas, 7732185);
    EXPECT_EQ(e.ljMode, 1);
    EXPECT_EQ(e.epsilonOverK, 250.0);
    EXPECT_EQ(e.fint[0][0], 0.0012);
    EXPECT_EQ(e.nPsi[0], 3);
    EXPECT_EQ(e.psi[2][2], 2.0);
    EXPECT_EQ(e.chi[0][0], 1.1);
    EXPECT_EQ(e.R, only.GetGasConstant(nullptr));
    EXPECT_EQ(e.enhancementWord, "TK6");
    EXPECT_EQ(e.limits.Tmin, 110.0);
    EXPECT_EQ(e.enhancement.rows[8][0], 450.0);
    ExpectTailRead(only);

    // The named reference fluid is a catalogue fluid owned by the record.
    AttachTransportReference(&only);
    ASSERT_NE(only.ecsTransport->reference, nullptr);
    EXPECT_EQ(only.ecsTransport->reference->casNumber, 7732185);
    EXPECT_NE(only.ecsTransport->reference->form, nullptr);

    // With a viscosity section only the conductivity word changes; a second
    // TECS section replaces the first.
    PureFluid withVis;
    withVis.LoadRecord((kHeader + "VIS VS3 " + tecs + "NUL " + tecs + "NUL" + kTail).c_str());
    EXPECT_EQ(withVis.viscosityWord, "VS3");
    EXPECT_EQ(withVis.conductivityWord, "ECS");
    ASSERT_NE(withVis.ecsTransport, nullptr);
    EXPECT_EQ(withVis.ecsTransport->R, 8.314472);  // no equation read before it
    ExpectTailRead(withVis);
}

// Counts past a table's capacity refuse the section: nothing is stored and
// the loader reports it.
TEST(TransportRecord, OverCapacityRefused)
{
    // The rows that a bad count announces are not supplied. Some cases spread the excess over
    // counts that share one row index: VS1 residual has -20 and 19, 39 rows in all, the total VS0
    // states in one count, and TC1's 30 and 21 make the 51 of TC0.
    struct Case {
        const char* what;
        std::string section;
    } cases[] = {
        {"DE rows", "DE DE1 0. 0. 1. 1. 1. 10 5 0 0 0 0"},
        {"DE negative", "DE DE1 0. 0. 1. 1. 1. -1 0 0 0 0 0"},
        {"VS1 rows", "VIS VS1 1. 2. 3. 4. 39 NUL 0.3 100. 1. 1."},
        {"VS1 residual", "VIS VS1 1. 2. 3. 4. 0 0 -20 19 0 0 0 0 1. 1. 1."},
        {"VS0 rows", "VIS VS0 1. 2. 3. 4. R23 0 0 0 39 0 0 0 0 1. 1. 1."},
        {"CI1 terms", "VIS VS2 1. 2. 3. 4. CI1 0.3 100. 1. 1. " + Rows(12, "1.") + "NUL 0. 0. 16"},
        {"CI2 terms", "VIS VS2 1. 2. 3. 4. CI2 0.3 100. 1. 1. " + Rows(12, "1.") + "NUL 0. 0. 15"},
        {"TC1 rows", "TCX TC1 1. 2. 3. 4. 30 21 1. 1."},
        {"TC0 rows", "TCX TC0 1. 2. 3. 4. R23 0 0 51 0"},
        {"TK3 rows", "TCX TC1 1. 2. 3. 4. 0 0 0 0 TK3 1. 2. 3. 4. 41 0 0 0"},
        {"TECS rows", "TECS 1. 2. 3. 4. 0 0 0.3 100. 21"},
        {"TECS psi", "TECS 1. 2. 3. 4. 0 0 0.3 100. 0 15 6 0"},
    };
    for (const Case& c : cases) {
        PureFluid fluid;
        fluid.LoadRecord((kHeader + c.section + " " + kTail).c_str());
        EXPECT_NE(fluid.recordStatus, 0) << c.what;
        // In the CI1, CI2 and TK3 cases only the trailing block is too large, yet the viscosity or
        // conductivity record read before it must be gone as well.
        EXPECT_EQ(fluid.dielectric, nullptr) << c.what;
        EXPECT_EQ(fluid.viscosity, nullptr) << c.what;
        EXPECT_EQ(fluid.conductivity, nullptr) << c.what;
        EXPECT_EQ(fluid.ecsTransport, nullptr) << c.what;
        // The collision terms live in the fluid itself, so a null viscosity record does not show
        // that they are empty.
        EXPECT_EQ(fluid.collision.firstCount + fluid.collision.secondCount, 0) << c.what;
    }
}
