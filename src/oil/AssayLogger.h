#pragma once
// The assay logger "kyrthermo.KYROil.KYRAssay" and its debug lines.
class Logger;

Logger* AssayLogger();
// Writes the line when the logger has the debug bit.
void AssayDebug(const char* line);
