/*
 * Turns the compiled-in record texts into fluid objects, or fills a fluid the caller already has.
 * A record begins with its CAS number and a form letter, and those two tokens decide which record
 * is found and which class is built. Creating and filling both end in LoadFromRecord, which parses
 * the text, attaches reference fluids, sets the standard values and finishes the setup. A
 * reference fluid is loaded along the same path, so loading is recursive, and a file-wide depth
 * counter bounds it.
 */
#include "models/referencefluids/FluidCatalogue.h"

#include <cstdlib>
#include <string>

#include "foundation/StringFunctions.h"
#include "foundation/TextCursor.h"
#include "models/referencefluids/BWRFluid.h"
#include "models/referencefluids/EcsTransportRecord.h"
#include "models/referencefluids/PureECS.h"
#include "models/referencefluids/PureFluid.h"
#include "models/referencefluids/RecordTokens.h"

namespace {

const char* const kRecords[] = {
#include "ReferenceFluidRecords.inc"
};
constexpr int kRecordCount = static_cast<int>(sizeof kRecords / sizeof kRecords[0]);

struct ReferenceValues {
    // The CAS number as one integer without its hyphens: argon, 7440-37-1, is 7440371.
    int cas;
    double sRef, hRef;
};

// Ideal gas at 298.15 K and 100 kPa: entropy J/(mol K), enthalpy J/mol.
constexpr ReferenceValues kReferenceValues[] = {
    {7440371, 154.845, 6197},  {7664417, 192.774, 10045}, {106978, 309.91, 19260},  {124389, 213.795, 9364},
    {74840, 229.23, 11875},    {78784, 343.74, 22009},    {75285, 295.5, 17934},    {74828, 186.251, 10024},
    {7727379, 191.609, 8670},  {7782447, 205.147, 8683},  {74986, 270.31, 14741},   {115071, 266.73, 13548},
    {75694, 309.735, 16060},   {76131, 386.9, 23315},     {76142, 364.2, 22442},    {76153, 357.2, 21237},
    {76164, 332.185, 20255},   {75718, 300.897, 14866},   {306832, 352.6, 20143},   {2837890, 349.6, 18563},
    {354336, 332.6, 18497},    {75729, 285.353, 13782},   {811972, 317.4, 17063},   {75730, 261.419, 12731},
    {1717006, 318.9, 17129},   {75683, 307.2, 16124},     {420462, 287.4, 15340},   {75376, 282.7, 14049},
    {76197, 401.32, 27411},    {75456, 280.968, 12413},   {431890, 392.6, 257},     {75467, 259.657, 11564},
    {431630, 386.5, 242},      {690391, 371.6, 242},      {679867, 374.7, 225},     {460731, 365.6, 225},
    {75105, 246.698, 10690},   {593533, 222.843, 10135},  {115253, 400.51, 3082},   {7732185, 188.834, 9904},
};

int RecordCas(const char* record)
{
    TextCursor cursor(record);
    return RecordInt(cursor);
}

}  // namespace

int CatalogueRecordCount() { return kRecordCount; }
const char* CatalogueRecordAt(int index) { return index >= 0 && index < kRecordCount ? kRecords[index] : nullptr; }

const char* CatalogueRecord(int cas)
{
    // A linear scan that parses the first token of one record after another; if two records shared
    // a number, the earlier one would win.
    for (const char* record : kRecords)
        if (RecordCas(record) == cas) return record;
    return nullptr;
}

char GetCatalogueFormLetter(int cas)
{
    const char* record = CatalogueRecord(cas);
    if (record == nullptr) return 0;
    TextCursor cursor(record);
    NextTextToken(cursor);
    // The letter is the second token, so the CAS token has to be consumed first.
    const std::string letter = NextTextToken(cursor);
    return letter.empty() ? 0 : letter[0];
}

// Leaves sRef and hRef untouched when it returns false.
bool StandardReferenceValues(int cas, double& sRef, double& hRef)
{
    for (const ReferenceValues& row : kReferenceValues)
        if (row.cas == cas) {
            sRef = row.sRef;
            hRef = row.hRef;
            return true;
        }
    return false;
}

Fluid* CreateCatalogueFluid(int cas) { return CreateRecordFluid(CatalogueRecord(cas)); }

namespace {

// The catalogue's chains of referenced fluids end after three levels; a
// record that names itself, or a longer chain, stops here instead of
// recursing without end.
int gLoadDepth = 0;
// The counter is 0 for the outermost fluid and goes up by one around a nested load, so references
// exist at depths 1 to 4 and a fluid at depth 4 gets none.
constexpr int kMaxLoadDepth = 4;

PureFluid* NewFluidOfLetter(const std::string& letter)
{
    if (letter == "F" || letter == "E") return new PureFluid();
    if (letter == "B") return new BWRFluid();
    return nullptr;
}

// A BWR fluid only where the section names "BWR" and the referenced record
// carries that equation; any other reference, a Helmholtz one named "BWR"
// included, is a pure fluid, which evaluates every form.
void AttachCorrespondingStatesReference(PureFluid* fluid)
{
    auto* ecs = dynamic_cast<PureECS*>(fluid->form);
    // The cast is null for a form that is not corresponding-states, and such a fluid needs no
    // reference here.
    if (ecs == nullptr || gLoadDepth >= kMaxLoadDepth) return;
    const bool bwr = CStringStartsWith(ecs->referenceWord.c_str(), "BWR") && GetCatalogueFormLetter(ecs->referenceCas) == 'B';
    PureFluid* reference = bwr ? new BWRFluid() : new PureFluid();
    ecs->SetReferenceFluid(reference);
    ++gLoadDepth;
    LoadCatalogueFluid(reference, ecs->referenceCas);
    --gLoadDepth;
}

// The order matters: the form must be parsed before its reference can be attached, and both the
// reference and the standard values are in place when FinishSetup runs.
void LoadFromRecord(PureFluid* fluid, const char* record, int cas)
{
    fluid->LoadRecord(record);
    AttachCorrespondingStatesReference(fluid);
    double s = 0.0, h = 0.0;
    if (StandardReferenceValues(cas, s, h)) {
        fluid->standardEntropy = s;
        fluid->standardEnthalpy = h;
    }
    fluid->FinishSetup();
    AttachTransportReference(fluid);
}

}  // namespace

// Reads the two leading tokens only to choose the class and the row of standard values; LoadRecord
// then gets the whole text from its start.
Fluid* CreateRecordFluid(const char* record)
{
    if (record == nullptr) return nullptr;
    TextCursor cursor(record);
    const int cas = RecordInt(cursor);
    PureFluid* fluid = NewFluidOfLetter(NextTextToken(cursor));
    if (fluid != nullptr) LoadFromRecord(fluid, record, cas);
    return fluid;
}

void LoadCatalogueFluid(PureFluid* fluid, int cas)
{
    const char* record = CatalogueRecord(cas);
    // An unknown CAS number leaves the fluid as it was constructed, without an error.
    if (record == nullptr || fluid == nullptr) return;
    LoadFromRecord(fluid, record, cas);
}

void AttachTransportReference(PureFluid* fluid)
{
    EcsTransportRecord* ecs = fluid != nullptr ? fluid->ecsTransport : nullptr;
    if (ecs == nullptr || ecs->refCas == 0 || gLoadDepth >= kMaxLoadDepth) return;
    // The record owns its reference, so an earlier one is freed before it is replaced and a
    // repeated call does not leak.
    delete ecs->reference;
    ecs->reference = new PureFluid();
    ++gLoadDepth;
    LoadCatalogueFluid(ecs->reference, ecs->refCas);
    --gLoadDepth;
}
