#pragma once
// The built-in fluid records, keyed by CAS number, and the construction of
// fluids from them.

class Fluid;
class PureFluid;

// Form letter of the record whose first token equals cas; 0 when none does.
char GetCatalogueFormLetter(int cas);
// A new fluid of the record's class, loaded and set up; null when no record
// has that CAS number or its form is not evaluated here. The caller owns it.
Fluid* CreateCatalogueFluid(int cas);
// The same from a record text: a BWRFluid for form letter B, a PureFluid for
// F and E (with the reference fluid of its corresponding-states form); null
// for another letter or no text.
Fluid* CreateRecordFluid(const char* record);
// Fills a freshly constructed fluid from the catalogue; nothing when no
// record has that CAS number.
void LoadCatalogueFluid(PureFluid* fluid, int cas);
// Gives a loaded fluid's transport-ECS record its reference fluid (a new
// catalogue fluid, owned by the record) when the record names one.
void AttachTransportReference(PureFluid* fluid);
// The record text of a CAS number, or null.
const char* CatalogueRecord(int cas);
// Shipped records, for tests and tools.
int CatalogueRecordCount();
const char* CatalogueRecordAt(int index);
// The standard reference entropy and enthalpy of a catalogue fluid; false
// when cas is not in the table.
bool StandardReferenceValues(int cas, double& sRef, double& hRef);
