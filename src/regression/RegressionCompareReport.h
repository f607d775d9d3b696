#pragma once
// The comparison of a one-component property set's experimental data with
// what existing property packages predict, without fitting anything.
#include <string>

class KYRPropertySet;

// For a function fit (one component): for every compare package the report
// header and basis, then one table per data set, appended to the set's
// compare-report text. Nothing for any other property set.
void AppendCompareReport(KYRPropertySet& set);
// The table of data set b against compare package a: always plain text.
std::string CompareDataSet(KYRPropertySet& set, size_t a, size_t b);
// Unit and short code of a property name in the table labels; empty texts
// for a name the comparison does not know.
std::string PropertyUnit(const std::string& property);
std::string PropertyCode(const std::string& property);
