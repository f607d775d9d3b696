#pragma once
// Counts global operator new calls in the unit-test binary, so tests can show
// that hot paths allocate nothing once set up.
namespace tov::test {

long AllocationCount();
// Bytes asked of operator new so far; the difference across a call bounds the
// memory it sized from its arguments.
long long AllocatedBytes();
// The throwing allocation after the next n fails once with std::bad_alloc;
// a negative n disarms. A planted fault for the exception-boundary tests.
void FailAllocationAfter(long n);

}  // namespace tov::test
