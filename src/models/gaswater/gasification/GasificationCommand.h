#pragma once
// The gasification commands a host sends through the package: the species
// and ash lists, the make-up of an ash, and the pseudo-component of a fuel
// from its ultimate analysis.
//   "GETSPECIESFORTABLE"        every species name followed by ";"
//   "GETASHLIST"                "UnknownAsh;"
//   "GETASHCOMPOSITION name"    the ash's species and mass percentages
//   "CALCULATEPSEUDOPROPERTIES" then ";"-separated key and value tokens:
//       "MW" value, "LHV" or "HHV" value, "OxygenBalanceStyle" integer,
//       "UnknownAsh" value (ignored), or a species name and its mass amount.
//   The command word ends at the first blank and the first token holds
//   whatever follows it, so a host writes a blank and a ";" after the word:
//   "CALCULATEPSEUDOPROPERTIES ;MW;100;HHV;25000;gCARBON;60;...".
#include <string>

struct GasificationCaller {
    int oxygenBalanceStyle = 0;
};

// Runs the command named by the first word of the text. False, with the
// reason in result and status "Error", for an unknown or missing word, an
// ash other than "UnknownAsh" (result "-12321"), and a pseudo-component
// request without "MW", with a key it does not know, a key without a value
// or a value that is no number or outside what its quantity can be (MW
// above 0; heating values and amounts not negative).
bool GasificationCommand(std::string& result, std::string& status, GasificationCaller& caller,
                         const std::string& command);
// 0 when the command ran, -1 when it failed or raised.
long RunGasificationCharacterization(std::string& result, std::string& status, const std::string& command);
