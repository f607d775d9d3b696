#pragma once
// Definition texts of the built-in packages, one function per text. Each
// returns a string literal, so a text is usable from any static initialiser.
// A model family adds its texts here (or in a file of its own) and names the
// function in the registry's built-in table.

// Entry 1, "Peng-Robinson".
const char* PengRobinsonPackageText();

// Entry 79, "IdealGasDimer" (IdealGasDimerPackageText.cpp).
const char* IdealGasDimerPackageText();
