/*
 * Checks that a compound whose temperature or pressure limits are missing fails the range check,
 * unless it is exempt. The first tests build records by hand, while the last one copies compounds
 * from the generated database into the Peng-Robinson layout and reads the limits back through both
 * the package and the record. In each case UpdateLimits has to run after the doubles are filled
 * and before IsWithinLimits is asked.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "compounds/KYRDataManager.h"
#include "compounds/KYRIndexedDatabase.h"
#include "compounds/TOVPureComponent.h"
#include "foundation/Constants.h"
#include "foundation/WordReader.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "properties/framework/texts/BuiltinPackageTexts.h"

namespace {

TEST(CompoundLimits, AnyMissingLimitFailsTheCheck)
{
    const double M = kUndefinedValue;
    struct Case {
        double minT, maxT, minP, maxP;
        bool within;
    };
    // The check is made at pressure 101.325 and temperature 300, which the first row encloses. The
    // next four rows each drop one limit and keep the other three satisfied, so only the missing
    // one can cause the failure.
    const Case cases[] = {
        {90.0, 600.0, 10.0, 5000.0, true},
        {M, 600.0, 10.0, 5000.0, false},  // read as a number it would be no lower bound at all
        {90.0, 600.0, M, 5000.0, false},
        {90.0, M, 10.0, 5000.0, false},
        {90.0, 600.0, 10.0, M, false},
        {M, M, M, M, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minT << " " << c.maxT << " " << c.minP << " " << c.maxP);
        TOVPureComponent record;
        record.AppendStringVariable(TOVFSStringVariable("CASN", "74-82-8"));
        const char* names[] = {"MinT", "MaxT", "MinP", "MaxP"};
        const double values[] = {c.minT, c.maxT, c.minP, c.maxP};
        for (int k = 0; k < 4; ++k) {
            TOVFSDoubleVariable v(names[k]);
            v.value = values[k];
            record.AppendDoubleVariable(v);
        }
        // The limits used by the check come from the double table through this call, so values
        // appended later would not count.
        record.UpdateLimits();
        EXPECT_EQ(record.IsWithinLimits(101.325, 300.0), c.within);
    }
}

TEST(CompoundLimits, ExemptCompoundPassesWithMissingLimits)
{
    TOVPureComponent water;
    // The CAS number is what makes this record exempt; nothing else in it could let the check
    // pass.
    water.AppendStringVariable(TOVFSStringVariable("CASN", "7732-18-5"));
    water.AppendDoubleVariable(TOVFSDoubleVariable("MinT"));
    water.UpdateLimits();
    EXPECT_EQ(water.MinT, kUndefinedValue);
    EXPECT_TRUE(water.IsWithinLimits(101.325, 300.0));
}

// The layout of the built-in Peng-Robinson definition.
TOVPureComponent* PengRobinsonMapping()
{
    const std::string text = PengRobinsonPackageText();
    const char* opener = "BeginComponentMapping";
    // The constructor expects the text after the opening word, so the cut is made just behind it.
    std::istringstream in(text.substr(text.find(opener) + std::strlen(opener)));
    WordReader reader(in, nullptr);
    return new TOVPureComponent(reader);
}

// A compound of the database the build wrote beside the library, copied
// field by field into the Peng-Robinson layout the way the thermo container
// fills a new compound.
TEST(CompoundLimitsFromDatabase, GeneratedCompoundsCarryMissingLimitsAsMissing)
{
    const std::string folder = TOVDB_LIBRARY_FOLDER;
    KYRDataManager manager;
    ASSERT_TRUE(KYRDataManager::ReadPhysCtesFile(folder + "/PhysCtes.bin", manager));
    // The record kind and keyed mode are set before the file is processed, because they govern how
    // its records are read.
    manager.SetRecordKind("ReaderFormat");
    manager.SetKeyed(true);
    ASSERT_TRUE(ProcessXMLFile(manager, folder + "/ReaderFormat.bin")) << manager.LastErrorText();
    ASSERT_TRUE(KYRDataManager::LoadIndexedDatabase(BuildDatabaseKey(), manager, folder + "/kyrpure"));

    TOVPropertyPackage package;
    package.SetCompoundMapping(PengRobinsonMapping());
    for (const char* name : {"Methane", "n-Decane"}) {
        SCOPED_TRACE(name);
        const int32_t record = manager.FindCompound(name);
        ASSERT_GE(record, 0);
        // The new record has the names of the mapping, and the loops below use them as database
        // keywords. The layout therefore decides which slot a value goes to.
        TOVPureComponent* c = package.NewCompound();
        for (int k = 0; k < c->StringCount(); ++k)
            c->SetStringValue(k, manager.GetCompoundString(c->StringPropertyAt(k).name, record));
        for (int k = 0; k < c->LongCount(); ++k)
            c->SetLongValue(k, manager.GetCompoundLong(c->LongPropertyAt(k).name, record));
        // A limit the database does not give arrives here as the missing value, and it must not
        // turn into zero on the way.
        for (int k = 0; k < c->DoubleCount(); ++k)
            c->SetDoubleValue(k, manager.GetCompoundDouble(c->DoublePropertyAt(k).name, record));
        c->UpdateLimits();
        // NewCompound has already added the record to the count, so the last index is the one just
        // filled.
        const int index = package.GetCompoundCount() - 1;
        package.AddCompound(index);

        // A real critical temperature shows that the copy worked, so the missing limits below are
        // not just the result of failed lookups.
        EXPECT_GT(c->DoublePropertyAt(c->GetDoubleIndex("CriticalTemperature")).value, 100.0);
        for (const char* limit : {"MinT", "MaxT", "MinP", "MaxP"})
            EXPECT_EQ(package.CompoundDoubleValue(index, package.FindCompoundDoublePropIndex(limit)), kUndefinedValue)
                << limit;
        EXPECT_EQ(c->MinT, kUndefinedValue);
        EXPECT_EQ(c->MaxP, kUndefinedValue);
        EXPECT_FALSE(c->rangeCheckExempt);
        // Missing limits must not act as an open range, so neither very low nor very high
        // temperatures may pass.
        for (const double T : {1.0, 300.0, 1e4})
            EXPECT_FALSE(c->IsWithinLimits(101.325, T)) << T;
    }
}

}  // namespace
