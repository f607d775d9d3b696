/*
 * TovPkg: thermodynamic and physical-property library, C interface.
 *
 * Every export takes its scalars by pointer and writes its return code to its
 * last argument: 0 for success, negative for failure, positive for warnings
 * and counts where an export documents them. The codes are 32-bit values held
 * in a C long; failure codes are sign-extended so that "negative means
 * failure" holds on every platform.
 *
 * Threads: every export may be called from any thread. Calls take turns on
 * one process-wide lock, so they never overlap or corrupt one another, but
 * they do not run in parallel either: N threads give at best the throughput
 * of one (a thread that calls back to back keeps its turn; one that has
 * waited a few milliseconds gets the next). The last message and return
 * code are kept per calling thread: TovMessageString and
 * TovMethodReturnCode answer for the calling thread's own last call. A host
 * callback made during a call may itself call the library on the same
 * thread; it must not wait for another thread that calls the library, since
 * that thread waits for the lock the callback's call holds.
 *
 * Argument rules, applied by every export before it does any work:
 * - a count or capacity must lie within 0 and TOV_MAX_COUNT
 *   (TOV_MAX_PHASE_COUNT for counts of phases; what the call can use, such
 *   as the package's compound count, where an export says so), and its
 *   pointer must not be null unless the export allows it; nothing is sized
 *   from a count before it passes;
 * - a buffer size (a text size, the length of a text buffer or of each text
 *   of a list) only bounds what the call writes: any size of 0 or more is
 *   accepted, nothing is written past it, and a positive size with a null
 *   text buffer is refused (a list of texts may be null where the export
 *   counts without it);
 * - a size or count pointer may be null only where the export says so or
 *   where its buffer, list or array is null too (the call then copies or
 *   stores nothing of that kind); beside a given buffer it is refused;
 * - a length or count passed by value obeys the rule of one passed by
 *   pointer (TOV_MAX_COUNT; in tovpkg_vb.h a call with no code gives null);
 * - a temperature (K) or pressure (kPa) given in internal units must be a
 *   finite number above 0 and at most TOV_MAX_TEMPERATURE or
 *   TOV_MAX_PRESSURE (far above any model's range); a model's own narrower
 *   limits keep their own codes and messages;
 * - a fraction, share, curve limit, step or coefficient must be finite;
 * - a package handle must name a live package, an object handle a registered
 *   object of it; where a negative handle has a meaning of its own (the
 *   configuration, basis and thermo-variable calls), a null handle pointer is
 *   refused rather than read as -1.
 * A refused count, number or pointer fails with E_INVALIDARG, a refused
 * handle with E_FAIL, each with a message naming the export and argument.
 * Silent successes kept by design: TovReactObject on a handle that names no
 * live object returns 0 with no effect; TovTestFlash counts withSolid and
 * othersCount below 1 as 0; the reaction-list exports (TovGetRxnCount,
 * TovSetRxnCoeffs, TovGetRxnCoeffs, TovGetRxnDesc) on a deleted package give
 * 0; TovMixTwoObjects and TovSplitObject on a deleted package give 0 and
 * change nothing; TovDeletePkg on a deleted handle succeeds; a negative count
 * to TovSetRxnCoeffs stores no coefficients; TovMessageString with a length
 * of 0 or less copies nothing (it has no code to fail with), and so does
 * TovWideStringToUtf8 with a size of 0 or less (it answers 0); a negative
 * handle (-1 or LONG_MIN alike) in the configuration, basis and
 * thermo-variable calls reads or writes the process-wide settings;
 * TovAddPhaseIdentifierRule gives 0 in every case, before start-up too (its
 * rules are process-wide; a null argument reads as 0, the handle as -1);
 * TovCustomCommand answers the keys that use no package whatever the handle
 * (never issued or deleted alike), and "GetStoreData" of a handle with no
 * stored text gives an empty text; VBRegressionFromFile accepts any handle
 * and never reads it (the case file names its packages); binary-pair
 * positions outside the matrix (negative ones too) read 0 and write nothing;
 * TovModifyInteractionMatrix with a mode other than 0, 1 and 2 changes
 * nothing; TovGetCompoundNamesFromCriteria with a database index of -1
 * searches the last database, below -1 every one, and at or above the count
 * none; TovSelectedCompoundStringProperty with a position outside the
 * package's compounds gives an empty text; TovTrayTowerEfficiencyMethods
 * copies at most the two methods whatever the count; TovEquilibriumFlash
 * skips setting numbers outside -16 to 20.
 */
#ifndef TOVPKG_H
#define TOVPKG_H

#if defined(_WIN32)
#  if defined(TOVPKG_BUILDING_LIBRARY)
#    define TOVPKG_API __declspec(dllexport)
#  else
#    define TOVPKG_API __declspec(dllimport)
#  endif
#else
#  define TOVPKG_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Return codes. */
#define TOV_S_OK 0L
#define TOV_E_FAIL (-2147467259L)       /* 0x80004005 */
#define TOV_E_INVALIDARG (-2147024809L) /* 0x80070057 */
/* TovOil: the command ran to its end but reports a failure (status
 * "Error"), as a failed "Cut" or a "Recall" of a text that is no oil does. */
#define TOV_S_OIL_REPORTED_FAILURE 1L
/* A call that copies a reply text or list into the caller's buffers (a
 * result, status, name, description or list entry) and had to cut one of
 * them to its buffer size gives this code in place of 0 or a warning: the
 * text is kept cut as documented, but it is not the whole answer (a number
 * cut to fewer digits reads as another number). Call again with larger
 * buffers. A failure keeps its negative code. TovMessageString has no code
 * and keeps cutting silently; the exports that report the size they need
 * (TovGetPkgConfigCommand, TovGetListPkgConfigCommands, TovRenderTokenObj,
 * TovGetTokenObjVarNames, TovGetTokenObjChildNames,
 * TovDatabaseDefaultStructure) keep their
 * codes and report that size. */
#define TOV_S_TEXT_CUT 100001L

/* Ceilings of the argument rules. */
#define TOV_MAX_COUNT 1000000L
#define TOV_MAX_PHASE_COUNT 100L /* liquids or further phases of a flash */
#define TOV_MAX_DIGITS 40L        /* significant digits of a display text */
#define TOV_MAX_TEMPERATURE 1.0e6 /* K */
#define TOV_MAX_PRESSURE 1.0e9    /* kPa */

/* Ceilings of the counts read from command texts and case files, checked
 * before any work: a count there obeys TOV_MAX_COUNT unless a narrower
 * ceiling below names it. A value beyond its ceiling fails the command with
 * a message naming the value and the ceiling. */
#define TOV_MAX_TABLE_POINTS 1000000L /* states of one property table, GRID or LIST */
#define TOV_MAX_OIL_CUTS 200L         /* cuts of one oil assay or range, NUMBEROFCUTS (each cut installs a compound) */
#define TOV_MAX_CURVE_POINTS 10000L   /* points of one oil property curve */

/* Missing-value markers. */
#define TOV_UNDEFINED_VALUE (-12321)
#define TOV_RECOMPUTE_VALUE (-12322)
#define TOV_MISSING_VALUE (-32767)

/* Library identification; answered before initialisation. */
TOVPKG_API void TovGetPackageVersion(double* version, long* code);
TOVPKG_API void TovGetPackageBuild(long* build, long* code);

/* Last message and return code of the calling thread's previous call. The
 * message is copied into a buffer of *length bytes (cut to fit);
 * TovMessageString resets the return code to 0. */
TOVPKG_API void TovMessageString(char* buffer, long* length);
TOVPKG_API void TovMethodReturnCode(long* code);

/* String mode and host-compatibility tuning: option 1, 2 or 3 switches to
 * length-prefixed strings (a length byte, then at most 255 characters, no
 * terminator) and applies the matching flash tuning set; any other option
 * selects NUL-terminated strings. TovInitializePkg returns to NUL-terminated
 * strings. */
TOVPKG_API void TovStringOption(const long* option);

/* Start-up. The preference calls may come before TovInitializePkg: the
 * preference file "kyr.ini" is read from at most one folder per process.
 * TovLetPkgPreferencePath gives -1 when the folder has no readable kyr.ini,
 * -2 for a data error in it. TovLetUserDBPath sets the data folder used by
 * the next start-up. Until TovInitializePkg succeeds, every package export
 * fails with E_FAIL and "Property package system has not been initialized";
 * a failed start-up may be retried. */
TOVPKG_API void TovInitializePkg(long* code);
TOVPKG_API void TovLetPkgPreferencePath(const char* folder, long* code);
TOVPKG_API void TovReadPreferenceFile(const char* folder, long* code);
TOVPKG_API void TovLetUserDBPath(const char* label, const char* path, long* code);

/* User compound databases read at the next start-up (names separated by
 * blanks, double quotes around a name with blanks). */
TOVPKG_API void TovUserDatabaseNames(const char* names, long* code);

/* Package handles. A handle is the number of packages created before it
 * since start-up: handles are never reused while the system runs, and start
 * again at 0 after TovTerminatePkg or TovClearPkg and a new start-up. A
 * deleted handle answers "Unknown Package handle '<handle>'". One package more
 * than the instance limit (5 by default) may be alive at a time; creation
 * beyond that fails with "Property Package instances exceeds allowable
 * limit". A name or id that is not registered fails with "Invalid package Id
 * (= <id>)"; a name that is not registered reads as id -1. A creation that
 * fails leaves *handle at -1. */
TOVPKG_API void TovAddPkgFromName(const char* name, long* handle, long* code);
TOVPKG_API void TovAddPkgFromId(const long* id, long* handle, long* code);
/* The handle keeps its number; a handle never issued gives the code -1. */
TOVPKG_API void TovReplacePkgFromName(const char* name, const long* handle, long* code);
TOVPKG_API void TovReplacePkgFromId(const long* id, const long* handle, long* code);
/* Aggregate packages: one registered package per phase group (0 vapour,
 * 1 liquid, 2 heavy liquid, 3 aqueous, 4 solid, 5 stable, 6 undefined). By
 * name: blank-separated items, one per group (a double-quoted item may hold
 * blanks), each of up to 10 names joined by "&" or "+"; the first name of
 * group 1 is the package's own definition. By id: one id per group in order
 * (0 or below leaves a group empty); *count must lie within 0 to 70, else
 * E_INVALIDARG. TovAddAggregatePkgFromName2 accepts its arguments and does
 * nothing. */
TOVPKG_API void TovAddAggregatePkgFromName(const char* names, long* handle, long* code);
TOVPKG_API void TovReplaceAggregatePkgFromName(const char* names, const long* handle, long* code);
TOVPKG_API void TovAddAggregatePkgFromId(const long* ids, long* handle, const long* count, long* code);
TOVPKG_API void TovReplaceAggregatePkgFromId(const long* ids, const long* handle, const long* count, long* code);
TOVPKG_API void TovAddAggregatePkgFromName2(const char* name, long* handle, const double* values, long* code);
/* Deleting a handle already deleted succeeds and changes nothing. */
TOVPKG_API void TovDeletePkg(const long* handle, long* code);

/* Registered package definitions in ascending order of name. TovGetPkgNames
 * writes the number of names to *count and fills the first *capacity of the
 * buffers, each *length bytes, always NUL-terminated; buffers may be null. */
TOVPKG_API void TovGetPkgCount(long* count, long* code);
TOVPKG_API void TovGetPkgNames(char** buffers, const long* capacity, const long* length, long* count, long* code);
/* The packages a host may offer for a phase filter ("V", "L", "VL"; plain
 * NUL-terminated whatever the string mode), as "'name'," lists of names and
 * of descriptions. Each list is copied NUL-terminated and cut to its buffer
 * length; an empty list leaves its buffer untouched. */
TOVPKG_API void TovSupportedPropertyPackages(char* names, char* descriptions, const char* phase,
                                             const long* namesLength, const long* descriptionsLength, long* code);
/* The description of a live package, or "No description is available". The
 * buffer has no length argument: it must hold TOV_PKG_DESCRIPTION_SIZE bytes.
 * The text is cut at 255 characters in both string modes (a NUL follows in
 * mode 0, a length byte leads in mode 1). */
#define TOV_PKG_DESCRIPTION_SIZE 256
TOVPKG_API void TovPkgDescription(const long* handle, char* buffer, long* code);
/* Writes a listing of the package to the file (replacing it). */
TOVPKG_API void TovPrintPkgStructure(const long* handle, const char* fileName, long* code);

/* Shut-down: destroys every package, the phase-identifier rules and the
 * global databases (also the unit system made by TovInitializeUCSystem) and
 * returns to the state before start-up with "Package Terminated"; a later
 * TovInitializePkg starts again. Both answer before start-up too.
 * TovClearPkg does the work alone; TovTerminatePkg reports every
 * non-negative result as 0. */
TOVPKG_API void TovTerminatePkg(long* code);
TOVPKG_API void TovClearPkg(long* code);

/* Configuration settings. A negative handle selects the process-wide engine
 * of the number (0 or 2), which every package setting that inherits reads at
 * once; a handle of 0 or more selects that engine of the package. Any other
 * engine number fails with "The configEngine was not recognized". Names and
 * values follow the string mode. TovGetPkgConfigCommand copies the value cut
 * to *valueLength and writes the full length to *neededLength when it did
 * not fit (else 0). TovGetListPkgConfigCommands fills at most *capacity
 * entries and reports in the three needed arguments the count and longest
 * name and value when the given ones are too small (else 0). */
TOVPKG_API void TovGetPkgConfigCommand(const long* handle, const long* engine, const char* name, char* value,
                                       const long* valueLength, long* neededLength, long* inherited, long* code);
TOVPKG_API void TovLetPkgConfigCommand(const long* handle, const long* engine, const char* name, const char* value,
                                       const long* inherited, long* code);
TOVPKG_API void TovGetNumberOfPkgConfigCommands(const long* handle, const long* engine, long* count, long* code);
TOVPKG_API void TovGetListPkgConfigCommands(const long* handle, const long* engine, const long* capacity,
                                            long* neededCount, char** names, const long* nameLength,
                                            long* neededNameLength, char** values, const long* valueLength,
                                            long* neededValueLength, long* inherited, long* code);
TOVPKG_API void TovLetListPkgConfigCommands(const long* handle, const long* engine, const long* count, char** names,
                                            char** values, const long* inherited, long* code);

/* Reference bases of a package. The exergy and liquid-volume pairs are a
 * temperature in K (20 to 5000) and a pressure in kPa (1e-6 to 1e7); -12321
 * leaves a value unchanged, and a negative handle reads or writes the
 * defaults that new packages copy. */
TOVPKG_API void TovGetEnthalpyBasis(const long* handle, long* basis, long* code);
TOVPKG_API void TovLetEnthalpyBasis(const long* handle, const long* basis, long* code);
TOVPKG_API void TovGetExergyBasis(const long* handle, double* temperature, double* pressure, long* code);
TOVPKG_API void TovLetExergyBasis(const long* handle, const double* temperature, const double* pressure, long* code);
TOVPKG_API void TovGetLiquidVolumeBasis(const long* handle, double* temperature, double* pressure, long* code);
TOVPKG_API void TovLetLiquidVolumeBasis(const long* handle, const double* temperature, const double* pressure,
                                        long* code);
/* The property class serving a property id (0 to 80) for phase 0, 1 or 4, or
 * a text that says why there is none. */
TOVPKG_API void TovGetPhysicalPropertyName(const long* handle, const long* phase, const long* property,
                                           const long* length, char* buffer, long* code);

/* Small package queries. The cubic-root method is that of the process-wide
 * engine 0 whatever the handle: 1 the pseudo-root method, 0 otherwise. The
 * package type is 1 when the package's fugacity model is not a primary one.
 * The thermo variables are "ExergyReferenceT", "ExergyReferenceP",
 * "LiquidVolumeReferenceT" and "LiquidVolumeReferenceP". */
TOVPKG_API void TovGetCubicRootCalculationMethod(const long* handle, long* method, long* code);
TOVPKG_API void TovLetCubicRootCalculationMethod(const long* handle, const long* method, long* code);
TOVPKG_API void TovGetPropertyPackageType(const long* handle, long* type, long* code);
TOVPKG_API void TovGetPropertyPackageName(const long* handle, char* buffer, const long* length, long* code);
TOVPKG_API void TovGetThermoVariableValue(const long* handle, const char* name, double* value, long* code);
TOVPKG_API void TovLetThermoVariableValue(const long* handle, const char* name, const double* value, long* code);

/* Special parameters: named records of compound indices, values, text pairs,
 * named integers and named reals, addressed by their 0-based position.
 * The reading and list exports take two calls: with null arrays (and a null
 * name buffer) they write the counts and the longest text lengths to the
 * arguments given; with arrays every count argument must be given and equal
 * the current count ("Insufficient array dimensions specified.", "Array
 * dimensions do not match.", E_FAIL, nothing copied). Texts are copied cut
 * to the lengths given. A package-side failure in a filling call writes
 * "-12321" to every text and -12321 to every number. */
TOVPKG_API void TovAddSpecialParameter(const long* handle, const char* name, const long* indexCount,
                                       const long* indices, const long* valueCount, const double* values,
                                       const long* pairCount, char** pairNames, char** pairValues,
                                       const long* integerCount, char** integerNames, const long* integerValues,
                                       const long* realCount, char** realNames, const double* realValues, long* code);
/* *textLength serves the pair names and the names of the integers and reals,
 * *valueTextLength the pair values. */
TOVPKG_API void TovCheckSpecialParameter(const long* handle, const long* index, char* nameBuffer, long* nameLength,
                                         long* indexCount, long* indices, long* valueCount, double* values,
                                         long* textLength, long* valueTextLength, long* pairCount, char** pairNames,
                                         char** pairValues, long* integerCount, char** integerNames,
                                         long* integerValues, long* realCount, char** realNames, double* realValues,
                                         long* code);
TOVPKG_API void TovDeleteSpecialParameter(const long* handle, const long* index, long* code);
TOVPKG_API void TovGetNumberOfSpecialParameters(const long* handle, long* count, long* code);
/* sections below 1 or odd: the whole text; even: an empty text. digits below
 * 1: 15 significant digits; more than TOV_MAX_DIGITS are refused. Without a
 * buffer *length receives the length. */
TOVPKG_API void TovSpecialParameterDisplayString(const long* handle, const long* index, char* buffer, long* length,
                                                 const long* sections, const long* digits, long* code);
TOVPKG_API void TovListSpecialParameterNames(const long* handle, long* count, char** names, long* length, long* code);
TOVPKG_API void TovListSpecialParameterIdsFromName(const long* handle, const char* name, long* count, long* indices,
                                                   long* code);
TOVPKG_API void TovListAllSpecialParameterDisplayStrings(const long* handle, long* count, char** texts, long* length,
                                                         const long* sections, const long* digits, long* code);
TOVPKG_API void TovDeleteAllSpecialParameters(const long* handle, long* code);

/* Information. TovCheckPackageVersion writes the version twice and 0 to its
 * code, leaving the last return code alone; it and TovGetPackageInfo answer
 * before start-up. TovGetPackageInfo writes the number of lines to *count and
 * fills the first *capacity buffers of *length bytes, always NUL-terminated:
 * version, build, extension interface version, user databases, default flash
 * version, then one "key = value" line per preference (secret values masked).
 * TovOptionEnabled has no code argument. TovSendKyrMessage passes a keyed
 * message to every property of the package (*handled counts those that took
 * it); target "USER" with key "AMINEMTCP" and a text of two numbers sets the
 * amine mass-transfer constants, "AMINEMTCPRESTORE" restores them. */
TOVPKG_API void TovCheckPackageVersion(double* version, double* secondVersion, long* code);
TOVPKG_API void TovGetPackageInfo(char** buffers, const long* capacity, const long* length, long* count, long* code);
TOVPKG_API void TovOptionEnabled(char* buffer, const long* length);
TOVPKG_API void TovSendKyrMessage(const long* handle, const char* target, const char* key, const char* value,
                                  long* handled, long* code);

/* Tray efficiencies of CO2 and H2S for amine absorbers and regenerators.
 * No package is needed and the calls work before start-up. command is
 * "KYRAmine <Absorber|Regenerator> <AutoCalc|InitialGuess|SimpleEstimate>",
 * "KYRAmine" (a regenerator by the mass-transfer model) or
 * "KYRAmine-InitialGuess". Per-tray arrays hold *trayCount values (trays
 * from the top); row arrays hold *trayCount pointers to *compoundCount
 * values; compounds are named by CAS number. Units: m, K, kPa, kmol/h,
 * kg/m3, kg/kmol, Pa s. Only the CO2 and H2S entries of the efficiency rows
 * are written (InitialGuess sets the others to 1). Tray messages are copied
 * into buffers of *messageLength bytes, always NUL-terminated and never
 * padded past the terminator; the messages may be null, their length may
 * not. Every per-tray value and row entry given must be a finite number, and
 * an active tray's temperature and pressure obey the rules above (an
 * inactive tray may carry zeros); else E_INVALIDARG. The spare arrays are
 * accepted and never read and may be null. The version 1 call
 * adds the H2S and CO2 multipliers, version 2 the pass count, active area
 * and downcomer area per tray (m2), from which the weir length follows.
 * Each returns its code, also written to *code. */
TOVPKG_API long TovTrayTowerEfficiency(const char* command, char** compoundIds, char** trayMessages,
                                       const long* messageLength, const long* trayCount, const long* compoundCount,
                                       const long* trayActive, const double* trayDiameter, const double* weirLength,
                                       const double* weirHeight, const double* temperature, const double* pressure,
                                       const double* liquidFlow, const double* vapourFlow, const double* feedFlow,
                                       const double* liquidDensity, const double* vapourDensity,
                                       const double* liquidMolarMass, const double* vapourMolarMass,
                                       const double* liquidViscosity, const double* spareTrayValues1,
                                       const double* spareTrayValues2, double** liquidFractions,
                                       double** vapourFractions, double** kValues, double** feedFractions,
                                       const double* spareValues, double** efficiencies, long* code);
TOVPKG_API long TovTrayTowerEfficiency1(const char* command, char** compoundIds, char** trayMessages,
                                        const long* messageLength, const long* trayCount, const long* compoundCount,
                                        const long* trayActive, const double* trayDiameter, const double* weirLength,
                                        const double* weirHeight, const double* temperature, const double* pressure,
                                        const double* liquidFlow, const double* vapourFlow, const double* feedFlow,
                                        const double* liquidDensity, const double* vapourDensity,
                                        const double* liquidMolarMass, const double* vapourMolarMass,
                                        const double* liquidViscosity, const double* spareTrayValues1,
                                        const double* spareTrayValues2, double** liquidFractions,
                                        double** vapourFractions, double** kValues, double** feedFractions,
                                        const double* spareValues, double** efficiencies, const double* h2sFactor,
                                        const double* co2Factor, long* code);
TOVPKG_API long TovTrayTowerEfficiency2(const char* command, char** compoundIds, char** trayMessages,
                                        const long* messageLength, const long* trayCount, const long* compoundCount,
                                        const long* trayActive, const double* trayDiameter, const double* weirLength,
                                        const double* weirHeight, const double* temperature, const double* pressure,
                                        const double* liquidFlow, const double* vapourFlow, const double* feedFlow,
                                        const double* liquidDensity, const double* vapourDensity,
                                        const double* liquidMolarMass, const double* vapourMolarMass,
                                        const double* liquidViscosity, const double* spareTrayValues1,
                                        const double* spareTrayValues2, double** liquidFractions,
                                        double** vapourFractions, double** kValues, double** feedFractions,
                                        const double* spareValues, double** efficiencies, const double* h2sFactor,
                                        const double* co2Factor, const long* passCount, const double* activeArea,
                                        const double* downcomerArea, long* code);
/* The method list: first call TovTrayTowerEfficiencyStringSizes (256, 1024
 * and 2 methods), then TovTrayTowerEfficiencyMethods with that many buffers;
 * at most two names are copied, each cut to its buffer and NUL-terminated
 * (nothing is written past the terminator). The count must be given; either
 * list may be null, and its size only then. */
TOVPKG_API long TovTrayTowerEfficiencyMethods(char** names, char** descriptions, const long* count,
                                              const long* nameSize, const long* descriptionSize, long* code);
TOVPKG_API long TovTrayTowerEfficiencyStringSizes(long* nameSize, long* descriptionSize, long* methodCount,
                                                  long* code);

/* Keyword commands (handle may be null, meaning -1): "MaxPkgInstances" n,
 * "FlashVersion" n, "StabTest" n (a number argument that does not begin with
 * a number fails with "Argument is not a number: <argument>"), "Get"
 * "UserDBPath", "Pkg" with "LastMessage", "ActiveCount", "MaxPkgInstances",
 * "IgnoreUnstabPhase" or "Info", "ExtnPkgDesc", "PrintPkgStructure" file,
 * "Oil", "KYRThermo" target command text (stored per handle when the target
 * is "KYRThermo"), "GetStoreData" and "RecallData" text (each ";"-terminated
 * segment "key argument" runs again). The result text is copied into a
 * buffer of *resultLength bytes. */
TOVPKG_API void TovCustomCommand(const long* handle, const char* key, const char* argument, char* result,
                                 const long* resultLength, long* code);

/* Special calculations: command is one line, a command word (letter case
 * ignored) and its inputs, run on the registered feed object of the
 * package; for example "bubblepoint 101.325", "cricondentherm",
 * "propertytable ...". A clause "FLASHSETTINGS n id value ..." sets flash
 * settings for this call only. A number word that breaks the rule of its
 * meaning (a temperature of nan, a table above TOV_MAX_TABLE_POINTS states)
 * fails the command before any work, the reason naming the word in result
 * and message (docs/special-properties.md). result and status are cut to
 * *resultSize - 1 and *statusSize - 1 characters; the message is the last
 * message. */
TOVPKG_API void TovSpecialProperties(const long* pkgHandle, const long* feedObj, const char* command,
                                     const long* resultSize, const long* statusSize, char* result, char* status,
                                     long* code);

/* Gasification characterisation of the package: command is one of
 * "GETSPECIESFORTABLE", "GETASHLIST", "GETASHCOMPOSITION name" or
 * "CALCULATEPSEUDOPROPERTIES" followed by ";"-separated key and value
 * tokens; the command word ends at the first blank and the first token holds
 * whatever follows it, so write "CALCULATEPSEUDOPROPERTIES ;MW;100;...". text and status are cut to *textSize - 1 and
 * *statusSize - 1 characters and NUL-terminated in every string mode. Any
 * other command word, no word, or a value that is not a finite number fails
 * with E_FAIL, status "Error" and the reason in text. The last message is
 * not changed. */
TOVPKG_API void TovGasificationCharacterization(const long* pkgHandle, const char* command, const long* textSize,
                                                const long* statusSize, char* text, char* status, long* code);

/* Oil commands of the package's oil manager: one command line, for example
 * "AddOil Crude1", "AddAssay Crude1 A1", "Cut Crude1 A1". Five commands work
 * on the package's compounds: "InstallOil oil assay" adds the assay's light
 * ends (when it has them) and its cuts as compounds whose "Owner" is
 * "oil.assay" (replacing an earlier install), "DeletePseudos oil assay"
 * removes them, "PseudoList oil assay" lists their names (";"-separated),
 * "UpdateOil oil assay" puts the cuts of a FIXEDCUTS assay cut again in the
 * places of the installed ones, and "GetOilComposition oil assay [blend]"
 * gives one mole fraction per compound of the package (";"-separated). For
 * "Recall" the text buffer holds the stored oil text on entry. text and
 * status are copied by the string mode, cut to *textSize - 1 and
 * *statusSize - 1 characters; the message is the last message.
 * Codes: 0 success; TOV_S_OIL_REPORTED_FAILURE (1) when the command ran to
 * its end but reports a failure with status "Error" (a "Cut" that could not
 * cut, a "Recall" of a text that is no oil, an index past a list, an unknown
 * collection or item word): the oil manager counts such a command as run, so
 * the code, not the status text, tells a failed cut from a successful one
 * (some commands leave the status of the command before). E_FAIL when the
 * command did not run to its end: an unknown command, oil or assay, a
 * missing word, or a number word that breaks the argument rules ("nan",
 * "1e999", a count above its ceiling such as NUMBEROFCUTS above
 * TOV_MAX_OIL_CUTS or curve points above TOV_MAX_CURVE_POINTS), refused
 * with a text naming the word before any change. "PrintAll file" writes to
 * any path the process may write: do not run untrusted oil commands. */
TOVPKG_API void TovOil(const long* pkgHandle, const char* command, const long* textSize, const long* statusSize,
                       char* text, char* status, long* code);

/* User distributions of the oils installed in the package. Every text is a
 * plain NUL-terminated string in every string mode, cut to *bufferSize - 1
 * characters; a size of 0 writes nothing. A distribution that is not there
 * gives an empty text, "-12321;-12321;-12321" or -12321, with code 0.
 * Names: "name;oil;assay" of each distribution, ";"-separated; the code is
 * also returned. Data: name, oil, assay, basis, mixing rule, two numbers,
 * then each compound with its value. amounts holds one value per compound
 * of the package, each a finite number (else E_INVALIDARG). An edit with a
 * compound index outside the distribution changes nothing. A buffer size may
 * be null only with a null buffer. */
TOVPKG_API long TovGetUserDistributionNames(const long* pkgHandle, char* buffer, const long* bufferSize, long* code);
TOVPKG_API void TovGetUserDistributionData(const long* pkgHandle, char* buffer, const long* bufferSize,
                                           const char* oilName, const char* assayName, const char* propertyName,
                                           long* code);
TOVPKG_API void TovGetUserDistributionIndexes(const long* pkgHandle, char* buffer, const long* bufferSize,
                                              const char* oilName, const char* assayName, const char* propertyName,
                                              long* code);
TOVPKG_API void TovCalculateUserDistribution(const long* pkgHandle, double* result, const double* amounts,
                                             const double* totalAmount, const char* oilName, const char* assayName,
                                             const char* propertyName, long* code);
TOVPKG_API void TovEditUserDistribution(const long* pkgHandle, const double* value, const long* compoundIndex,
                                        const char* oilName, const char* assayName, const char* propertyName,
                                        long* code);

/* Host callback: called with a pointer to a message code; the message text
 * is the last message. It is greeted at once with code 99 ("KYR Thermo
 * 111123: callback is ready"). Returns the callback's answer to the
 * greeting, or the greeting's length for a null callback (which removes the
 * callback); *code is 0. Works before start-up. */
typedef long (*TovCallbackFunction)(long* code);
TOVPKG_API long TovSetCallback(TovCallbackFunction callback, long* code);

/* Value paths: "." joins child names from the root (a leading "/" is
 * optional), the last part names a variable, optionally with [row] or
 * [row,column] and ":attribute". They work before start-up. An index
 * outside the variable's sizes fails with E_FAIL and a message naming it,
 * and nothing is written. A value of -32767 reads back with E_FAIL. The
 * render and name-list exports report the full text length in *fullLength
 * and copy what fits; the name lists take the path as given, without a
 * leading "/". */
TOVPKG_API void TovGetStringValue(const char* path, char* buffer, long length, long* code);
TOVPKG_API void TovGetLongValue(const char* path, long* value, long* code);
TOVPKG_API void TovGetDoubleValue(const char* path, double* value, long* code);
TOVPKG_API void TovSetStringValue(const char* path, const char* value, long* code);
TOVPKG_API void TovSetLongValue(const char* path, long value, long* code);
TOVPKG_API void TovSetDoubleValue(const char* path, double value, long* code);
TOVPKG_API void TovRenderTokenObj(const char* path, char* buffer, long length, long* fullLength, long* code);
TOVPKG_API void TovGetTokenObjVarNames(const char* path, char* buffer, long length, long* fullLength, long* code);
TOVPKG_API void TovGetTokenObjChildNames(const char* path, char* buffer, long length, long* fullLength, long* code);

/* Unit conversion. The unit system exists after TovInitializeUCSystem (or
 * package start-up); before that every unit export fails with E_FAIL and
 * "Property package system has not been initialized". Conversions leave a
 * value unchanged where a name or id matches nothing, and never change the
 * markers -32767 and -12321. Returned names need a 32-byte buffer, notes a
 * 128-byte buffer. A value to convert that is no finite number is refused
 * with E_INVALIDARG. Conversions by name report their code only through
 * TovMethodReturnCode. */
TOVPKG_API void TovInitializeUCSystem(const char* folder, long* code);
TOVPKG_API void TovPrintUCTable(const char* fileName, long* code);

TOVPKG_API void TovConvertItemToItem(const double* value, const char* unitType, const char* fromItem,
                                     const char* toItem, double* result);
TOVPKG_API void TovConvertItemToSet(const double* value, const char* unitType, const char* item, const char* set,
                                    double* result);
TOVPKG_API void TovConvertSetToItem(const double* value, const char* unitType, const char* set, const char* item,
                                    double* result);
TOVPKG_API void TovConvertSetToSet(const double* value, const char* unitType, const char* fromSet,
                                   const char* toSet, double* result);
TOVPKG_API void TovGetUnitConstant(const char* unitType, const char* set, double* result);
TOVPKG_API long TovConvertItemToItemFromId(const double* value, const long* fromItem, const long* toItem,
                                           double* result);
TOVPKG_API long TovConvertItemToSetFromId(const double* value, const long* unitType, const long* item,
                                          const long* set, double* result);
TOVPKG_API long TovConvertSetToItemFromId(const double* value, const long* unitType, const long* set,
                                          const long* item, double* result);
TOVPKG_API long TovConvertSetToSetFromId(const double* value, const long* unitType, const long* fromSet,
                                         const long* toSet, double* result);
TOVPKG_API long TovGetUnitConstantFromId(const long* unitType, const long* set, double* result);

/* Lists: *count receives the number of records; at most *capacity ids are
 * stored (ids may be null with a capacity of 0). */
TOVPKG_API long TovGetUnitItems(long* count, long* ids, const long* capacity, long* code);
TOVPKG_API long TovGetUnitItemsFromType(const long* unitType, long* count, long* ids, const long* capacity,
                                        long* code);
TOVPKG_API long TovGetUnitTypes(long* count, long* ids, const long* capacity, long* code);
TOVPKG_API long TovGetUnitSets(long* count, long* ids, const long* capacity, long* code);
TOVPKG_API long TovGetUnitSetDefs(long* count, long* ids, const long* capacity, long* code);
TOVPKG_API long TovGetUnitItemCount(long* count, long* code);
TOVPKG_API long TovGetUnitTypeCount(long* count, long* code);
TOVPKG_API long TovGetUnitSetCount(long* count, long* code);
TOVPKG_API long TovGetUnitSetDefCount(long* count, long* code);

/* Look-ups: 0, -1 when the record is missing, -2 for a unit type without a
 * base item, or the load status when the tables did not load. */
TOVPKG_API void TovGetUnitItemIdFromName(long* id, const char* name, long* code);
TOVPKG_API void TovGetUnitItemFromId(const long* id, long* unitType, char* name, double* scale, double* offset,
                                     long* operationType, char* note, long* code);
TOVPKG_API void TovGetUnitItemFromName(long* id, long* unitType, const char* name, double* scale, double* offset,
                                       long* operationType, char* note, long* code);
TOVPKG_API void TovGetUnitTypeFromId(const long* id, char* name, long* baseItem, long* code);
TOVPKG_API void TovGetUnitTypeFromName(long* id, const char* name, long* baseItem, long* code);
TOVPKG_API void TovGetUnitSetFromId(const long* id, char* name, long* count, long* itemIds, long* setDefIds,
                                    const long* capacity, long* code);
TOVPKG_API void TovGetUnitSetDefFromId(const long* id, char* name, long* unitType, long* code);
TOVPKG_API void TovGetUnitItemFromSetDef(const long* set, const long* setDef, char* itemName, long* itemId,
                                         long* code);
TOVPKG_API long TovUnitItemsAreSameType(const long* item1, const long* item2, long* unitType, long* code);
TOVPKG_API long TovUnitItemInTypeDef(const long* item, const long* setDef, long* unitType, long* code);
TOVPKG_API long TovGetUnitItemOperationType(const long* item, long* operationType, long* code);
/* The operation text, cut to 31 characters like the other names; like the
 * other unit exports it fails until the unit system is up. */
TOVPKG_API void TovGetUnitItemOperationString(const long* operationType, char* text, long* code);
TOVPKG_API void TovGetUnitItemNameFromId(const long* item, char* name, long* code);

/* Unit-table editing is done in the text files; these only answer -999. */
TOVPKG_API void TovDeleteAllUserUnitData(long* code);
TOVPKG_API void TovIgnorePreviousUCModifications(long* code);
TOVPKG_API void TovSavePreviousUCModifications(long* code);
TOVPKG_API void TovDeleteUnitItem(const void* a1, long* code);
TOVPKG_API void TovDeleteUnitSet(const void* a1, long* code);
TOVPKG_API void TovDeleteUnitSetDef(const void* a1, long* code);
TOVPKG_API void TovDeleteUnitType(const void* a1, long* code);
TOVPKG_API void TovEditUnitSetDef(const void* a1, const void* a2, long* code);
TOVPKG_API void TovCloneUnitSet(const void* a1, const void* a2, const void* a3, long* code);
TOVPKG_API void TovEditUnitSetItem(const void* a1, const void* a2, const void* a3, long* code);
TOVPKG_API void TovEditUnitType(const void* a1, const void* a2, const void* a3, long* code);
TOVPKG_API void TovAddUnitType(const void* a1, const void* a2, const void* a3, const void* a4, long* code);
TOVPKG_API void TovAddUnitSetDef(const void* a1, const void* a2, const void* a3, const void* a4, const void* a5,
                                 long* code);
TOVPKG_API void TovEditUnitItem(const void* a1, const void* a2, const void* a3, const void* a4, const void* a5,
                                const void* a6, long* code);
TOVPKG_API void TovAddUnitItem(const void* a1, const void* a2, const void* a3, const void* a4, const void* a5,
                               const void* a6, const void* a7, long* code);

/* Material objects of a package. A handle is the 1-based slot of the object
 * in its package; the slot of an unregistered object is the first one reused.
 * The walk calls give 0 and E_FAIL when there is no such object, with a
 * message saying why. TovIsValidObjectHandle writes 1 or 0 to its last
 * argument and leaves the last message and code alone. TovGetObjectName
 * copies "Unknown" and fails with "undefined object" for a handle that names
 * no object. */
TOVPKG_API void TovRegisterObject(const long* pkgHandle, const char* name, long* objId, long* code);
TOVPKG_API void TovUnregisterObject(const long* pkgHandle, const long* objId, long* code);
TOVPKG_API void TovIsValidObjectHandle(const long* pkgHandle, const long* objId, long* isValid);
TOVPKG_API void TovObjectGetCount(const long* pkgHandle, long* count, long* code);
TOVPKG_API void TovGetObjectName(const long* pkgHandle, const long* objId, char* name, const long* size, long* code);
TOVPKG_API void TovObjectGetHead(const long* pkgHandle, long* objId, long* code);
TOVPKG_API void TovObjectGetTail(const long* pkgHandle, long* objId, long* code);
TOVPKG_API void TovObjectGetNext(const long* pkgHandle, const long* objId, long* nextId, long* code);
TOVPKG_API void TovObjectGetPrev(const long* pkgHandle, const long* objId, long* prevId, long* code);

/* Phase type, pressure, temperature (in the unit set; 0 = kPa and K) and one
 * mole fraction per compound of the package. A negative *objId registers a
 * new object "InternalObj" first and receives its handle. Negative traces
 * (above -1e-14) are cut to zero with the warning 200001; a clearly negative
 * fraction is refused with -200001. Pressure and temperature must be finite
 * and above 0 once converted, the phase type one of 0 to 6 or 99 and the unit
 * set a known one: anything else fails with E_FAIL and a message and leaves
 * the object as it was. */
TOVPKG_API void TovDefineObject(const long* pkgHandle, long* objId, const long* phaseType, const double* pressure,
                                const double* temperature, const double* composition, const long* unitSetId,
                                long* code);

/* Compounds. The global list holds the compounds of every loaded database;
 * a package's list is addressed by 0-based position. Name lists are copied
 * into *count buffers of *size bytes each, always NUL-terminated, surplus
 * buffers emptied. The criteria text is NUL-terminated in both string modes.
 * Compound changes through a deleted package fail with E_FAIL. */
TOVPKG_API void TovGetCompoundCount(long* count, long* code);
TOVPKG_API void TovGetCompoundNames(char** names, const long* count, const long* size, long* code);
TOVPKG_API void TovGetCompoundNamesMaxLength(long* maxLength, long* code);
TOVPKG_API void TovGetCompoundNamesFromCriteria(long dbIndex, const char* criteria, char** names, const long* count,
                                                const long* size, long* code);
TOVPKG_API void TovGetSelectedCompoundCount(const long* pkgHandle, long* count, long* code);
TOVPKG_API void TovSelectedCompoundNames(const long* pkgHandle, char** names, const long* count, const long* size,
                                         long* nameCount, long* code);
TOVPKG_API void TovGetCompoundIndexFromName(const long* pkgHandle, const char* name, long* index, long* code);
TOVPKG_API void TovAddCompound(const long* pkgHandle, const char* name, long* code);
TOVPKG_API void TovDeleteCompound(const long* pkgHandle, const long* index, long* code);
TOVPKG_API void TovExchangeCompound(const long* pkgHandle, const long* i, const long* j, long* code);
TOVPKG_API void TovMoveCompound(const long* pkgHandle, const long* from, const long* to, long* code);
TOVPKG_API void TovGetCompoundBufferSize(const long* pkgHandle, long* size, long* code);
/* A size above 1000 compounds is refused with E_INVALIDARG. */
TOVPKG_API void TovLetCompoundBufferSize(const long* pkgHandle, const long* size, long* code);

/* Compound data. The database form reads fields of a compound's database
 * record by name (whether or not the package holds the compound); the
 * selected-compound form reads the constants of package compound
 * *compoundIndex as the package holds them. Name lists are blank-separated;
 * each numeric call writes at most *count values, -12321 where a name gives
 * no number (a text field, an unknown name, an unknown compound: the message
 * then tells "Unrecognized comp Name '<name>' or comp not in databases" and
 * the code is 0). TovCompoundDoubleProperty and TovCompoundStringProperty
 * take the address of the caller's array or buffer; the "1" forms take the
 * array or buffer itself. */
TOVPKG_API void TovCompoundDoubleProperty1(const long* pkgHandle, const char* compoundName, const char* names,
                                           double* values, const long* count, long* code);
TOVPKG_API void TovCompoundDoubleProperty(const long* pkgHandle, const char* compoundName, const char* names,
                                          double** values, const long* count, long* code);
TOVPKG_API void TovCompoundStringProperty1(const long* pkgHandle, const char* compoundName, const char* fieldName,
                                           char* buffer, const long* size, long* code);
TOVPKG_API void TovCompoundStringProperty(const long* pkgHandle, const char* compoundName, const char* fieldName,
                                          char** buffer, const long* size, long* code);
TOVPKG_API void TovSelectedCompoundDoubleProperty(const long* pkgHandle, const long* compoundIndex, const char* names,
                                                  double* values, const long* count, long* code);
TOVPKG_API void TovSelectedCompoundStringProperty(const long* pkgHandle, const long* compoundIndex, const char* name,
                                                  char* buffer, const long* size, long* code);
/* Compound constants by their CAPE-OPEN identifiers (case-sensitive; an
 * unknown identifier yields no value and the later ones move up), in SI
 * units: pressures in Pa, volumes in m3/mol. A missing value is -12321. At
 * most as many values as known identifiers are written. The identifier list
 * is plain NUL-terminated text in either string mode. */
TOVPKG_API void TovCompoundDoublePropertyCAPEOPEN(const long* pkgHandle, const char* compoundName,
                                                  const char* identifiers, double* values, const long* count,
                                                  long* code);

/* The selected database by identification number (TovSelectCompDB picks the
 * database; an index naming none makes every query fail with "Database not
 * open"). A number no record carries gives an empty text or 0 with code 0;
 * a success leaves the last message as it was. */
TOVPKG_API void TovSelectCompDB(const long* index, long* code);
TOVPKG_API void TovGetCompoundName(const long* id, const long* size, char* buffer, long* code);
TOVPKG_API void TovGetCompoundFormula(const long* id, const long* size, char* buffer, long* code);
TOVPKG_API void TovGetCompoundCASN(const long* id, const long* size, char* buffer, long* code);
TOVPKG_API void TovGetNumberOfSynonyms(const long* id, long* count, long* code);
TOVPKG_API void TovGetCompoundSynonym(const long* id, const long* k, const long* size, char* buffer, long* code);

/* General compounds, given as three lists of names with text, integer and
 * real values; what is not given is estimated. The new compound takes the
 * last position and every registered object grows by one compound. Edit
 * replaces the compound at *compoundIndex (an index outside the list changes
 * nothing, code 0); clone copies a database or general compound, the
 * caller's values overriding, named "<source>*" unless a "Name" is given.
 * A failure leaves the compound list as it was. */
TOVPKG_API void TovAddGeneralCompound(const long* pkgHandle, const long* nText, char** textNames, char** textValues,
                                      const long* nInteger, char** integerNames, const long* integerValues,
                                      const long* nReal, char** realNames, const double* realValues, long* code);
TOVPKG_API void TovEditGeneralCompound(const long* pkgHandle, const long* compoundIndex, const long* nText,
                                       char** textNames, char** textValues, const long* nInteger,
                                       char** integerNames, const long* integerValues, const long* nReal,
                                       char** realNames, const double* realValues, long* code);
TOVPKG_API void TovCloneGeneralCompound(const long* pkgHandle, const char* sourceName, const long* nText,
                                        char** textNames, char** textValues, const long* nInteger,
                                        char** integerNames, const long* integerValues, const long* nReal,
                                        char** realNames, const double* realValues, long* code);

/* Binary interaction parameters, addressed by matrix name, compound
 * positions i, j and pane. Unknown names and positions are told by the value
 * (-12321 for an unknown name, 0 outside the matrix) or the message, with
 * code 0; a write to a name the package lacks changes nothing, with code 0.
 * Every change is recorded; TovResetInteractionParameters puts back the
 * values and source texts from before all recorded changes. The package's
 * properties take changed values after TovResetAijChanged. TovPkgKijNamesNames
 * names the matrices of a package type without adding a package. */
TOVPKG_API void TovGetInteractionParameterMatrixNames(const long* pkgHandle, const long* size, char* buffer,
                                                      long* code);
TOVPKG_API void TovPkgKijNamesNames(const char* packageName, char* matrixNames, char* paneNames,
                                    const long* matrixNamesSize, const long* paneNamesSize, long* code);
TOVPKG_API void TovPkgMatrixForRegression(const char* packageName, char* buffer, const long* size, long* code);
/* Regression from an XML case file: reads the case, sets up the packages it
 * names, fits and writes the reports it asks for. The handle is not used.
 * E_FAIL, with the reasons in the message, when the case fails: a number
 * that breaks its rule, a document that is not well-formed, a report file
 * that cannot be opened, a property set that cannot be fitted
 * (docs/regression.md, docs/package-regression.md); otherwise the code is 0,
 * also for a file that cannot be opened. Case files write files
 * (ReportLocation): run only trusted ones. */
TOVPKG_API long TovRegressionFromFile(long* pkgHandle, const char* fileName, long* code);
/* 1 when the regression treats standard property *id as one value per
 * compound, 0 for the other ids -10 to 81, -12321 outside them (code 0). */
TOVPKG_API long TovRegressionPropertyType(long* id, long* type, long* code);
TOVPKG_API void TovGetNumberOfPanes(const long* pkgHandle, const char* matrixName, long* panes, long* code);
TOVPKG_API void TovResetAijChanged(const long* pkgHandle, long* code);
TOVPKG_API void TovResetInteractionParameters(const long* pkgHandle, long* code);
TOVPKG_API void TovGetBinaryPairInformation(const long* pkgHandle, const char* matrixName, const long* i,
                                            const long* j, const long* size, char* buffer, long* code);
TOVPKG_API void TovGetBinaryPairValue(const long* pkgHandle, const char* matrixName, const long* i, const long* j,
                                      const long* pane, double* value, long* code);
TOVPKG_API void TovLetBinaryCoeff(const long* pkgHandle, const char* matrixName, const long* i, const long* j,
                                  const long* pane, const double* value, long* code);
TOVPKG_API void TovLetBinaryCoeff2(const long* pkgHandle, const char* matrixName, const long* i, const long* j,
                                   const long* pane, const double* value, const char* sourceText, long* code);
TOVPKG_API void TovGetUNIFACCoeff(const long* pkgHandle, const long* group1, const long* group2, const long* kind,
                                  double* value, long* code);
TOVPKG_API void TovLetUNIFACCoeff(const long* pkgHandle, const long* group1, const long* group2, const long* kind,
                                  const double* value, long* code);
/* Whole matrices: values[pane][i][j] and one source text per pair,
 * sourceTexts[i][j] (may be null). Sizes must match the package's compound
 * count and the matrix's pane count, else the message tells the mismatch,
 * the code is 0 and nothing is read or written. Writing with texts takes
 * control flag 1 (store them) or 2 ("User Specified" where a pair changed). */
TOVPKG_API void TovGetInteractionMatrixAll(const long* pkgHandle, const char* matrixName, double*** values,
                                           char*** sourceTexts, const long* nComp, const long* nPanes,
                                           const long* sourceSize, long* code);
TOVPKG_API void TovLetInteractionMatrixAll(const long* pkgHandle, const long* controlFlag, const char* matrixName,
                                           double*** values, char*** sourceTexts, const long* nComp,
                                           const long* nPanes, const long* unused, long* code);

/* Database administration. TovModifyInteractionMatrix loads pair records
 * from a database file into a matrix (mode 0 replace all, 1 add missing, 2
 * replace those given; another mode changes nothing); a file that cannot be
 * read fails with E_FAIL. TovDatabaseDefaultStructure reports the text's
 * full length. TovMakeCustomMenu fills at most *maxRows rows of the given
 * fields, each cut to *rowSize - 1 characters and terminated;
 * TovWritePureComponentDB writes the same fields of every compound to the
 * file at path. Missing values read -12321. These two and
 * TovCompositionMapper return their code. */
TOVPKG_API void TovModifyInteractionMatrix(const long* pkgHandle, const char* matrixName, const char* path,
                                           const long* mode, long* code);
TOVPKG_API void TovDatabaseDefaultStructure(const long* pkgHandle, char* buffer, const long* size, long* fullLength,
                                            long* code);
TOVPKG_API long TovMakeCustomMenu(const char* fieldNames, char** rows, const long* maxRows, const long* rowSize);
TOVPKG_API long TovWritePureComponentDB(const char* path, const char* fieldNames);
TOVPKG_API void TovMakeUserPureComponentDatabase(const char* first, const char* second, long* code);
TOVPKG_API long TovCompositionMapper(const long* pkgHandle, const long* sourceCount, char** sourceNames,
                                     char** sourceTypes, const double* sourceAmounts, const double* sourceKeys,
                                     const long* targetCount, char** targetNames, char** targetTypes,
                                     double* targetAmounts, const double* targetKeys, const long* sortFlag);

/* Standard object properties, ids -9 to 80 (TOV_OBJECT_PROPERTY_COUNT). The
 * table exports fill at most *count entries and write back how many; a null
 * size means 256 bytes for names and units, 2048 for descriptions. Values are
 * read and written in a unit set (0 = internal units); the markers -32767 and
 * -12321 come back unconverted. An id that cannot be read gives -32767 and
 * E_FAIL while the other ids are still read; writing an id that names no
 * value of an object (other than -3, -2, -1 and 0 to 80) fails the same way
 * while the other ids are still written. A value the model has none of
 * gives -12321 and E_FAIL with a message, and is not kept: a cubic equation
 * has a root for phase types 0 (vapour) and 1 (liquid) only, so where three
 * roots exist an object of type 4, 6 or 99 reads -12321 and E_FAIL for Z and
 * every value computed from it (the bulk read evaluates an overall feed as
 * a liquid). A pressure-enthalpy, pressure-entropy, temperature-enthalpy or
 * enthalpy-volume flash of a feed without that value fails. */
#define TOV_OBJECT_PROPERTY_COUNT 90
TOVPKG_API void TovGetObjectPropertyCount(long* count, long* code);
TOVPKG_API void TovGetObjectPropertyTable(long* count, long* ids, char** names, char** descriptions,
                                          const long* nameSize, const long* descriptionSize, long* code);
TOVPKG_API void TovGetObjectPropertyTableWithUnit(const long* unitSetDefId, long* count, long* ids, char** names,
                                                  char** descriptions, char** units, const long* nameSize,
                                                  const long* descriptionSize, const long* unitSize, long* code);
TOVPKG_API void TovGetObjectPropertyValue(const char* name, long* id, long* code);
TOVPKG_API void TovGetObjectPropertyName(const long* id, char* name, const long* size, long* code);
TOVPKG_API void TovGetObjectVarUnitSetDefId(const long* id, long* unitTypeId, long* code);
TOVPKG_API void TovGetMultipleObjectDoubleValues(const long* pkgHandle, const long* objId, const long* n,
                                                 const long* ids, double* values, long* code);
TOVPKG_API void TovGetMultipleObjectDoubleValuesWithUnit(const long* pkgHandle, const long* objId, const long* n,
                                                         const long* ids, double* values, const long* unitSetId,
                                                         long* code);
TOVPKG_API void TovLetMultipleObjectDoubleValues(const long* pkgHandle, const long* objId, const long* n,
                                                 const long* ids, const double* values, long* code);
TOVPKG_API void TovLetMultipleObjectDoubleValuesWithUnit(const long* pkgHandle, const long* objId, const long* n,
                                                         const long* ids, const double* values,
                                                         const long* unitSetId, long* code);
TOVPKG_API void TovGetObjectDoubleValuedT(const long* pkgHandle, const long* objId, const char* property,
                                          double* value, long* code);
TOVPKG_API void TovGetObjectDoubleValuedP(const long* pkgHandle, const long* objId, const char* property,
                                          double* value, long* code);

/* Per-object configuration. An object computes its values with the package's
 * configuration engine 0 (the default) or 2; the root method is the volume
 * root setting of that engine as the host sees it: -1 inherited, 1 the
 * pseudo-root method, 0 standard (writing any other value selects standard).
 * The two resets write 1 (object reset) or 0 (no such object) to their last
 * argument and leave the last message and code alone: TovResetAllObjectVariables
 * also drops host-specified values and gives E_FAIL for a bad package;
 * TovResetCalculatedObjectVariables keeps them and gives 0 for a bad package.
 * TovResetCalculatedObjectVatiables is another name of the same function. */
TOVPKG_API void TovGetObjectConfigEngine(const long* pkgHandle, const long* objId, long* engine, long* code);
TOVPKG_API void TovLetObjectConfigEngine(const long* pkgHandle, const long* objId, const long* engine, long* code);
TOVPKG_API void TovGetObjectRootCalculationMethod(const long* pkgHandle, const long* objId, long* rootMethod,
                                                  long* code);
TOVPKG_API void TovLetObjectRootCalculationMethod(const long* pkgHandle, const long* objId, const long* rootMethod,
                                                  long* code);
TOVPKG_API void TovResetAllObjectVariables(const long* pkgHandle, const long* objId, long* result);
TOVPKG_API void TovResetCalculatedObjectVariables(const long* pkgHandle, const long* objId, long* result);
TOVPKG_API void TovResetCalculatedObjectVatiables(const long* pkgHandle, const long* objId, long* result);

/* Per-compound arrays of an object (composition -4, mass fractions 33, ln
 * fugacity coefficients 4 ...), one value per compound of the package in its
 * order; *capacity and *count must be at least the compound count. With
 * *keep not 0 a computed array is kept in the object until its state changes.
 * An id the package cannot compute reads as -12321 values with code 0.
 * No property is computed at a temperature or pressure that is not above 0
 * (a let of -2 or -1 takes any finite value), nor kept when it comes out
 * NaN: the value reads then give -12321 (a derivative leaves its output as
 * it was), E_FAIL and a message.
 * Writing -4 or 33 sets the composition (mass fractions are turned into mole
 * fractions); another id stores a host array that stays until
 * TovResetAllObjectVariables. */
TOVPKG_API void TovGetObjectDoubleArrayValue2(const long* pkgHandle, const long* objId, const long* id,
                                              double* values, const long* capacity, const long* keep, long* code);
TOVPKG_API void TovLetObjectDoubleArrayValue2(const long* pkgHandle, const long* objId, const long* id,
                                              const double* values, const long* count, long* code);

/* Bulk values of a feed split into phase objects. The handles and fractions
 * come in the order solid (only when *withSolid is not 0), vapour, *liqCount
 * liquids, *othersCount further phases; every handle must name an object.
 * The objects get the phase types 4, 0, 1 and 99 and the fractions. Each id
 * gives the feed's value or the value mixed over the phases, in the unit set
 * (0 = internal units); the call stops at the first id that cannot be
 * computed (-1 per-compound id, -2 unknown id, -3 no mixing rule). A success
 * leaves the last message as it was. A phase fraction that is NaN or
 * infinite fails with E_FAIL before any object changes. */
TOVPKG_API void TovGetMultipleBulkObjectDoubleValues(const long* pkgHandle, const long* liqCount,
                                                     const long* withSolid, const long* othersCount,
                                                     const long* feedObj, const long* phaseObjs,
                                                     const double* phaseFractions, const long* n, const long* ids,
                                                     double* values, const long* unitSetId, long* code);

/* Flashes. The package's flash object of *flashType (0 pressure and
 * temperature, 4 pressure and enthalpy, 19 two-phase pressure and
 * temperature ...; 0 to 21) flashes the feed object and distributes the result
 * over the phase objects, given in the order solid (only when *withSolid > 0),
 * vapour, *liqCount liquids, *othersCount further objects; every handle must
 * name an object. phaseFracs (one per phase object) returns the phase
 * fractions; for the vapour-fraction kinds (1, 2, 3, 5, 6, 7, 11, 17) the
 * vapour's entry also carries the specified vapour fraction in. With
 * *initFromInput not 0 the flash starts from the phase objects' present
 * state. Enthalpy (8), entropy (9) and volume (2) specifications are the
 * feed's values set with TovLetMultipleObjectDoubleValues. The requested bulk
 * values come back in the unit set (0 = internal units). A failed flash
 * returns its negative code and a message naming the feed; a success leaves
 * the last message as it was. */
TOVPKG_API void TovEquilibriumObjectFlashWithProps(const long* pkgHandle, const long* initFromInput,
                                                   const long* flashType, const long* liqCount,
                                                   const long* withSolid, const long* othersCount,
                                                   const long* feedObj, const long* phaseObjs, double* phaseFracs,
                                                   const long* nProps, const long* propIds, double* propValues,
                                                   const long* unitSetId, long* code);
TOVPKG_API void TovEquilibriumObjectFlash(const long* pkgHandle, const long* initFromInput, const long* flashType,
                                          const long* liqCount, const long* withSolid, const long* othersCount,
                                          const long* feedObj, const long* phaseObjs, double* phaseFracs,
                                          long* code);

/* Flash settings of a package: setting numbers -16 to 18 (tolerances,
 * limits, step control, accepted codes; -16 to -9 process-wide options) go
 * to the package's shared settings and every flash object; other numbers
 * change nothing and return 0. */
TOVPKG_API void TovLetFlashSetting(const long* pkgHandle, const long* id, const double* value, long* code);
/* The version of the package's flash object of *kind; a kind outside 0 to 21
 * gives version 0 and code 0. */
TOVPKG_API void TovGetFlashVersion(const long* pkgHandle, const long* kind, long* version, long* code);
/* Replaces the flash object of *kind by the flash-class table's class for
 * (*kind, *version), bound to the package. A version below 1 ("Unrealistic
 * version number"), a kind outside 0 to 21 ("Specified flash Type is not
 * supported") or a pair without a class ("Specified version is not supported
 * for the flash type") fail with E_FAIL and keep the old object. */
TOVPKG_API void TovLetFlashVersion(const long* pkgHandle, const long* kind, const long* version, long* code);
/* Phase-identifier rules (package handle -1: every package). *useCount not 0
 * registers a rule of *kind (1 key compound named by name, 2 package
 * configuration) for the phase positions (0 vapour, 1 first liquid ...); a
 * positive count removes it after that many identification runs. *useCount
 * 0 removes the first rule of that kind and handle. Always code 0. */
TOVPKG_API void TovAddPhaseIdentifierRule(const long* pkgHandle, const long* useCount, const long* kind,
                                          const long* phaseA, const long* phaseB, const char* name,
                                          const double* threshold, long* code);
/* The flash of TovEquilibriumObjectFlash with *count (number, value) pairs
 * for this call only: numbers -16 to 18 are flash settings of the flash
 * object (a value of -12321 is skipped), 17 the process-wide stability-test
 * option, 19 the flash damping factor, 20 the start-from-input flag (0 when
 * absent); other numbers are skipped. A value that is no finite number, or
 * one of 17 or 20 beyond a 32-bit whole number (they are cut to one), is
 * refused with E_INVALIDARG before the flash. Every setting and option is
 * back afterwards; the values array is only read. */
TOVPKG_API void TovEquilibriumFlash(const long* pkgHandle, const long* flashType, const long* liqCount,
                                    const long* withSolid, const long* othersCount, const long* feedObj,
                                    const long* phaseObjs, double* phaseFracs, const long* count, const long* ids,
                                    const double* values, long* code);

/* --- Mixing, splitting and reacting objects ------------------------------- */
/* *product becomes *fraction parts of *first with 1 - *fraction parts of
 * *second (pressure, temperature, normalised composition; phase type 6 when
 * theirs differ); the *n ids 0 to 80 with a mixing rule are stored as bulk
 * values. A deleted package gives 0 and changes nothing. */
TOVPKG_API void TovMixTwoObjects(const long* pkgHandle, const long* product, const long* first, const long* second,
                                 const double* fraction, const long* n, const long* ids, long* code);
/* *mode 0: values are the shares of each compound going to *first; else
 * K-values (the first product is the K-phase). *firstFraction receives the
 * first product's fraction. */
TOVPKG_API void TovSplitObject(const long* pkgHandle, const long* feed, const long* first, const long* second,
                               const double* values, const long* mode, double* firstFraction, long* code);
TOVPKG_API void TovGetRxnCount(const long* pkgHandle, long* count, long* code);
/* Stores min(*count, 6) coefficients, the rest of the six 0 (a negative count
 * stores none); the reaction's coefficient count stays. */
TOVPKG_API void TovSetRxnCoeffs(const long* pkgHandle, const long* id, const long* count, const double* coefficients,
                                long* code);
/* Two calls: a null coefficients array returns the count only; otherwise
 * the array must hold six doubles and at most six are written. */
TOVPKG_API void TovGetRxnCoeffs(const long* pkgHandle, const long* id, long* count, double* coefficients, long* code);
TOVPKG_API void TovGetRxnDesc(const long* pkgHandle, const long* id, const long* size, char* description, long* code);
/* Reacts the object's composition with the package's reactor; a reactor
 * total of 0 fails and leaves the object unchanged. */
TOVPKG_API void TovReactObject(const long* pkgHandle, const long* objId, double* totalMoles,
                               const double* reactorArgument, long* code);
/* TovEquilibriumObjectFlash, then the moles after reaction per mole of feed
 * (1.0 unless kind 10 or 11 reacted). */
TOVPKG_API void TovEquilibriumObjectRxnFlash(const long* pkgHandle, const long* initFromInput, const long* flashType,
                                             const long* liqCount, const long* withSolid, const long* othersCount,
                                             const long* feedObj, const long* phaseObjs, double* phaseFracs,
                                             double* totalMoles, long* code);
/* Binds the phase objects to the flash of *flashType, runs its test hook
 * and arranges the phase objects as after a flash. */
TOVPKG_API void TovTestFlash(const long* pkgHandle, const long* initFromInput, const long* flashType,
                             const long* liqCount, const long* withSolid, const long* othersCount,
                             const long* feedObj, const long* phaseObjs, long* code);

/* --- Gibbs minimisation ----------------------------------------------------- */
/* One entry per package compound in formulas to gasG (kJ/mol, -12321
 * missing); flags bits 1 inert, 2 gas, 4 liquid, 8 pure solid, 16 the
 * caller's gas value in methods 2 and 3 (inert bits set here come back).
 * phaseObjs: solid, vapour, first and second liquid. phaseAmounts: four
 * arrays (vapour, liquid 1, liquid 2, solid) of one entry per compound;
 * totals their sums. T in K, P in kPa; *equilibMethod 1, 2 or 3. The
 * amounts and free energies must be finite numbers (-12321 marks a missing
 * free energy). */
TOVPKG_API void TovMinimizeGibbs(const long* pkgHandle, const long* feedObj, const long* phaseObjs, char** formulas,
                                 long* flags, const double* amounts, const double* solidG, const double* liquidG,
                                 const double* gasG, const double* T, const double* P, const long* equilibMethod,
                                 double* totals, double** phaseAmounts, long* code);

/* --- Envelopes and curves --------------------------------------------------- */
/* The envelope of *vapPhaseFrac of the feed: rows of point type (0 normal,
 * 1 unstable, 2 critical, 3 max P, 4 max T, 5 min P, 6 min T, 7 specified
 * P), P kPa, T K and K-values, min(*itemsPerPoint, n + 3) values each;
 * *maxPoints comes back as the rows written and *itemsPerPoint as n + 3
 * (both 0 after a failed flash). */
TOVPKG_API void TovEnvelop(const long* pkgHandle, const long* feedObj, const long* setPCount,
                           const double* setPValues, const double* vapPhaseFrac, long* itemsPerPoint,
                           long* maxPoints, double* points, long* code);
/* *nPoints (at least 2) mixing coordinates from *start to *end with the
 * reduced Gibbs energy of mixing of the vapour and liquid roots. */
TOVPKG_API void TovGibbsCurve(const long* pkgHandle, const long* first, const long* second, const long* nPoints,
                              const double* start, const double* end, double* x, double* vapour, double* liquid,
                              long* code);
/* The x-y curve of compound *compound (0-based); *mode 0 pressure, 1
 * temperature, else both from the first object; -12321 where a point's
 * flash failed. */
TOVPKG_API void TovXYCurve(const long* pkgHandle, const long* mode, const long* flashKind, const long* compound,
                           const long* first, const long* second, const long* nPoints, const double* start,
                           const double* end, double* x, double* y, double* xMass, double* yMass, double* value,
                           long* code);

/* --- Critical and spinodal points ------------------------------------------ */
/* *flags 1: the estimates are the start (positive); 2: an estimate from the
 * composition. Outputs in *unitSetId; -12321 on failure. */
TOVPKG_API void TovCriticalPoint(const long* pkgHandle, const long* flags, const long* reserved,
                                 const double* composition, double* pressure, double* temperature,
                                 const long* unitSetId, long* code);
TOVPKG_API void TovSpinodalPoint(const long* pkgHandle, const long* flags, const long* reserved,
                                 const double* composition, double* pressure, double* volume, double* temperature,
                                 const long* unitSetId, long* code);
/* *maxPoints in: the capacity of the four arrays; out: the points written.
 * Code 1 when the curve was cut to the capacity. */
TOVPKG_API void TovSpinodalCurve(const long* pkgHandle, const long* flags, const double* step, const long* reserved,
                                 const double* composition, long* maxPoints, double* pressures, double* volumes,
                                 double* temperatures, long* pointCodes, const long* unitSetId, long* code);

/* --- Fugacity coefficients, array derivatives, blend rules ----------------- */
/* ln phi, d/dT, d/dP (n each) at the given state (kPa, K, phase type 0
 * vapour, 1 liquid); *flags 8 also the n x n composition derivatives, which
 * need *size >= n * n. */
TOVPKG_API void TovGetFugacityCoeff(const long* pkgHandle, const long* flags, const double* pressure,
                                    const double* temperature, const long* phaseType, const double* composition,
                                    double* lnPhi, double* dLnPhidT, double* dLnPhidP, double* dLnPhidN,
                                    const long* size, long* code);
/* *count must equal the package's compound count, else nothing is copied. */
TOVPKG_API void TovGetObjectDoubleArrayValuedT(const long* pkgHandle, const long* objId, const long* id,
                                               double* values, const long* count, long* code);
TOVPKG_API void TovGetObjectDoubleArrayValuedP(const long* pkgHandle, const long* objId, const long* id,
                                               double* values, const long* count, long* code);
/* *rule negative: query (0 when no override); 1001 to 1014 set a rule. */
TOVPKG_API void TovPhaseBlendRule(const long* pkgHandle, const long* id, long* rule, const long* count,
                                  double* parameters, long* code);

#ifdef __cplusplus
}
#endif

#endif /* TOVPKG_H */
