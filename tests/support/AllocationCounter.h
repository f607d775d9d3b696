#pragma once
// Counts global operator new calls in the unit-test binary, so tests can show
// that hot paths allocate nothing once set up.
namespace tov::test {

long AllocationCount();

}  // namespace tov::test
