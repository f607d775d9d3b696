/*
 * TovPkg: thermodynamic and physical-property library, C interface.
 *
 * Every export takes its scalars by pointer and writes its return code to its
 * last argument: 0 for success, negative for failure, positive for warnings
 * and counts where an export documents them. The codes are 32-bit values held
 * in a C long; failure codes are sign-extended so that "negative means
 * failure" holds on every platform.
 *
 * The contract of every read (object, array, derivative and bulk reads, the
 * property lists of the flashes, the C++ methods): code 0 means every value
 * the call wrote is usable, a finite number that is neither marker
 * (TOV_UNDEFINED_VALUE, TOV_MISSING_VALUE) and lies in its property's
 * physical domain in the package's own units (Z, volume, density, weight,
 * Cp, Cv, speed of sound, viscosities and conductivity above 0; surface
 * tension and partial pressures 0 or above; logarithmic per-compound values
 * within -700 and 700; fractions and compositions within 0 and 1, summing to
 * 1; molar energies and entropies below 1e9 in magnitude; a phase's Cp not
 * below its Cv); a positive code names what is not
 * (TOV_S_MISSING_ENTRIES: per-compound entries or named constants holding
 * -12321, the message naming them); a negative code means the values are not
 * to be used. A value a model would have made from a missing constant is not
 * written as a number: a read of it fails, naming the compound and the
 * constant. A kept value is never served if it is a marker.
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
 *   a step (given, or (end - start) / (n - 1) of a curve of n points) must
 *   be neither 0 nor denormal and no larger than the span it walks; a pair
 *   parameter (interaction coefficient) must be at most TOV_MAX_COEFFICIENT
 *   in magnitude, so 1e308 is refused;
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
 * TovAddPhaseIdentifierRule gives 0 for every rule it registers or removes,
 * before start-up too (its rules are process-wide; a null argument reads as
 * 0, the handle as -1), and refuses a key-compound rule's phase position
 * outside 0 to 2 TOV_MAX_PHASE_COUNT and a handle, use count or kind past
 * the int range;
 * TovCustomCommand answers the keys that use no package whatever the handle
 * (never issued or deleted alike), and "GetStoreData" of a handle with no
 * stored text gives an empty text; VBRegressionFromFile accepts any handle
 * and never reads it (the case file names its packages); binary-pair
 * positions outside the matrix (negative ones too) read 0 and write nothing;
 * TovModifyInteractionMatrix with a mode other than 0, 1 and 2 changes
 * nothing; TovGetCompoundNamesFromCriteria with a database index of -1
 * searches the last database, below -1 every one, and at or above the count
 * none; TovSelectedCompoundStringProperty with a position outside the
 * package's compounds gives an empty text, and TovSelectedCompoundDoubleProperty
 * and VBSelectedCompoundDoubleProperty (-1 and LONG_MIN alike) give -12321
 * for every name with TOV_S_MISSING_ENTRIES (as do they and
 * TovCompoundDoubleProperty for a name without a value, and TovGetUNIFACCoeff
 * for a kind or a group its model lacks); TovTrayTowerEfficiencyMethods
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
/* A read that wrote per-compound entries of which some, not all, are the
 * missing marker TOV_UNDEFINED_VALUE (a compound without the constant or
 * correlation the property needs): the other entries are usable, the
 * marked ones are not. A read none of whose values could be computed fails. */
#define TOV_S_MISSING_ENTRIES 100002L
/* A flash that converged to a state outside the range its correlations
 * cover (above the highest, or below the lowest, temperature limit of the
 * ideal-gas heat capacity of every compound it holds): the result is the
 * model's, but extrapolated; the message names the range. */
#define TOV_S_OUT_OF_RANGE 100003L
/* TovOil "Recall": the text was read, but it held words this version does
 * not know; they were skipped and the status names them. */
#define TOV_S_OIL_SKIPPED_WORDS 100004L
/* A name the call does not know was passed over: an identifier of
 * TovCompoundDoublePropertyCAPEOPEN (no value for it, the later values move
 * up one place each), a unit, unit type or unit set of the by-name
 * conversions (the value is not converted by it). The message names it. */
#define TOV_S_UNKNOWN_NAMES 100005L
/* A flash that converged to an equilibrium that is not the stable one: a
 * trial phase of the package's own model, one compound at 0.99 of it as a
 * vapour or a liquid, has a lower Gibbs energy than the result's phases (its
 * tangent-plane distance below -1e-4). The values are the model's, at a
 * local equilibrium; the message names the trial compound and phase kind.
 * Checked for every kind but the frozen, reacting, envelope and stability
 * ones (docs/flash.md says which). */
#define TOV_S_LOCAL_EQUILIBRIUM 100006L

/* A flash whose result holds no liquid where the package's model has no
 * liquid root for a trial phase of one compound at 0.99 of it (a BWR liquid
 * far below its reduced range, whose dense root has Cv below 0), or any
 * result of a mixture where the model has neither root for such a trial of
 * a compound no present phase holds more of than of any other (a Lee-Kesler
 * compound far below its reduced range, dissolved): the result's stability
 * against that phase could not be tested. The values are the model's; the
 * message names the compound. Checked for the kinds TOV_S_LOCAL_EQUILIBRIUM
 * is checked for. */
#define TOV_S_STABILITY_UNTESTED 100007L

/* Ceilings of the argument rules. */
#define TOV_MAX_COUNT 1000000L
#define TOV_MAX_PHASE_COUNT 100L /* liquids or further phases of a flash */
#define TOV_MAX_DIGITS 40L        /* significant digits of a display text */
#define TOV_MAX_TEMPERATURE 1.0e6 /* K */
#define TOV_MAX_PRESSURE 1.0e9    /* kPa */
/* Magnitude of a pair parameter written through the interaction exports
 * (TovLetBinaryCoeff, TovLetBinaryCoeff2, TovLetUNIFACCoeff,
 * TovLetInteractionMatrixAll, the records TovModifyInteractionMatrix loads);
 * far above every shipped one, far below what overflows a model. */
#define TOV_MAX_COEFFICIENT 1.0e10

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

/* @common
 * @param[out] code the return code: 0 success, negative failure (TOV_E_FAIL, TOV_E_INVALIDARG or a code of the call), positive a warning or count the export documents, TOV_S_TEXT_CUT when a reply text had to be cut to its buffer; the message is read with TovMessageString.
 * @param[in] pkgHandle a package handle from TovAddPkgFromName or TovAddPkgFromId; it must name a live package (else E_FAIL, "Unknown Package handle").
 * @param[in] handle the package handle (as pkgHandle); where the export says so, a negative handle selects the process-wide settings.
 * @param[in] objId a material-object handle of the package (1-based slot, from TovRegisterObject or TovDefineObject).
 * @param[in] feedObj the handle of the object that holds the feed.
 * @param[in] unitSetId the unit set of the values: 0 internal units (K, kPa ...), 2 SI; docs/reference-tables.md lists the sets.
 * @param[in] phaseObjs the phase objects' handles in the order solid (when *withSolid is not 0), vapour, *liqCount liquids, *othersCount further phases.
 * @param[in] liqCount the number of liquid phase objects (0 to TOV_MAX_PHASE_COUNT).
 * @param[in] withSolid not 0 when the first phase object is a solid.
 * @param[in] othersCount the number of further phase objects after the liquids (0 to TOV_MAX_PHASE_COUNT).
 * @param[in] initFromInput not 0: the flash starts from the phase objects' present state; 0: from none of it
 *     (their K values and fractions are reset first), so the result does not depend on earlier flashes.
 * @param[in] flashType the flash kind, 0 to 21 (0 PT, 4 PH, 19 two-phase PT ...; docs/reference-tables.md).
 */
/* @family Identification, messages and start-up | README.md */
/* Library identification; answered before initialisation. */
/** The library's version number.
 * @param version the version, for example 1.0.
 */
TOVPKG_API void TovGetPackageVersion(double* version, long* code);
/** The library's build number.
 * @param build the build number.
 */
TOVPKG_API void TovGetPackageBuild(long* build, long* code);

/* Last message and return code of the calling thread's previous call
 * (TovMessageString, TovMethodReturnCode). The message is copied into a
 * buffer of *length bytes (cut to fit); TovMessageString resets the return
 * code to 0. */
/** Copies the calling thread's last message and resets its last return code to 0.
 * @param buffer receives the message, NUL-terminated (length-prefixed in string modes 1 to 3), cut to fit.
 * @param[in] length the buffer's size in bytes; 0 or less copies nothing.
 */
TOVPKG_API void TovMessageString(char* buffer, long* length);
/** The calling thread's last return code.
 * @param code receives the code of the thread's previous call (0 success, negative failure).
 */
TOVPKG_API void TovMethodReturnCode(long* code);

/* String mode and host-compatibility tuning: option 1, 2 or 3 switches to
 * length-prefixed strings (a length byte, then at most 255 characters, no
 * terminator) and applies the matching flash tuning set; any other option
 * selects NUL-terminated strings. TovInitializePkg returns to NUL-terminated
 * strings. */
/** Selects the string mode of every later text argument.
 * @param option 1, 2 or 3: length-prefixed strings (a length byte, then at most 255 characters) with the
 *     matching flash tuning; any other value: NUL-terminated strings.
 */
TOVPKG_API void TovStringOption(const long* option);

/* Start-up. The preference calls may come before TovInitializePkg: the
 * preference file "kyr.ini" is read from at most one folder per start-up;
 * TovTerminatePkg lets the next start-up read it again (from the folder the
 * host named, with the data folder it set), so a mended file is taken, and
 * TovReadPreferenceFile reads the folder's file at once, in place of what was
 * read before. TovLetPkgPreferencePath gives -1 when the folder has no readable kyr.ini,
 * -2 for a data error in it. TovLetUserDBPath sets the data folder used by
 * the next start-up. Until TovInitializePkg succeeds, every package export
 * fails with E_FAIL and "Property package system has not been initialized";
 * a failed start-up may be retried. */
/** Starts the system: reads the preference file and the compound databases; every package export needs it. */
TOVPKG_API void TovInitializePkg(long* code);
/** Sets the folder whose "kyr.ini" is read (at most one folder per start-up).
 * @param folder the folder path.
 * @return nothing; *code is -1 when the folder has no readable kyr.ini, -2 for a data error in it.
 */
TOVPKG_API void TovLetPkgPreferencePath(const char* folder, long* code);
/** Reads "kyr.ini" from the folder now, in place of what was read before.
 * @param folder the folder path.
 * @return nothing; *code as for TovLetPkgPreferencePath.
 */
TOVPKG_API void TovReadPreferenceFile(const char* folder, long* code);
/** Sets the data folder of a label for the next start-up.
 * @param label the folder key, as in kyr.ini.
 * @param path the folder path.
 */
TOVPKG_API void TovLetUserDBPath(const char* label, const char* path, long* code);

/* User compound databases read at the next start-up (names separated by
 * blanks, double quotes around a name with blanks). */
/** Names the user compound databases read at the next start-up.
 * @param names blank-separated database names, double quotes around a name with blanks.
 */
TOVPKG_API void TovUserDatabaseNames(const char* names, long* code);

/* @family Packages | docs/packages.md */
/* Package handles. A handle is the number of packages created before it
 * since start-up: handles are never reused while the system runs, and start
 * again at 0 after TovTerminatePkg or TovClearPkg and a new start-up. A
 * deleted handle answers "Unknown Package handle '<handle>'". One package more
 * than the instance limit (5 by default) may be alive at a time; creation
 * beyond that fails with "Property Package instances exceeds allowable
 * limit". A name or id that is not registered fails with "Invalid package Id
 * (= <id>)"; a name that is not registered reads as id -1. A creation that
 * fails leaves *handle at -1. */
/** Creates a package from a registered definition name.
 * @param name the definition name (docs/packages.md), for example "Peng-Robinson".
 * @param handle receives the new package handle, -1 when creation fails.
 */
TOVPKG_API void TovAddPkgFromName(const char* name, long* handle, long* code);
/** Creates a package from a registered definition id.
 * @param id the definition id (docs/packages.md).
 * @param handle receives the new package handle, -1 when creation fails.
 */
TOVPKG_API void TovAddPkgFromId(const long* id, long* handle, long* code);
/* The handle keeps its number; a handle never issued gives the code -1. */
/** Replaces the package of a handle by a new one of the named definition, keeping the handle's number.
 * @param name the definition name.
 * @param[in] handle the handle to replace; one never issued gives the code -1.
 */
TOVPKG_API void TovReplacePkgFromName(const char* name, const long* handle, long* code);
/** Replaces the package of a handle by a new one of the definition id, keeping the handle's number.
 * @param id the definition id.
 * @param[in] handle the handle to replace; one never issued gives the code -1.
 */
TOVPKG_API void TovReplacePkgFromId(const long* id, const long* handle, long* code);
/* Aggregate packages: one registered package per phase group (0 vapour,
 * 1 liquid, 2 heavy liquid, 3 aqueous, 4 solid, 5 stable, 6 undefined). By
 * name: blank-separated items, one per group (a double-quoted item may hold
 * blanks), each of up to 10 names joined by "&" or "+"; the first name of
 * group 1 is the package's own definition. By id: one id per group in order
 * (0 or below leaves a group empty); *count must lie within 0 to 70, else
 * E_INVALIDARG. TovAddAggregatePkgFromName2 accepts its arguments and does
 * nothing. */
/** Creates an aggregate package, one registered package per phase group, by names.
 * @param names blank-separated items, one per group (0 vapour ... 6 undefined), each up to 10 names joined by
 *     "&" or "+"; a double-quoted item may hold blanks.
 * @param handle receives the new package handle, -1 on failure.
 */
TOVPKG_API void TovAddAggregatePkgFromName(const char* names, long* handle, long* code);
/** Replaces the package of a handle by an aggregate package given by names.
 * @param names as for TovAddAggregatePkgFromName.
 * @param[in] handle the handle to replace.
 */
TOVPKG_API void TovReplaceAggregatePkgFromName(const char* names, const long* handle, long* code);
/** Creates an aggregate package by one definition id per phase group.
 * @param ids *count ids, one per group in order; 0 or below leaves a group empty.
 * @param handle receives the new package handle, -1 on failure.
 * @param count the number of ids, 0 to 70 (else E_INVALIDARG).
 */
TOVPKG_API void TovAddAggregatePkgFromId(const long* ids, long* handle, const long* count, long* code);
/** Replaces the package of a handle by an aggregate package given by ids.
 * @param ids as for TovAddAggregatePkgFromId.
 * @param[in] handle the handle to replace.
 * @param count the number of ids, 0 to 70.
 */
TOVPKG_API void TovReplaceAggregatePkgFromId(const long* ids, const long* handle, const long* count, long* code);
/** Accepts its arguments and does nothing (kept for hosts that call it).
 * @param name not used.
 * @param[out] handle not written.
 * @param values not read.
 */
TOVPKG_API void TovAddAggregatePkgFromName2(const char* name, long* handle, const double* values, long* code);
/* Deleting a handle already deleted succeeds and changes nothing. */
/** Deletes a package and its objects; a handle already deleted succeeds.
 * @param[in] handle the package handle.
 */
TOVPKG_API void TovDeletePkg(const long* handle, long* code);

/* Registered package definitions in ascending order of name. TovGetPkgNames
 * writes the number of names to *count and fills the first *capacity of the
 * buffers, each *length bytes, always NUL-terminated; buffers may be null.
 * Only the text and its NUL are written into each buffer (as in every list
 * of names below): the bytes after them are left as they were. */
/** The number of registered package definitions.
 * @param count receives the number.
 */
TOVPKG_API void TovGetPkgCount(long* count, long* code);
/** The registered package definition names in ascending order.
 * @param buffers *capacity buffers of *length bytes each (may be null); each name is NUL-terminated and cut to
 *     fit.
 * @param capacity the number of buffers, 0 to TOV_MAX_COUNT.
 * @param length the size of each buffer in bytes.
 * @param count receives the number of names.
 */
TOVPKG_API void TovGetPkgNames(char** buffers, const long* capacity, const long* length, long* count, long* code);
/* The packages a host may offer for a phase filter ("V", "L", "VL"; plain
 * NUL-terminated whatever the string mode), as "'name'," lists of names and
 * of descriptions. Each list is copied NUL-terminated and cut to its buffer
 * length; an empty list leaves its buffer untouched. */
/** The packages a host may offer for a phase filter, as "'name'," lists.
 * @param names receives the list of names, NUL-terminated, cut to *namesLength; an empty list leaves it
 *     untouched.
 * @param descriptions receives the list of descriptions, likewise.
 * @param phase the phase filter: "V", "L" or "VL" (plain NUL-terminated whatever the string mode).
 * @param namesLength the size of names in bytes.
 * @param descriptionsLength the size of descriptions in bytes.
 */
TOVPKG_API void TovSupportedPropertyPackages(char* names, char* descriptions, const char* phase,
                                             const long* namesLength, const long* descriptionsLength, long* code);
/* The description of a live package, or "No description is available". The
 * buffer has no length argument: it must hold TOV_PKG_DESCRIPTION_SIZE bytes.
 * The text is cut at 255 characters in both string modes (a NUL follows in
 * mode 0, a length byte leads in mode 1). */
#define TOV_PKG_DESCRIPTION_SIZE 256
/** The description of a live package, or "No description is available".
 * @param[in] handle the package handle.
 * @param buffer receives the text; it must hold TOV_PKG_DESCRIPTION_SIZE bytes (cut at 255 characters).
 */
TOVPKG_API void TovPkgDescription(const long* handle, char* buffer, long* code);
/* Writes a listing of the package to the file (replacing it); a file that
 * cannot be written fails with E_FAIL and a message naming it. */
/** Writes a listing of the package's structure to a file, replacing it.
 * @param[in] handle the package handle.
 * @param fileName the file path.
 */
TOVPKG_API void TovPrintPkgStructure(const long* handle, const char* fileName, long* code);

/* Shut-down: destroys every package, the phase-identifier rules and the
 * global databases (also the unit system made by TovInitializeUCSystem) and
 * returns to the state before start-up with "Package Terminated"; a later
 * TovInitializePkg starts again. Both answer before start-up too.
 * TovClearPkg does the work alone; TovTerminatePkg reports every
 * non-negative result as 0. */
/** Shuts the system down: destroys every package, rule and database; a later TovInitializePkg starts again.
 * @param code 0 for every non-negative result.
 */
TOVPKG_API void TovTerminatePkg(long* code);
/** Does the work of TovTerminatePkg and reports its own result. */
TOVPKG_API void TovClearPkg(long* code);

/* @family Configuration, bases and package queries | docs/reference-tables.md */
/* Configuration settings. A negative handle selects the process-wide engine
 * of the number (0 or 2), which every package setting that inherits reads at
 * once; a handle of 0 or more selects that engine of the package. Any other
 * engine number fails with "The configEngine was not recognized". Names and
 * values follow the string mode. TovGetPkgConfigCommand copies the value cut
 * to *valueLength and writes the full length to *neededLength when it did
 * not fit (else 0). TovGetListPkgConfigCommands fills at most *capacity
 * entries and reports in the three needed arguments the count and longest
 * name and value when the given ones are too small (else 0). */
/** Reads one configuration setting.
 * @param[in] handle the package handle, or negative for the process-wide engine.
 * @param engine the configuration engine, 0 or 2 (else "The configEngine was not recognized").
 * @param name the setting's name.
 * @param value receives the value, cut to *valueLength.
 * @param valueLength the size of value in bytes.
 * @param neededLength receives the full length when the value did not fit, else 0.
 * @param inherited receives 1 when the value is inherited from the process-wide engine, else 0.
 */
TOVPKG_API void TovGetPkgConfigCommand(const long* handle, const long* engine, const char* name, char* value,
                                       const long* valueLength, long* neededLength, long* inherited, long* code);
/** Writes one configuration setting.
 * @param[in] handle the package handle, or negative for the process-wide engine.
 * @param engine the configuration engine, 0 or 2.
 * @param name the setting's name.
 * @param value the new value.
 * @param inherited not 0: the setting inherits the process-wide value again.
 */
TOVPKG_API void TovLetPkgConfigCommand(const long* handle, const long* engine, const char* name, const char* value,
                                       const long* inherited, long* code);
/** The number of settings of an engine.
 * @param[in] handle the package handle, or negative for the process-wide engine.
 * @param engine the configuration engine, 0 or 2.
 * @param count receives the number of settings.
 */
TOVPKG_API void TovGetNumberOfPkgConfigCommands(const long* handle, const long* engine, long* count, long* code);
/** Reads every setting of an engine.
 * @param[in] handle the package handle, or negative for the process-wide engine.
 * @param engine the configuration engine, 0 or 2.
 * @param capacity the number of entries of names, values and inherited.
 * @param neededCount receives the count when *capacity is too small, else 0.
 * @param names *capacity buffers of *nameLength bytes for the names.
 * @param nameLength the size of each name buffer.
 * @param neededNameLength receives the longest name's length when *nameLength is too small, else 0.
 * @param values *capacity buffers of *valueLength bytes for the values.
 * @param valueLength the size of each value buffer.
 * @param neededValueLength receives the longest value's length when *valueLength is too small, else 0.
 * @param inherited *capacity flags, 1 for an inherited value.
 */
TOVPKG_API void TovGetListPkgConfigCommands(const long* handle, const long* engine, const long* capacity,
                                            long* neededCount, char** names, const long* nameLength,
                                            long* neededNameLength, char** values, const long* valueLength,
                                            long* neededValueLength, long* inherited, long* code);
/** Writes several settings of an engine.
 * @param[in] handle the package handle, or negative for the process-wide engine.
 * @param engine the configuration engine, 0 or 2.
 * @param count the number of settings given.
 * @param[in] names *count setting names.
 * @param[in] values *count values.
 * @param inherited *count flags; not 0 makes the setting inherit again.
 */
TOVPKG_API void TovLetListPkgConfigCommands(const long* handle, const long* engine, const long* count, char** names,
                                            char** values, const long* inherited, long* code);

/* Reference bases of a package. The exergy and liquid-volume pairs are a
 * temperature in K (20 to 5000) and a pressure in kPa (1e-6 to 1e7); -12321
 * leaves a value unchanged, and a negative handle reads or writes the
 * defaults that new packages copy. */
/** The enthalpy basis of a package (docs/reference-tables.md).
 * @param[in] handle the package handle, or negative for the default of new packages.
 * @param basis receives the basis.
 */
TOVPKG_API void TovGetEnthalpyBasis(const long* handle, long* basis, long* code);
/** Sets the enthalpy basis.
 * @param[in] handle the package handle, or negative for the default of new packages.
 * @param basis the basis (docs/reference-tables.md).
 */
TOVPKG_API void TovLetEnthalpyBasis(const long* handle, const long* basis, long* code);
/** The exergy reference state.
 * @param[in] handle the package handle, or negative for the default of new packages.
 * @param temperature receives the reference temperature, K.
 * @param pressure receives the reference pressure, kPa.
 */
TOVPKG_API void TovGetExergyBasis(const long* handle, double* temperature, double* pressure, long* code);
/** Sets the exergy reference state.
 * @param[in] handle the package handle, or negative for the default of new packages.
 * @param temperature the reference temperature, 20 to 5000 K; -12321 leaves it unchanged.
 * @param pressure the reference pressure, 1e-6 to 1e7 kPa; -12321 leaves it unchanged.
 */
TOVPKG_API void TovLetExergyBasis(const long* handle, const double* temperature, const double* pressure, long* code);
/** The liquid-volume reference state.
 * @inherit TovGetExergyBasis
 */
TOVPKG_API void TovGetLiquidVolumeBasis(const long* handle, double* temperature, double* pressure, long* code);
/** Sets the liquid-volume reference state.
 * @inherit TovLetExergyBasis
 */
TOVPKG_API void TovLetLiquidVolumeBasis(const long* handle, const double* temperature, const double* pressure,
                                        long* code);
/* The property class serving a property id (0 to 80) for phase 0, 1 or 4, or
 * a text that says why there is none. */
/** The property class serving a property id for a phase, or why there is none.
 * @param[in] handle the package handle.
 * @param phase the phase: 0 vapour, 1 liquid, 4 solid.
 * @param property the property id, 0 to 80 (docs/reference-tables.md).
 * @param length the size of buffer in bytes.
 * @param buffer receives the class name or the reason, cut to fit.
 */
TOVPKG_API void TovGetPhysicalPropertyName(const long* handle, const long* phase, const long* property,
                                           const long* length, char* buffer, long* code);

/* Small package queries. The cubic-root method is that of the process-wide
 * engine 0 whatever the handle: 1 the pseudo-root method, 0 otherwise. The
 * package type is 1 when the package's fugacity model is not a primary one.
 * The thermo variables are "ExergyReferenceT", "ExergyReferenceP",
 * "LiquidVolumeReferenceT" and "LiquidVolumeReferenceP". */
/** The cubic-root method of the process-wide engine 0.
 * @param[in] handle any handle (not used).
 * @param method receives 1 for the pseudo-root method, else 0.
 */
TOVPKG_API void TovGetCubicRootCalculationMethod(const long* handle, long* method, long* code);
/** Sets the cubic-root method of the process-wide engine 0.
 * @param[in] handle any handle (not used).
 * @param method 1 the pseudo-root method, 0 standard.
 */
TOVPKG_API void TovLetCubicRootCalculationMethod(const long* handle, const long* method, long* code);
/** Whether the package's fugacity model is a primary one.
 * @param[in] handle the package handle.
 * @param type receives 1 when it is not a primary model, else 0.
 */
TOVPKG_API void TovGetPropertyPackageType(const long* handle, long* type, long* code);
/** The package's definition name.
 * @param[in] handle the package handle.
 * @param buffer receives the name, cut to *length.
 * @param length the size of buffer in bytes.
 */
TOVPKG_API void TovGetPropertyPackageName(const long* handle, char* buffer, const long* length, long* code);
/** Reads a thermo variable.
 * @param[in] handle the package handle, or negative for the defaults.
 * @param name "ExergyReferenceT", "ExergyReferenceP", "LiquidVolumeReferenceT" or "LiquidVolumeReferenceP".
 * @param value receives the value, K or kPa.
 */
TOVPKG_API void TovGetThermoVariableValue(const long* handle, const char* name, double* value, long* code);
/** Writes a thermo variable.
 * @param[in] handle the package handle, or negative for the defaults.
 * @param name as for TovGetThermoVariableValue.
 * @param value the value, K or kPa, within the ranges of TovLetExergyBasis.
 */
TOVPKG_API void TovLetThermoVariableValue(const long* handle, const char* name, const double* value, long* code);

/* @family Special parameters | docs/packages.md */
/* Special parameters: named records of compound indices, values, text pairs,
 * named integers and named reals, addressed by their 0-based position.
 * The reading and list exports take two calls: with null arrays (and a null
 * name buffer) they write the counts and the longest text lengths to the
 * arguments given; with arrays every count argument must be given and equal
 * the current count ("Insufficient array dimensions specified.", "Array
 * dimensions do not match.", E_FAIL, nothing copied). Texts are copied cut
 * to the lengths given. A package-side failure in a filling call writes
 * "-12321" to every text and -12321 to every number. */
/** Adds a special-parameter record to the package.
 * @param name the record's name.
 * @param indexCount the number of compound indices.
 * @param indices *indexCount 0-based compound positions.
 * @param valueCount the number of values.
 * @param values *valueCount values.
 * @param pairCount the number of text pairs.
 * @param[in] pairNames *pairCount pair names.
 * @param[in] pairValues *pairCount pair values.
 * @param integerCount the number of named integers.
 * @param[in] integerNames *integerCount names.
 * @param integerValues *integerCount integers.
 * @param realCount the number of named reals.
 * @param[in] realNames *realCount names.
 * @param realValues *realCount reals (finite numbers).
 */
TOVPKG_API void TovAddSpecialParameter(const long* handle, const char* name, const long* indexCount,
                                       const long* indices, const long* valueCount, const double* values,
                                       const long* pairCount, char** pairNames, char** pairValues,
                                       const long* integerCount, char** integerNames, const long* integerValues,
                                       const long* realCount, char** realNames, const double* realValues, long* code);
/** Deletes a special-parameter record.
 * @param index the record's 0-based position.
 */
TOVPKG_API void TovDeleteSpecialParameter(const long* handle, const long* index, long* code);
/** The number of special-parameter records.
 * @param count receives the number.
 */
TOVPKG_API void TovGetNumberOfSpecialParameters(const long* handle, long* count, long* code);
/* *textLength serves the pair names and the names of the integers and reals,
 * *valueTextLength the pair values. */
/** Reads a special-parameter record; with null arrays, its counts and longest text lengths.
 * @param index the record's 0-based position.
 * @param nameBuffer receives the name (may be null).
 * @param[in,out] nameLength in: the size of nameBuffer; out: the name's length.
 * @param[in,out] indexCount in: the size of indices (must equal the record's count when given); out: the
 *     count.
 * @param indices receives the compound positions.
 * @param[in,out] valueCount in: the size of values; out: the count.
 * @param values receives the values.
 * @param[in,out] textLength in: the size of each pair, integer and real name buffer; out: the longest name.
 * @param[in,out] valueTextLength in: the size of each pair value buffer; out: the longest value.
 * @param[in,out] pairCount in: the number of pair buffers; out: the count.
 * @param pairNames receives the pair names.
 * @param pairValues receives the pair values.
 * @param[in,out] integerCount in: the number of integer entries; out: the count.
 * @param integerNames receives the integer names.
 * @param integerValues receives the integers.
 * @param[in,out] realCount in: the number of real entries; out: the count.
 * @param realNames receives the real names.
 * @param realValues receives the reals.
 */
TOVPKG_API void TovCheckSpecialParameter(const long* handle, const long* index, char* nameBuffer, long* nameLength,
                                         long* indexCount, long* indices, long* valueCount, double* values,
                                         long* textLength, long* valueTextLength, long* pairCount, char** pairNames,
                                         char** pairValues, long* integerCount, char** integerNames,
                                         long* integerValues, long* realCount, char** realNames, double* realValues,
                                         long* code);
/* sections below 1 or odd: the whole text; even: an empty text. digits below
 * 1: 15 significant digits; more than TOV_MAX_DIGITS are refused. Without a
 * buffer *length receives the length. */
/** A record as display text.
 * @param index the record's 0-based position.
 * @param buffer receives the text (may be null).
 * @param[in,out] length in: the size of buffer; out: the text's length when buffer is null.
 * @param sections below 1 or odd: the whole text; even: an empty text.
 * @param digits significant digits, 1 to TOV_MAX_DIGITS; below 1 means 15.
 */
TOVPKG_API void TovSpecialParameterDisplayString(const long* handle, const long* index, char* buffer, long* length,
                                                 const long* sections, const long* digits, long* code);
/** The names of every record.
 * @param[in,out] count in: the number of buffers (when names is given); out: the number of records.
 * @param names receives the names (may be null to count).
 * @param[in,out] length in: the size of each buffer; out: the longest name.
 */
TOVPKG_API void TovListSpecialParameterNames(const long* handle, long* count, char** names, long* length, long* code);
/** The positions of the records of a name.
 * @param name the record name.
 * @param[in,out] count in: the size of indices (when given); out: the number found.
 * @param indices receives the 0-based positions (may be null to count).
 */
TOVPKG_API void TovListSpecialParameterIdsFromName(const long* handle, const char* name, long* count, long* indices,
                                                   long* code);
/** Every record as display text.
 * @param[in,out] count in: the number of buffers; out: the number of records.
 * @param texts receives the texts (may be null to count).
 * @param[in,out] length in: the size of each buffer; out: the longest text.
 * @param sections as for TovSpecialParameterDisplayString.
 * @param digits as for TovSpecialParameterDisplayString.
 */
TOVPKG_API void TovListAllSpecialParameterDisplayStrings(const long* handle, long* count, char** texts, long* length,
                                                         const long* sections, const long* digits, long* code);
/** Deletes every special-parameter record of the package. */
TOVPKG_API void TovDeleteAllSpecialParameters(const long* handle, long* code);

/* @family Information | README.md */
/* Information. TovCheckPackageVersion writes the version twice and 0 to its
 * code, leaving the last return code alone; it and TovGetPackageInfo answer
 * before start-up. TovGetPackageInfo writes the number of lines to *count and
 * fills the first *capacity buffers of *length bytes, always NUL-terminated
 * and nothing written after the NUL:
 * version, build, extension interface version, user databases, default flash
 * version, then one "key = value" line per preference (secret values masked).
 * TovOptionEnabled has no code argument. TovSendKyrMessage passes a keyed
 * message to every property of the package (*handled counts those that took
 * it); target "USER" with key "AMINEMTCP" and a text of two numbers sets the
 * amine mass-transfer constants, "AMINEMTCPRESTORE" restores them. */
/** Writes the library version twice; leaves the last return code alone.
 * @param version receives the version.
 * @param secondVersion receives the version again.
 * @param code receives 0.
 */
TOVPKG_API void TovCheckPackageVersion(double* version, double* secondVersion, long* code);
/** Lines describing the build and the preferences: version, build, extension interface version, user databases,
 * default flash version, then one "key = value" line per preference (secret values masked).
 * @param buffers *capacity buffers of *length bytes (may be null), each NUL-terminated.
 * @param capacity the number of buffers.
 * @param length the size of each buffer.
 * @param count receives the number of lines.
 */
TOVPKG_API void TovGetPackageInfo(char** buffers, const long* capacity, const long* length, long* count, long* code);
/** The enabled options as text; no code argument.
 * @param buffer receives the text, cut to *length.
 * @param length the size of buffer in bytes.
 */
TOVPKG_API void TovOptionEnabled(char* buffer, const long* length);
/** Passes a keyed message to every property of the package.
 * @param target the target: a property name, or "USER".
 * @param key the key, for example "AMINEMTCP" or "AMINEMTCPRESTORE".
 * @param value the message text (for "AMINEMTCP": two numbers).
 * @param handled receives the number of properties that took the message.
 */
TOVPKG_API void TovSendKyrMessage(const long* handle, const char* target, const char* key, const char* value,
                                  long* handled, long* code);

/* @family Tray efficiencies | docs/amines.md */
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
/** CO2 and H2S tray efficiencies of an amine absorber or regenerator; no package needed.
 * @param command "KYRAmine <Absorber|Regenerator> <AutoCalc|InitialGuess|SimpleEstimate>", "KYRAmine" or
 *     "KYRAmine-InitialGuess".
 * @param[in] compoundIds *compoundCount CAS numbers naming the row entries.
 * @param trayMessages *trayCount buffers of *messageLength bytes for the tray messages (may be null).
 * @param messageLength the size of each message buffer.
 * @param trayCount the number of trays (from the top).
 * @param compoundCount the number of compounds of each row.
 * @param trayActive per tray, not 0 for an active tray.
 * @param trayDiameter per tray, m.
 * @param weirLength per tray, m.
 * @param weirHeight per tray, m.
 * @param temperature per tray, K.
 * @param pressure per tray, kPa.
 * @param liquidFlow per tray, kmol/h.
 * @param vapourFlow per tray, kmol/h.
 * @param feedFlow per tray, kmol/h.
 * @param liquidDensity per tray, kg/m3.
 * @param vapourDensity per tray, kg/m3.
 * @param liquidMolarMass per tray, kg/kmol.
 * @param vapourMolarMass per tray, kg/kmol.
 * @param liquidViscosity per tray, Pa s.
 * @param spareTrayValues1 not read (may be null).
 * @param spareTrayValues2 not read (may be null).
 * @param[in] liquidFractions per tray, *compoundCount liquid mole fractions.
 * @param[in] vapourFractions per tray, *compoundCount vapour mole fractions.
 * @param[in] kValues per tray, *compoundCount K-values.
 * @param[in] feedFractions per tray, *compoundCount feed mole fractions.
 * @param spareValues not read (may be null).
 * @param efficiencies per tray, *compoundCount entries; the CO2 and H2S ones receive the efficiencies.
 * @return the code, also written to *code.
 */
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
/** As TovTrayTowerEfficiency, with the H2S and CO2 multipliers.
 * @inherit TovTrayTowerEfficiency
 * @param h2sFactor the H2S efficiency multiplier.
 * @param co2Factor the CO2 efficiency multiplier.
 */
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
/** As TovTrayTowerEfficiency1, with the pass count and areas per tray, from which the weir length follows.
 * @inherit TovTrayTowerEfficiency1
 * @param passCount per tray, the number of passes.
 * @param activeArea per tray, m2.
 * @param downcomerArea per tray, m2.
 */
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
/** The names and descriptions of the efficiency methods.
 * @param names *count buffers of *nameSize bytes (may be null).
 * @param descriptions *count buffers of *descriptionSize bytes (may be null).
 * @param count the number of buffers; at most two are filled.
 * @param nameSize the size of each name buffer.
 * @param descriptionSize the size of each description buffer.
 * @return the code, also written to *code.
 */
TOVPKG_API long TovTrayTowerEfficiencyMethods(char** names, char** descriptions, const long* count,
                                              const long* nameSize, const long* descriptionSize, long* code);
/** The buffer sizes TovTrayTowerEfficiencyMethods needs.
 * @param nameSize receives 256.
 * @param descriptionSize receives 1024.
 * @param methodCount receives 2.
 * @return the code, also written to *code.
 */
TOVPKG_API long TovTrayTowerEfficiencyStringSizes(long* nameSize, long* descriptionSize, long* methodCount,
                                                  long* code);

/* @family Keyword commands | docs/argument-rules.md */
/* Keyword commands (handle may be null, meaning -1): "MaxPkgInstances" n,
 * "FlashVersion" n, "StabTest" n (a number argument that does not begin with
 * a number fails with "Argument is not a number: <argument>"), "Get"
 * "UserDBPath", "Pkg" with "LastMessage", "ActiveCount", "MaxPkgInstances",
 * "IgnoreUnstabPhase" or "Info", "ExtnPkgDesc", "PrintPkgStructure" file,
 * "Oil", "KYRThermo" target command text (stored per handle when the target
 * is "KYRThermo"), "GetStoreData" and "RecallData" text (each ";"-terminated
 * segment "key argument" runs again). The result text is copied into a
 * buffer of *resultLength bytes. */
/** Runs a keyword command.
 * @param[in] handle the package handle, or null (meaning -1) for the keys that use no package.
 * @param key the keyword: "MaxPkgInstances", "FlashVersion", "StabTest", "Get", "Pkg", "ExtnPkgDesc",
 *     "PrintPkgStructure", "Oil", "KYRThermo", "GetStoreData" or "RecallData".
 * @param argument the keyword's argument text.
 * @param result receives the result text, cut to *resultLength.
 * @param resultLength the size of result in bytes.
 */
TOVPKG_API void TovCustomCommand(const long* handle, const char* key, const char* argument, char* result,
                                 const long* resultLength, long* code);

/* @family Special calculations | docs/special-properties.md */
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
/** Runs a special-calculation command on the package's feed object (docs/special-properties.md).
 * @param command the command line: a command word and its numbers, for example "bubblepoint 101.325".
 * @param resultSize the size of result in bytes; the text is cut to *resultSize - 1 characters.
 * @param statusSize the size of status in bytes.
 * @param result receives the result text.
 * @param status receives "OK" or the failure's status.
 */
TOVPKG_API void TovSpecialProperties(const long* pkgHandle, const long* feedObj, const char* command,
                                     const long* resultSize, const long* statusSize, char* result, char* status,
                                     long* code);

/* @family Gasification | docs/gasification.md */
/* Gasification characterisation of the package: command is one of
 * "GETSPECIESFORTABLE", "GETASHLIST", "GETASHCOMPOSITION name" or
 * "CALCULATEPSEUDOPROPERTIES" followed by ";"-separated key and value
 * tokens; the command word ends at the first blank and the first token holds
 * whatever follows it, so write "CALCULATEPSEUDOPROPERTIES ;MW;100;...". text and status are cut to *textSize - 1 and
 * *statusSize - 1 characters and NUL-terminated in every string mode. Any
 * other command word, no word, or a value that is not a finite number fails
 * with E_FAIL, status "Error" and the reason in text; so do an ash other than
 * "UnknownAsh" (text "-12321") and a CALCULATEPSEUDOPROPERTIES request
 * without "MW", with a key it does not know, a key without its value, or a
 * value outside what its quantity can be (MW above 0, heating values and
 * amounts not negative, OxygenBalanceStyle a whole 32-bit number). The last
 * message is not changed. */
/** Runs a gasification characterisation command (docs/gasification.md).
 * @param command "GETSPECIESFORTABLE", "GETASHLIST", "GETASHCOMPOSITION name" or "CALCULATEPSEUDOPROPERTIES
 *     ;key;value;...".
 * @param textSize the size of text in bytes.
 * @param statusSize the size of status in bytes.
 * @param text receives the result, or the reason of a failure.
 * @param status receives "OK" or "Error".
 */
TOVPKG_API void TovGasificationCharacterization(const long* pkgHandle, const char* command, const long* textSize,
                                                const long* statusSize, char* text, char* status, long* code);

/* @family Oil | docs/oil-exports.md */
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
 * collection, item, blend or distribution word; a TBP curve whose
 * temperatures fall as the percent rises): the oil manager counts such a
 * command as run, so the code, not the status text, tells a failed cut from
 * a successful one (some commands leave the status of the command before).
 * TOV_S_OIL_SKIPPED_WORDS when a "Recall" read its text but skipped words it
 * does not know (a text of a newer writer): what it knows is recalled, the
 * text holds the recall's reply, the status and the message name the words.
 * E_FAIL when the command did not run to its end: an unknown command, oil or
 * assay, a missing word, or a number word that breaks the argument rules
 * ("nan", "1e999", a count above its ceiling such as NUMBEROFCUTS above
 * TOV_MAX_OIL_CUTS or curve points above TOV_MAX_CURVE_POINTS, a share
 * distilled outside 0 to 100), refused with a text naming the word before
 * any change. "PrintAll file" writes to any path the process may write: do
 * not run untrusted oil commands. */
/** Runs an oil command of the package's oil manager (docs/oil-exports.md).
 * @param command one command line, for example "AddOil Crude1".
 * @param textSize the size of text in bytes.
 * @param statusSize the size of status in bytes.
 * @param[in,out] text receives the reply; for "Recall" it holds the stored oil text on entry.
 * @param status receives the status text.
 */
TOVPKG_API void TovOil(const long* pkgHandle, const char* command, const long* textSize, const long* statusSize,
                       char* text, char* status, long* code);

/* @family Oil user distributions | docs/oil-distributions-and-range-sets.md */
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
/** The user distributions, as "name;oil;assay" items separated by ";".
 * @param buffer receives the text, cut to *bufferSize - 1 characters (may be null).
 * @param bufferSize the size of buffer; may be null only with a null buffer.
 * @return the code, also written to *code.
 */
TOVPKG_API long TovGetUserDistributionNames(const long* pkgHandle, char* buffer, const long* bufferSize, long* code);
/** One distribution's name, oil, assay, basis, mixing rule, two numbers, then each compound with its value.
 * @param buffer receives the text, cut to *bufferSize - 1 characters.
 * @param bufferSize the size of buffer.
 * @param oilName the oil's name.
 * @param assayName the assay's name.
 * @param propertyName the distribution's property name.
 */
TOVPKG_API void TovGetUserDistributionData(const long* pkgHandle, char* buffer, const long* bufferSize,
                                           const char* oilName, const char* assayName, const char* propertyName,
                                           long* code);
/** The compound indices of a distribution.
 * @inherit TovGetUserDistributionData
 * @param buffer receives the ";"-separated indices.
 */
TOVPKG_API void TovGetUserDistributionIndexes(const long* pkgHandle, char* buffer, const long* bufferSize,
                                              const char* oilName, const char* assayName, const char* propertyName,
                                              long* code);
/** The distribution's value for given compound amounts.
 * @param result receives the value, or -12321 when the distribution is not there.
 * @param amounts one amount per compound of the package, finite numbers.
 * @param totalAmount the total of the amounts.
 * @param oilName the oil's name.
 * @param assayName the assay's name.
 * @param propertyName the distribution's property name.
 */
TOVPKG_API void TovCalculateUserDistribution(const long* pkgHandle, double* result, const double* amounts,
                                             const double* totalAmount, const char* oilName, const char* assayName,
                                             const char* propertyName, long* code);
/** Sets the value of one compound of a distribution.
 * @param value the new value.
 * @param compoundIndex the 0-based compound position; outside the distribution changes nothing.
 * @param oilName the oil's name.
 * @param assayName the assay's name.
 * @param propertyName the distribution's property name.
 */
TOVPKG_API void TovEditUserDistribution(const long* pkgHandle, const double* value, const long* compoundIndex,
                                        const char* oilName, const char* assayName, const char* propertyName,
                                        long* code);

/* @family Host callback | docs/basic-hosts.md */
/* Host callback: called with a pointer to a message code; the message text
 * is the last message. It is greeted at once with code 99 ("KYR Thermo
 * 111123: callback is ready"). Returns the callback's answer to the
 * greeting, or the greeting's length for a null callback (which removes the
 * callback); *code is 0. Works before start-up. */
typedef long (*TovCallbackFunction)(long* code);
/** Registers the host callback, greeting it at once with code 99.
 * @param callback the function, or null to remove the callback.
 * @param code receives 0.
 * @return the callback's answer to the greeting, or the greeting's length for a null callback.
 */
TOVPKG_API long TovSetCallback(TovCallbackFunction callback, long* code);

/* @family Value paths | docs/basic-hosts.md */
/* Value paths: "." joins child names from the root (a leading "/" is
 * optional), the last part names a variable, optionally with [row] or
 * [row,column] and ":attribute". They work before start-up. An index
 * outside the variable's sizes fails with E_FAIL and a message naming it,
 * and nothing is written. A value of -32767 reads back with E_FAIL. The
 * render and name-list exports report the full text length in *fullLength
 * and copy what fits; the name lists take the path as given, without a
 * leading "/". */
/** Reads a variable by value path as text.
 * @param path the value path, "child.child.variable[row,column]:attribute".
 * @param buffer receives the text, cut to length.
 * @param length the size of buffer in bytes.
 */
TOVPKG_API void TovGetStringValue(const char* path, char* buffer, long length, long* code);
/** Reads a variable by value path as a whole number.
 * @param path the value path.
 * @param value receives the number.
 */
TOVPKG_API void TovGetLongValue(const char* path, long* value, long* code);
/** Reads a variable by value path as a number.
 * @param path the value path.
 * @param value receives the number; -32767 reads back with E_FAIL.
 */
TOVPKG_API void TovGetDoubleValue(const char* path, double* value, long* code);
/** Writes a variable by value path from text.
 * @param path the value path.
 * @param value the text.
 */
TOVPKG_API void TovSetStringValue(const char* path, const char* value, long* code);
/** Writes a variable by value path.
 * @param path the value path.
 * @param value the number.
 */
TOVPKG_API void TovSetLongValue(const char* path, long value, long* code);
/** Writes a variable by value path.
 * @param path the value path.
 * @param value the number.
 */
TOVPKG_API void TovSetDoubleValue(const char* path, double value, long* code);
/** The object at a value path rendered as text.
 * @param path the value path of an object.
 * @param buffer receives what fits of the text.
 * @param length the size of buffer in bytes.
 * @param fullLength receives the text's full length.
 */
TOVPKG_API void TovRenderTokenObj(const char* path, char* buffer, long length, long* fullLength, long* code);
/* The tree starts at the root, whose children are "PropertyPackage(h)",
 * one per package, h its handle; a package's children are, for example,
 * its interaction matrices "Kij(KYRPR)" (children "Pane(0)" ...) and
 * "RxnSystem". TovGetTokenObjChildNames("") lists the root's children.
 * The name lists join the names with "\n" (none after the last), take
 * the path as given: child names joined by "." without a leading "/"
 * ("PropertyPackage(0).Kij(KYRPR)"), and fail with E_FAIL and an empty
 * list when it names no object. */
/** The variable names of the object at a path.
 * @inherit TovRenderTokenObj
 * @param path the object's path, "PropertyPackage(0).Kij(KYRPR)"; "" is the root.
 * @param buffer receives what fits of the name list.
 * @param fullLength receives the list's full length.
 */
TOVPKG_API void TovGetTokenObjVarNames(const char* path, char* buffer, long length, long* fullLength, long* code);
/** The child names of the object at a path.
 * @inherit TovGetTokenObjVarNames
 */
TOVPKG_API void TovGetTokenObjChildNames(const char* path, char* buffer, long length, long* fullLength, long* code);

/* @family Units | docs/reference-tables.md */
/* Unit conversion. The unit system exists after TovInitializeUCSystem (or
 * package start-up); before that every unit export fails with E_FAIL and
 * "Property package system has not been initialized". Conversions leave a
 * value unchanged where a name or id matches nothing, and never change the
 * markers -32767 and -12321. Returned names need a 32-byte buffer, notes a
 * 128-byte buffer. A value to convert that is no finite number is refused
 * with E_INVALIDARG. Conversions by name report their code only through
 * TovMethodReturnCode. */
/** Loads the unit tables without starting the package system.
 * @param folder the folder holding "TovUnit", or empty for the data folder.
 */
TOVPKG_API void TovInitializeUCSystem(const char* folder, long* code);
/** Writes the unit tables to a file.
 * @param fileName the file path.
 */
TOVPKG_API void TovPrintUCTable(const char* fileName, long* code);

/** Converts a value from one unit item to another; the code goes to TovMethodReturnCode only.
 * @param value the value, a finite number (markers -32767 and -12321 pass unchanged).
 * @param unitType the unit type's name, for example "Temperature".
 * @param fromItem the item the value is in, for example "C".
 * @param toItem the item wanted, for example "K".
 * @param result receives the converted value.
 */
TOVPKG_API void TovConvertItemToItem(const double* value, const char* unitType, const char* fromItem,
                                     const char* toItem, double* result);
/** Converts a value from a unit item to the item a unit set uses.
 * @inherit TovConvertItemToItem
 * @param item the item the value is in.
 * @param set the unit set's name.
 */
TOVPKG_API void TovConvertItemToSet(const double* value, const char* unitType, const char* item, const char* set,
                                    double* result);
/** Converts a value from the item a unit set uses to a unit item.
 * @inherit TovConvertItemToItem
 * @param set the unit set the value is in.
 * @param item the item wanted.
 */
TOVPKG_API void TovConvertSetToItem(const double* value, const char* unitType, const char* set, const char* item,
                                    double* result);
/** Converts a value between the items two unit sets use.
 * @inherit TovConvertItemToItem
 * @param fromSet the unit set the value is in.
 * @param toSet the unit set wanted.
 */
TOVPKG_API void TovConvertSetToSet(const double* value, const char* unitType, const char* fromSet,
                                   const char* toSet, double* result);
/** The factor that turns internal units of a type into the set's item.
 * @param unitType the unit type's name.
 * @param set the unit set's name.
 * @param result receives the factor.
 */
TOVPKG_API void TovGetUnitConstant(const char* unitType, const char* set, double* result);
/** Converts a value between unit items given by id.
 * @param value the value, a finite number.
 * @param fromItem the id of the item the value is in.
 * @param toItem the id of the item wanted.
 * @param result receives the converted value.
 * @return 0, -1 when a record is missing, or the load status.
 */
TOVPKG_API long TovConvertItemToItemFromId(const double* value, const long* fromItem, const long* toItem,
                                           double* result);
/** Converts a value from a unit item to a unit set's item, by ids.
 * @inherit TovConvertItemToItemFromId
 * @param unitType the unit type's id.
 * @param item the id of the item the value is in.
 * @param set the unit set's id (2 is SI; docs/reference-tables.md).
 */
TOVPKG_API long TovConvertItemToSetFromId(const double* value, const long* unitType, const long* item,
                                          const long* set, double* result);
/** Converts a value from a unit set's item to a unit item, by ids.
 * @inherit TovConvertItemToItemFromId
 * @param unitType the unit type's id.
 * @param set the id of the unit set the value is in.
 * @param item the id of the item wanted.
 */
TOVPKG_API long TovConvertSetToItemFromId(const double* value, const long* unitType, const long* set,
                                          const long* item, double* result);
/** Converts a value between two unit sets' items, by ids.
 * @inherit TovConvertItemToItemFromId
 * @param unitType the unit type's id.
 * @param fromSet the id of the unit set the value is in.
 * @param toSet the id of the unit set wanted.
 */
TOVPKG_API long TovConvertSetToSetFromId(const double* value, const long* unitType, const long* fromSet,
                                         const long* toSet, double* result);
/** The factor from internal units of a type to a unit set's item, by ids.
 * @param unitType the unit type's id.
 * @param set the unit set's id.
 * @param result receives the factor.
 * @return 0, -1 when a record is missing, or the load status.
 */
TOVPKG_API long TovGetUnitConstantFromId(const long* unitType, const long* set, double* result);

/* Lists: *count receives the number of records; at most *capacity ids are
 * stored (ids may be null with a capacity of 0). */
/** The ids of every unit item.
 * @param count receives the number of items.
 * @param ids receives at most *capacity ids (may be null with a capacity of 0).
 * @param capacity the size of ids.
 * @return the code, also written to *code.
 */
TOVPKG_API long TovGetUnitItems(long* count, long* ids, const long* capacity, long* code);
/** The ids of the unit items of a type.
 * @inherit TovGetUnitItems
 * @param unitType the unit type's id.
 */
TOVPKG_API long TovGetUnitItemsFromType(const long* unitType, long* count, long* ids, const long* capacity,
                                        long* code);
/** The ids of every unit type.
 * @inherit TovGetUnitItems
 * @param count receives the number of types.
 */
TOVPKG_API long TovGetUnitTypes(long* count, long* ids, const long* capacity, long* code);
/** The ids of every unit set.
 * @inherit TovGetUnitItems
 * @param count receives the number of sets.
 */
TOVPKG_API long TovGetUnitSets(long* count, long* ids, const long* capacity, long* code);
/** The ids of every unit set definition (the quantity a set gives an item for).
 * @inherit TovGetUnitItems
 * @param count receives the number of definitions.
 */
TOVPKG_API long TovGetUnitSetDefs(long* count, long* ids, const long* capacity, long* code);
/** The number of unit items.
 * @param count receives the number.
 * @return the code, also written to *code.
 */
TOVPKG_API long TovGetUnitItemCount(long* count, long* code);
/** The number of unit types.
 * @inherit TovGetUnitItemCount
 */
TOVPKG_API long TovGetUnitTypeCount(long* count, long* code);
/** The number of unit sets.
 * @inherit TovGetUnitItemCount
 */
TOVPKG_API long TovGetUnitSetCount(long* count, long* code);
/** The number of unit set definitions.
 * @inherit TovGetUnitItemCount
 */
TOVPKG_API long TovGetUnitSetDefCount(long* count, long* code);

/* Look-ups: 0, -1 when the record is missing, -2 for a unit type without a
 * base item, or the load status when the tables did not load. */
/** The id of a unit item.
 * @param id receives the id.
 * @param name the item's name, for example "kPa".
 * @param code 0, -1 when the item is missing, or the load status.
 */
TOVPKG_API void TovGetUnitItemIdFromName(long* id, const char* name, long* code);
/** A unit item's record by id.
 * @param id the item's id.
 * @param unitType receives its unit type's id.
 * @param name receives its name (a 32-byte buffer).
 * @param scale receives the scale from the type's base item.
 * @param offset receives the offset from the base item.
 * @param operationType receives how the item converts (TovGetUnitItemOperationString names it).
 * @param note receives the note (a 128-byte buffer).
 * @param code 0, -1 when the item is missing, or the load status.
 */
TOVPKG_API void TovGetUnitItemFromId(const long* id, long* unitType, char* name, double* scale, double* offset,
                                     long* operationType, char* note, long* code);
/** A unit item's record by name.
 * @inherit TovGetUnitItemFromId
 * @param id receives the item's id.
 * @param name the item's name.
 */
TOVPKG_API void TovGetUnitItemFromName(long* id, long* unitType, const char* name, double* scale, double* offset,
                                       long* operationType, char* note, long* code);
/** A unit type's record by id.
 * @param id the type's id.
 * @param name receives its name (a 32-byte buffer).
 * @param baseItem receives the id of its base item.
 * @param code 0, -1 when missing, -2 without a base item, or the load status.
 */
TOVPKG_API void TovGetUnitTypeFromId(const long* id, char* name, long* baseItem, long* code);
/** A unit type's record by name.
 * @inherit TovGetUnitTypeFromId
 * @param id receives the type's id.
 * @param name the type's name.
 */
TOVPKG_API void TovGetUnitTypeFromName(long* id, const char* name, long* baseItem, long* code);
/** A unit set's record by id.
 * @param id the set's id.
 * @param name receives its name (a 32-byte buffer).
 * @param count receives the number of its entries.
 * @param itemIds receives at most *capacity item ids.
 * @param setDefIds receives at most *capacity set-definition ids.
 * @param capacity the size of the two arrays.
 * @param code 0, -1 when missing, or the load status.
 */
TOVPKG_API void TovGetUnitSetFromId(const long* id, char* name, long* count, long* itemIds, long* setDefIds,
                                    const long* capacity, long* code);
/** A unit set definition's record by id.
 * @param id the definition's id.
 * @param name receives its name (a 32-byte buffer).
 * @param unitType receives its unit type's id.
 * @param code 0, -1 when missing, or the load status.
 */
TOVPKG_API void TovGetUnitSetDefFromId(const long* id, char* name, long* unitType, long* code);
/** The item a unit set gives a set definition.
 * @param set the unit set's id.
 * @param setDef the set definition's id.
 * @param itemName receives the item's name (a 32-byte buffer).
 * @param itemId receives the item's id.
 * @param code 0, -1 when missing, or the load status.
 */
TOVPKG_API void TovGetUnitItemFromSetDef(const long* set, const long* setDef, char* itemName, long* itemId,
                                         long* code);
/** Whether two unit items measure the same quantity.
 * @param item1 the first item's id.
 * @param item2 the second item's id.
 * @param unitType receives the common type's id.
 * @return 1 when they share a type, else 0.
 */
TOVPKG_API long TovUnitItemsAreSameType(const long* item1, const long* item2, long* unitType, long* code);
/** Whether a unit item fits a set definition.
 * @param item the item's id.
 * @param setDef the set definition's id.
 * @param unitType receives the type's id.
 * @return 1 when the item fits, else 0.
 */
TOVPKG_API long TovUnitItemInTypeDef(const long* item, const long* setDef, long* unitType, long* code);
/** How a unit item converts.
 * @param item the item's id.
 * @param operationType receives the operation type.
 * @return the code, also written to *code.
 */
TOVPKG_API long TovGetUnitItemOperationType(const long* item, long* operationType, long* code);
/* The operation text, cut to 31 characters like the other names; like the
 * other unit exports it fails until the unit system is up. */
/** The name of an operation type.
 * @param operationType the operation type.
 * @param text receives the name, cut to 31 characters (a 32-byte buffer).
 */
TOVPKG_API void TovGetUnitItemOperationString(const long* operationType, char* text, long* code);
/** A unit item's name.
 * @param item the item's id.
 * @param name receives the name (a 32-byte buffer).
 */
TOVPKG_API void TovGetUnitItemNameFromId(const long* item, char* name, long* code);

/* Unit-table editing is done in the text files; these only answer -999. */
/** Not supported: unit tables are edited in their text files.
 * @param code receives -999.
 */
TOVPKG_API void TovDeleteAllUserUnitData(long* code);
/** @inherit TovDeleteAllUserUnitData */
TOVPKG_API void TovIgnorePreviousUCModifications(long* code);
/** @inherit TovDeleteAllUserUnitData */
TOVPKG_API void TovSavePreviousUCModifications(long* code);
/** @inherit TovDeleteAllUserUnitData
 * @param a1 not read.
 */
TOVPKG_API void TovDeleteUnitItem(const void* a1, long* code);
/** @inherit TovDeleteUnitItem */
TOVPKG_API void TovDeleteUnitSet(const void* a1, long* code);
/** @inherit TovDeleteUnitItem */
TOVPKG_API void TovDeleteUnitSetDef(const void* a1, long* code);
/** @inherit TovDeleteUnitItem */
TOVPKG_API void TovDeleteUnitType(const void* a1, long* code);
/** @inherit TovDeleteUnitItem
 * @param a2 not read.
 */
TOVPKG_API void TovEditUnitSetDef(const void* a1, const void* a2, long* code);
/** @inherit TovEditUnitSetDef
 * @param a3 not read.
 */
TOVPKG_API void TovCloneUnitSet(const void* a1, const void* a2, const void* a3, long* code);
/** @inherit TovCloneUnitSet */
TOVPKG_API void TovEditUnitSetItem(const void* a1, const void* a2, const void* a3, long* code);
/** @inherit TovCloneUnitSet */
TOVPKG_API void TovEditUnitType(const void* a1, const void* a2, const void* a3, long* code);
/** @inherit TovCloneUnitSet
 * @param a4 not read.
 */
TOVPKG_API void TovAddUnitType(const void* a1, const void* a2, const void* a3, const void* a4, long* code);
/** @inherit TovAddUnitType
 * @param a5 not read.
 */
TOVPKG_API void TovAddUnitSetDef(const void* a1, const void* a2, const void* a3, const void* a4, const void* a5,
                                 long* code);
/** @inherit TovAddUnitSetDef
 * @param a6 not read.
 */
TOVPKG_API void TovEditUnitItem(const void* a1, const void* a2, const void* a3, const void* a4, const void* a5,
                                const void* a6, long* code);
/** @inherit TovEditUnitItem
 * @param a7 not read.
 */
TOVPKG_API void TovAddUnitItem(const void* a1, const void* a2, const void* a3, const void* a4, const void* a5,
                               const void* a6, const void* a7, long* code);

/* @family Material objects | docs/flash.md */
/* Material objects of a package. A handle is the 1-based slot of the object
 * in its package; the slot of an unregistered object is the first one reused.
 * The walk calls give 0 and E_FAIL when there is no such object, with a
 * message saying why. TovIsValidObjectHandle writes 1 or 0 to its last
 * argument and leaves the last message and code alone. TovGetObjectName
 * copies "Unknown" and fails with "undefined object" for a handle that names
 * no object. */
/** Registers a material object in the package.
 * @param name the object's name.
 * @param objId receives its handle; it must not be null (E_INVALIDARG, nothing registered).
 */
TOVPKG_API void TovRegisterObject(const long* pkgHandle, const char* name, long* objId, long* code);
/** Removes a material object; its slot is the first one reused. */
TOVPKG_API void TovUnregisterObject(const long* pkgHandle, const long* objId, long* code);
/** Whether a handle names an object; leaves the last message and code alone.
 * @param isValid receives 1 or 0.
 */
TOVPKG_API void TovIsValidObjectHandle(const long* pkgHandle, const long* objId, long* isValid);
/** The number of objects of the package.
 * @param count receives the number.
 */
TOVPKG_API void TovObjectGetCount(const long* pkgHandle, long* count, long* code);
/** An object's name ("Unknown" with E_FAIL for a handle that names none).
 * @param name receives the name, cut to *size.
 * @param size the size of name in bytes.
 */
TOVPKG_API void TovGetObjectName(const long* pkgHandle, const long* objId, char* name, const long* size, long* code);
/** The first object of the package.
 * @param objId receives its handle (0 and E_FAIL when there is none).
 */
TOVPKG_API void TovObjectGetHead(const long* pkgHandle, long* objId, long* code);
/** The last object of the package.
 * @inherit TovObjectGetHead
 */
TOVPKG_API void TovObjectGetTail(const long* pkgHandle, long* objId, long* code);
/** The object after one.
 * @param nextId receives its handle (0 and E_FAIL when there is none).
 */
TOVPKG_API void TovObjectGetNext(const long* pkgHandle, const long* objId, long* nextId, long* code);
/** The object before one.
 * @param prevId receives its handle (0 and E_FAIL when there is none).
 */
TOVPKG_API void TovObjectGetPrev(const long* pkgHandle, const long* objId, long* prevId, long* code);

/* Phase type, pressure, temperature (in the unit set; 0 = kPa and K) and one
 * mole fraction per compound of the package. A negative *objId registers a
 * new object "InternalObj" first and receives its handle. Negative traces
 * (above -1e-14) are cut to zero with the warning 200001; a clearly negative
 * fraction is refused with -200001. Pressure and temperature must be finite
 * and above 0 once converted, the phase type one of 0 to 6 or 99 and the unit
 * set a known one: anything else fails with E_FAIL and a message and leaves
 * the object as it was. */
/** Sets an object's phase type, pressure, temperature and composition.
 * @param[in,out] objId the object's handle; a negative value registers "InternalObj" first and receives its
 *     handle.
 * @param phaseType 0 vapour, 1 liquid, 2 heavy liquid, 3 aqueous, 4 solid, 5 stable, 6 overall (undefined), or
 *     99.
 * @param pressure the pressure in the unit set (kPa in set 0), finite and above 0.
 * @param temperature the temperature in the unit set (K in set 0), finite and above 0.
 * @param composition one mole fraction per compound of the package; a trace above -1e-14 is cut to 0 with the
 *     warning 200001, a clearly negative one refused with -200001.
 */
TOVPKG_API void TovDefineObject(const long* pkgHandle, long* objId, const long* phaseType, const double* pressure,
                                const double* temperature, const double* composition, const long* unitSetId,
                                long* code);

/* @family Compounds | docs/packages.md */
/* Compounds. The global list holds the compounds of every loaded database;
 * a package's list is addressed by 0-based position. Name lists are copied
 * into *count buffers of *size bytes each, always NUL-terminated, surplus
 * buffers emptied; nothing is written after a text's NUL. The criteria
 * text is NUL-terminated in both string modes.
 * Compound changes through a deleted package fail with E_FAIL. */
/** The number of compounds of every loaded database.
 * @param count receives the number.
 */
TOVPKG_API void TovGetCompoundCount(long* count, long* code);
/** The names of every database compound.
 * @param names *count buffers of *size bytes, each NUL-terminated.
 * @param count the number of buffers.
 * @param size the size of each buffer.
 */
TOVPKG_API void TovGetCompoundNames(char** names, const long* count, const long* size, long* code);
/** The longest database compound name.
 * @param maxLength receives its length.
 */
TOVPKG_API void TovGetCompoundNamesMaxLength(long* maxLength, long* code);
/** The database compounds that meet a criteria text.
 * @param dbIndex the database: 0 or more one database, -1 the last, below -1 every one.
 * @param criteria the criteria text (NUL-terminated in both string modes).
 * @param names *count buffers of *size bytes.
 * @param count the number of buffers.
 * @param size the size of each buffer.
 */
TOVPKG_API void TovGetCompoundNamesFromCriteria(long dbIndex, const char* criteria, char** names, const long* count,
                                                const long* size, long* code);
/** The number of compounds of the package.
 * @param count receives the number.
 */
TOVPKG_API void TovGetSelectedCompoundCount(const long* pkgHandle, long* count, long* code);
/** The names of the package's compounds in order.
 * @param names *count buffers of *size bytes.
 * @param count the number of buffers.
 * @param size the size of each buffer.
 * @param nameCount receives the number of compounds.
 */
TOVPKG_API void TovSelectedCompoundNames(const long* pkgHandle, char** names, const long* count, const long* size,
                                         long* nameCount, long* code);
/** A package compound's position.
 * @param name the compound's name, formula or CAS number.
 * @param index receives the 0-based position, -1 when the package lacks it.
 */
TOVPKG_API void TovGetCompoundIndexFromName(const long* pkgHandle, const char* name, long* index, long* code);
/** Adds a database compound at the end of the package's list; every object grows by one compound. A
 * record the package already holds is refused with E_FAIL and "Cannot add compound.  Compound with name
 * '<name>' already exists in property package.", the package unchanged.
 * @param name the compound's name or synonym (any letter case) or CAS number.
 */
TOVPKG_API void TovAddCompound(const long* pkgHandle, const char* name, long* code);
/** Removes a compound from the package.
 * @param index the 0-based position.
 */
TOVPKG_API void TovDeleteCompound(const long* pkgHandle, const long* index, long* code);
/** Swaps two compounds of the package.
 * @param i the first 0-based position.
 * @param j the second 0-based position.
 */
TOVPKG_API void TovExchangeCompound(const long* pkgHandle, const long* i, const long* j, long* code);
/** Moves a compound to another position: it is put just before the compound
 * that is at `to`. Moved down (to < from) it ends at `to`; moved up it ends
 * at `to` - 1, so 1 -> 2 changes nothing. Both must be present positions,
 * so a move never puts a compound last: TovExchangeCompound with the last
 * position does.
 * @param from the 0-based position of the compound.
 * @param to the 0-based position of the compound it is put before.
 */
TOVPKG_API void TovMoveCompound(const long* pkgHandle, const long* from, const long* to, long* code);
/** The number of compounds the package has room for.
 * @param size receives the number.
 */
TOVPKG_API void TovGetCompoundBufferSize(const long* pkgHandle, long* size, long* code);
/* A size above 1000 compounds is refused with E_INVALIDARG. */
/** Reserves room for a number of compounds.
 * @param size the number, 0 to 1000.
 */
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
/** Numeric fields of a compound's database record.
 * @param compoundName the compound's name or CAS number.
 * @param names blank-separated field names.
 * @param values receives at most *count values; -12321 where a name gives no number.
 * @param count the size of values.
 */
TOVPKG_API void TovCompoundDoubleProperty1(const long* pkgHandle, const char* compoundName, const char* names,
                                           double* values, const long* count, long* code);
/** As TovCompoundDoubleProperty1, with the address of the caller's array.
 * @inherit TovCompoundDoubleProperty1
 * @param values the address of the array that receives the values.
 */
TOVPKG_API void TovCompoundDoubleProperty(const long* pkgHandle, const char* compoundName, const char* names,
                                          double** values, const long* count, long* code);
/** A text field of a compound's database record.
 * @param compoundName the compound's name or CAS number.
 * @param fieldName the field's name.
 * @param buffer receives the text, cut to *size.
 * @param size the size of buffer in bytes.
 */
TOVPKG_API void TovCompoundStringProperty1(const long* pkgHandle, const char* compoundName, const char* fieldName,
                                           char* buffer, const long* size, long* code);
/** As TovCompoundStringProperty1, with the address of the caller's buffer.
 * @inherit TovCompoundStringProperty1
 * @param buffer the address of the buffer that receives the text.
 */
TOVPKG_API void TovCompoundStringProperty(const long* pkgHandle, const char* compoundName, const char* fieldName,
                                          char** buffer, const long* size, long* code);
/** Constants of a package compound as the package holds them.
 * @param compoundIndex the 0-based position in the package.
 * @param names blank-separated constant names.
 * @param values receives at most *count values; -12321 where a name gives no number.
 * @param count the size of values.
 */
TOVPKG_API void TovSelectedCompoundDoubleProperty(const long* pkgHandle, const long* compoundIndex, const char* names,
                                                  double* values, const long* count, long* code);
/** A text constant of a package compound.
 * @param compoundIndex the 0-based position (outside the list: an empty text).
 * @param name the constant's name.
 * @param buffer receives the text, cut to *size.
 * @param size the size of buffer in bytes.
 */
TOVPKG_API void TovSelectedCompoundStringProperty(const long* pkgHandle, const long* compoundIndex, const char* name,
                                                  char* buffer, const long* size, long* code);
/* Compound constants by their CAPE-OPEN identifiers (case-sensitive; an
 * unknown identifier yields no value and the later ones move up), in SI
 * units: pressures in Pa, volumes in m3/mol. A missing value is -12321. At
 * most as many values as known identifiers are written. The identifier list
 * is plain NUL-terminated text in either string mode. */
/** Compound constants by CAPE-OPEN identifiers, in SI units.
 * @param compoundName the compound's name or CAS number.
 * @param identifiers blank-separated identifiers (case-sensitive).
 * @param values receives one value per known identifier, -12321 when missing.
 * @param count the size of values.
 */
TOVPKG_API void TovCompoundDoublePropertyCAPEOPEN(const long* pkgHandle, const char* compoundName,
                                                  const char* identifiers, double* values, const long* count,
                                                  long* code);

/* The selected database by identification number (TovSelectCompDB picks the
 * database; an index naming none makes every query fail with "Database not
 * open"). A number no record carries gives an empty text or 0 with code 0;
 * a success leaves the last message as it was. */
/** Selects the database the identification-number queries read.
 * @param index the database's index.
 */
TOVPKG_API void TovSelectCompDB(const long* index, long* code);
/** The name of the selected database's compound of an identification number.
 * @param id the identification number.
 * @param size the size of buffer in bytes.
 * @param buffer receives the name (empty when no record carries the number).
 */
TOVPKG_API void TovGetCompoundName(const long* id, const long* size, char* buffer, long* code);
/** The formula of a compound of the selected database.
 * @inherit TovGetCompoundName
 * @param buffer receives the formula.
 */
TOVPKG_API void TovGetCompoundFormula(const long* id, const long* size, char* buffer, long* code);
/** The CAS number of a compound of the selected database.
 * @inherit TovGetCompoundName
 * @param buffer receives the CAS number.
 */
TOVPKG_API void TovGetCompoundCASN(const long* id, const long* size, char* buffer, long* code);
/** The number of synonyms of a compound of the selected database.
 * @param id the identification number.
 * @param count receives the number (0 when no record carries it).
 */
TOVPKG_API void TovGetNumberOfSynonyms(const long* id, long* count, long* code);
/** One synonym of a compound of the selected database.
 * @param id the identification number.
 * @param k the 0-based synonym position.
 * @param size the size of buffer in bytes.
 * @param buffer receives the synonym.
 */
TOVPKG_API void TovGetCompoundSynonym(const long* id, const long* k, const long* size, char* buffer, long* code);

/* General compounds, given as three lists of names with text, integer and
 * real values; what is not given is estimated. The new compound takes the
 * last position and every registered object grows by one compound. Edit
 * replaces the compound at *compoundIndex (an index outside the list changes
 * nothing, code 0); clone copies a database or general compound, the
 * caller's values overriding, named "<source>*" unless a "Name" is given.
 * A failure leaves the compound list as it was. */
/** Adds a compound given by its constants; what is not given is estimated.
 * A compound taken without a constant that the package's fugacities read
 * (neither given nor estimated) gives TOV_S_MISSING_ENTRIES and a message
 * naming the class, compound and constant: every flash of a feed holding it
 * refuses until a host gives it (TovEditGeneralCompound).
 * @param nText the number of text constants.
 * @param[in] textNames *nText names.
 * @param[in] textValues *nText values.
 * @param nInteger the number of integer constants.
 * @param[in] integerNames *nInteger names.
 * @param integerValues *nInteger values.
 * @param nReal the number of real constants.
 * @param[in] realNames *nReal names.
 * @param realValues *nReal values, finite numbers.
 */
TOVPKG_API void TovAddGeneralCompound(const long* pkgHandle, const long* nText, char** textNames, char** textValues,
                                      const long* nInteger, char** integerNames, const long* integerValues,
                                      const long* nReal, char** realNames, const double* realValues, long* code);
/** Replaces a general compound's constants.
 * @inherit TovAddGeneralCompound
 * @param compoundIndex the 0-based position (outside the list changes nothing, code 0).
 */
TOVPKG_API void TovEditGeneralCompound(const long* pkgHandle, const long* compoundIndex, const long* nText,
                                       char** textNames, char** textValues, const long* nInteger,
                                       char** integerNames, const long* integerValues, const long* nReal,
                                       char** realNames, const double* realValues, long* code);
/** Adds a copy of a database or general compound, the given constants overriding.
 * @inherit TovAddGeneralCompound
 * @param sourceName the compound to copy; the copy is named "<source>*" unless a "Name" is given.
 */
TOVPKG_API void TovCloneGeneralCompound(const long* pkgHandle, const char* sourceName, const long* nText,
                                        char** textNames, char** textValues, const long* nInteger,
                                        char** integerNames, const long* integerValues, const long* nReal,
                                        char** realNames, const double* realValues, long* code);

/* @family Interaction parameters and regression | docs/regression.md */
/* Binary interaction parameters, addressed by matrix name, compound
 * positions i, j and pane. Unknown names and positions are told by the value
 * (-12321 for an unknown name, 0 outside the matrix) or the message, with
 * code 0; a write to a name the package lacks changes nothing, with code 0.
 * Every change is recorded; TovResetInteractionParameters puts back the
 * values and source texts from before all recorded changes. The package's
 * properties take changed values after TovResetAijChanged. TovPkgKijNamesNames
 * names the matrices of a package type without adding a package. */
/** The names of the package's interaction-parameter matrices.
 * @param size the size of buffer in bytes.
 * @param buffer receives the names, cut to fit.
 */
TOVPKG_API void TovGetInteractionParameterMatrixNames(const long* pkgHandle, const long* size, char* buffer,
                                                      long* code);
/** The matrix and pane names of a package type, without adding a package.
 * @param packageName the definition name.
 * @param matrixNames receives the matrix names.
 * @param paneNames receives the pane names.
 * @param matrixNamesSize the size of matrixNames in bytes.
 * @param paneNamesSize the size of paneNames in bytes.
 */
TOVPKG_API void TovPkgKijNamesNames(const char* packageName, char* matrixNames, char* paneNames,
                                    const long* matrixNamesSize, const long* paneNamesSize, long* code);
/** The matrices of a package type that a regression can fit.
 * @param packageName the definition name.
 * @param buffer receives the names.
 * @param size the size of buffer in bytes.
 */
TOVPKG_API void TovPkgMatrixForRegression(const char* packageName, char* buffer, const long* size, long* code);
/** The number of panes of a matrix.
 * @param matrixName the matrix's name.
 * @param panes receives the number.
 */
TOVPKG_API void TovGetNumberOfPanes(const long* pkgHandle, const char* matrixName, long* panes, long* code);
/** Makes the package's properties take the changed interaction parameters. */
TOVPKG_API void TovResetAijChanged(const long* pkgHandle, long* code);
/** Puts back the values and source texts from before all recorded changes. */
TOVPKG_API void TovResetInteractionParameters(const long* pkgHandle, long* code);
/** The source text of a pair.
 * @param matrixName the matrix's name.
 * @param i the first compound's 0-based position.
 * @param j the second compound's 0-based position.
 * @param size the size of buffer in bytes.
 * @param buffer receives the text.
 */
TOVPKG_API void TovGetBinaryPairInformation(const long* pkgHandle, const char* matrixName, const long* i,
                                            const long* j, const long* size, char* buffer, long* code);
/** One coefficient of a matrix.
 * @param matrixName the matrix's name.
 * @param i the first compound's 0-based position.
 * @param j the second compound's 0-based position.
 * @param pane the pane, from 0.
 * @param value receives the coefficient (-12321 for an unknown name, 0 outside the matrix).
 */
TOVPKG_API void TovGetBinaryPairValue(const long* pkgHandle, const char* matrixName, const long* i, const long* j,
                                      const long* pane, double* value, long* code);
/** Writes one coefficient of a matrix.
 * @param matrixName the matrix's name.
 * @param i the first compound's 0-based position.
 * @param j the second compound's 0-based position.
 * @param pane the pane, from 0.
 * @param value the coefficient: finite and at most TOV_MAX_COEFFICIENT in magnitude.
 * A matrix name the package has no matrix of fails with E_FAIL and writes nothing.
 */
TOVPKG_API void TovLetBinaryCoeff(const long* pkgHandle, const char* matrixName, const long* i, const long* j,
                                  const long* pane, const double* value, long* code);
/** Writes one coefficient with its source text.
 * @inherit TovLetBinaryCoeff
 * @param sourceText the pair's source text.
 */
TOVPKG_API void TovLetBinaryCoeff2(const long* pkgHandle, const char* matrixName, const long* i, const long* j,
                                   const long* pane, const double* value, const char* sourceText, long* code);
/** A UNIFAC group-interaction coefficient.
 * @param group1 the first group's number.
 * @param group2 the second group's number.
 * @param kind which coefficient of the pair: 0, 1 or 2.
 * @param value receives it; -12321 with TOV_S_MISSING_ENTRIES when the
 *        package has no estimator or its model lacks the kind or a group.
 */
TOVPKG_API void TovGetUNIFACCoeff(const long* pkgHandle, const long* group1, const long* group2, const long* kind,
                                  double* value, long* code);
/** Writes a UNIFAC group-interaction coefficient.
 * @inherit TovGetUNIFACCoeff
 * @param value the coefficient: finite and at most TOV_MAX_COEFFICIENT in magnitude.
 */
TOVPKG_API void TovLetUNIFACCoeff(const long* pkgHandle, const long* group1, const long* group2, const long* kind,
                                  const double* value, long* code);
/* Whole matrices: values[pane][i][j] and one source text per pair,
 * sourceTexts[i][j] (may be null). Sizes must match the package's compound
 * count and the matrix's pane count, else the call fails with E_INVALIDARG,
 * the message tells the mismatch and nothing is read or written (so does a
 * control flag the write does not know). A write whose values break
 * the pair-parameter rule (a value that is not finite or is larger than
 * TOV_MAX_COEFFICIENT in magnitude) fails with E_INVALIDARG, naming the
 * first such cell, and writes nothing. Writing with texts takes
 * control flag 1 (store them) or 2 ("User Specified" where a pair changed). */
/** A whole matrix with its source texts.
 * @param matrixName the matrix's name.
 * @param values receives values[pane][i][j].
 * @param sourceTexts receives sourceTexts[i][j], each *sourceSize bytes (may be null).
 * @param nComp the compound count of the arrays; must match the package.
 * @param nPanes the pane count of the arrays; must match the matrix.
 * @param sourceSize the size of each text buffer.
 */
TOVPKG_API void TovGetInteractionMatrixAll(const long* pkgHandle, const char* matrixName, double*** values,
                                           char*** sourceTexts, const long* nComp, const long* nPanes,
                                           const long* sourceSize, long* code);
/** Writes a whole matrix.
 * @param controlFlag 1 store the given texts, 2 "User Specified" where a pair changed.
 * @param matrixName the matrix's name.
 * @param[in] values values[pane][i][j], each finite and at most TOV_MAX_COEFFICIENT in magnitude; one bad cell refuses the whole write.
 * @param[in] sourceTexts sourceTexts[i][j] (may be null).
 * @param nComp the compound count of the arrays; must match the package.
 * @param nPanes the pane count of the arrays; must match the matrix.
 * @param unused not read.
 */
TOVPKG_API void TovLetInteractionMatrixAll(const long* pkgHandle, const long* controlFlag, const char* matrixName,
                                           double*** values, char*** sourceTexts, const long* nComp,
                                           const long* nPanes, const long* unused, long* code);
/* Regression from an XML case file: reads the case, sets up the packages it
 * names, fits and writes the reports it asks for. The handle is not used.
 * E_FAIL, with the reasons in the message, when the case fails: a number
 * that breaks its rule, a document that is not well-formed, a report file
 * that cannot be opened, a property set that cannot be fitted
 * (docs/regression.md, docs/package-regression.md); otherwise the code is 0,
 * also for a file that cannot be opened. Case files write files
 * (ReportLocation): run only trusted ones. */
/** Runs a regression from an XML case file (docs/regression.md).
 * @param[in] pkgHandle not used: the case file names its packages.
 * @param fileName the case file's path.
 * @return the code, also written to *code.
 */
TOVPKG_API long TovRegressionFromFile(long* pkgHandle, const char* fileName, long* code);
/* 1 when the regression treats standard property *id as one value per
 * compound, 0 for the other ids -10 to 81, -12321 outside them (code 0). */
/** Whether the regression treats a standard property as one value per compound.
 * @param[in] id the property id.
 * @param type receives 1 per compound, 0 for the other ids -10 to 81, -12321 outside them.
 * @return the code, also written to *code.
 */
TOVPKG_API long TovRegressionPropertyType(long* id, long* type, long* code);

/* @family Database administration | docs/packages.md */
/* Database administration. TovModifyInteractionMatrix loads pair records
 * from a database file into a matrix (mode 0 replace all, 1 add missing, 2
 * replace those given; another mode changes nothing); a file that cannot be
 * read fails with E_FAIL. TovDatabaseDefaultStructure reports the text's
 * full length. TovMakeCustomMenu fills at most *maxRows rows of the given
 * fields, each cut to *rowSize - 1 characters and terminated;
 * TovWritePureComponentDB writes the same fields of every compound to the
 * file at path. Missing values read -12321. These two and
 * TovCompositionMapper return their code. */
/** Loads pair records from a database file into a matrix.
 * @param matrixName the matrix's name.
 * @param path the database file.
 * @param mode 0 replace all, 1 add missing, 2 replace those given; another mode changes nothing.
 */
TOVPKG_API void TovModifyInteractionMatrix(const long* pkgHandle, const char* matrixName, const char* path,
                                           const long* mode, long* code);
/** The default structure of a compound database as text.
 * @param buffer receives what fits.
 * @param size the size of buffer in bytes.
 * @param fullLength receives the text's full length.
 */
TOVPKG_API void TovDatabaseDefaultStructure(const long* pkgHandle, char* buffer, const long* size, long* fullLength,
                                            long* code);
/** Rows of the given fields of every database compound.
 * @param fieldNames blank-separated field names.
 * @param rows *maxRows buffers of *rowSize bytes.
 * @param maxRows the number of rows.
 * @param rowSize the size of each row; rows are cut to *rowSize - 1 characters.
 * @return the code.
 */
TOVPKG_API long TovMakeCustomMenu(const char* fieldNames, char** rows, const long* maxRows, const long* rowSize);
/** Writes the given fields of every database compound to a file.
 * @param path the file path.
 * @param fieldNames blank-separated field names.
 * @return the code.
 */
TOVPKG_API long TovWritePureComponentDB(const char* path, const char* fieldNames);
/** Makes a user compound database from a source.
 * @param first the source file.
 * @param second the database file to write.
 */
TOVPKG_API void TovMakeUserPureComponentDatabase(const char* first, const char* second, long* code);
/* A target that is no oil pseudo component takes the amount of the first
 * source of the same name (exact comparison) that is none either; what the
 * matched ones leave of 1 is spread over the target pseudo components so
 * that the source pseudo components' boiling curve is kept. Amounts are
 * fractions on whatever basis the host uses throughout (mole, mass or
 * volume): the source amounts are to sum to 1 and the target amounts come
 * back on the same basis. */
/** Maps amounts of source components to target components by their keys.
 * @param sourceCount the number of source components.
 * @param[in] sourceNames *sourceCount names.
 * @param[in] sourceTypes *sourceCount types: "OIL" (exactly, upper case) marks an oil pseudo component, any other
 *     text a defined component matched by name.
 * @param sourceAmounts *sourceCount fractions, summing to 1.
 * @param sourceKeys *sourceCount key values (normal boiling points, K).
 * @param targetCount the number of target components.
 * @param[in] targetNames *targetCount names.
 * @param[in] targetTypes *targetCount types, as sourceTypes.
 * @param targetAmounts receives *targetCount fractions, in the caller's target order.
 * @param targetKeys *targetCount key values.
 * @param sortFlag 1: both lists are taken in ascending order of their keys; any other value: as given.
 * @return the code.
 */
TOVPKG_API long TovCompositionMapper(const long* pkgHandle, const long* sourceCount, char** sourceNames,
                                     char** sourceTypes, const double* sourceAmounts, const double* sourceKeys,
                                     const long* targetCount, char** targetNames, char** targetTypes,
                                     double* targetAmounts, const double* targetKeys, const long* sortFlag);

/* @family Object properties | docs/reference-tables.md */
/* Standard object properties, ids -9 to 80 (TOV_OBJECT_PROPERTY_COUNT). The
 * table exports fill at most *count entries and write back how many; a null
 * size means 256 bytes for names and units, 2048 for descriptions. Values are
 * read and written in a unit set (0 = internal units); the markers -32767 and
 * -12321 come back unconverted. An id that cannot be read gives -32767 and
 * E_FAIL while the other ids are still read; writing an id that names no
 * value of an object (other than -3, -2, -1 and 0 to 80), or a value that
 * is no finite number, fails the call with E_FAIL and writes none of them. A value the model has none of
 * gives -12321 and E_FAIL with a message, and is not kept: a cubic equation
 * has a root for phase types 0 (vapour) and 1 (liquid) only, so where three
 * roots exist an object of type 4, 6 or 99 reads -12321 and E_FAIL for Z and
 * every value computed from it (the bulk read evaluates an overall feed as
 * a liquid). A pressure-enthalpy, pressure-entropy, temperature-enthalpy or
 * enthalpy-volume flash of a feed without that value fails. */
#define TOV_OBJECT_PROPERTY_COUNT 90
/** The number of standard object properties (TOV_OBJECT_PROPERTY_COUNT).
 * @param count receives the number.
 */
TOVPKG_API void TovGetObjectPropertyCount(long* count, long* code);
/** The ids, names and descriptions of the standard object properties.
 * @param[in,out] count in: the size of the arrays; out: the entries filled.
 * @param ids receives the ids.
 * @param names receives the names, each *nameSize bytes.
 * @param descriptions receives the descriptions, each *descriptionSize bytes.
 * @param nameSize the size of each name buffer; null means 256.
 * @param descriptionSize the size of each description buffer; null means 2048.
 */
TOVPKG_API void TovGetObjectPropertyTable(long* count, long* ids, char** names, char** descriptions,
                                          const long* nameSize, const long* descriptionSize, long* code);
/** The property table with each property's unit in a unit set.
 * @inherit TovGetObjectPropertyTable
 * @param unitSetDefId the unit set whose units are given.
 * @param units receives the units, each *unitSize bytes.
 * @param unitSize the size of each unit buffer; null means 256.
 */
TOVPKG_API void TovGetObjectPropertyTableWithUnit(const long* unitSetDefId, long* count, long* ids, char** names,
                                                  char** descriptions, char** units, const long* nameSize,
                                                  const long* descriptionSize, const long* unitSize, long* code);
/** The id of a standard property name.
 * @param name the property's name.
 * @param id receives its id.
 */
TOVPKG_API void TovGetObjectPropertyValue(const char* name, long* id, long* code);
/** The name of a standard property id.
 * @param id the property id, -9 to 80.
 * @param name receives the name.
 * @param size the size of name in bytes.
 */
TOVPKG_API void TovGetObjectPropertyName(const long* id, char* name, const long* size, long* code);
/** The unit type of a standard property.
 * @param id the property id.
 * @param unitTypeId receives the unit set definition's id.
 */
TOVPKG_API void TovGetObjectVarUnitSetDefId(const long* id, long* unitTypeId, long* code);
/** Reads standard properties of an object in internal units.
 * @param n the number of ids.
 * @param ids *n property ids, -9 to 80 (docs/reference-tables.md).
 * @param values receives *n values; an id that cannot be read gives -32767 and E_FAIL, the others are still
 *     read.
 */
TOVPKG_API void TovGetMultipleObjectDoubleValues(const long* pkgHandle, const long* objId, const long* n,
                                                 const long* ids, double* values, long* code);
/** Reads standard properties of an object in a unit set.
 * @inherit TovGetMultipleObjectDoubleValues
 */
TOVPKG_API void TovGetMultipleObjectDoubleValuesWithUnit(const long* pkgHandle, const long* objId, const long* n,
                                                         const long* ids, double* values, const long* unitSetId,
                                                         long* code);
/** Writes standard properties of an object in internal units (an enthalpy to flash to, say).
 * @param n the number of ids.
 * @param ids *n property ids.
 * @param values *n values.
 */
TOVPKG_API void TovLetMultipleObjectDoubleValues(const long* pkgHandle, const long* objId, const long* n,
                                                 const long* ids, const double* values, long* code);
/** Writes standard properties of an object in a unit set.
 * @inherit TovLetMultipleObjectDoubleValues
 */
TOVPKG_API void TovLetMultipleObjectDoubleValuesWithUnit(const long* pkgHandle, const long* objId, const long* n,
                                                         const long* ids, const double* values,
                                                         const long* unitSetId, long* code);
/** The temperature derivative of an object's property at constant pressure.
 * @param property the property's name.
 * @param value receives the derivative, internal units per K.
 */
TOVPKG_API void TovGetObjectDoubleValuedT(const long* pkgHandle, const long* objId, const char* property,
                                          double* value, long* code);
/** The pressure derivative of an object's property at constant temperature.
 * @param property the property's name.
 * @param value receives the derivative, internal units per kPa.
 */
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
/** The configuration engine an object computes with.
 * @param engine receives 0 or 2.
 */
TOVPKG_API void TovGetObjectConfigEngine(const long* pkgHandle, const long* objId, long* engine, long* code);
/** Selects the configuration engine of an object.
 * @param engine 0 or 2.
 */
TOVPKG_API void TovLetObjectConfigEngine(const long* pkgHandle, const long* objId, const long* engine, long* code);
/** An object's volume-root method.
 * @param rootMethod receives -1 inherited, 1 the pseudo-root method, 0 standard.
 */
TOVPKG_API void TovGetObjectRootCalculationMethod(const long* pkgHandle, const long* objId, long* rootMethod,
                                                  long* code);
/** Sets an object's volume-root method.
 * @param rootMethod -1 inherited, 1 the pseudo-root method; any other value standard.
 */
TOVPKG_API void TovLetObjectRootCalculationMethod(const long* pkgHandle, const long* objId, const long* rootMethod,
                                                  long* code);
/** Drops an object's computed and host-specified values; leaves the last message and code alone.
 * @param result receives 1 when the object was reset, 0 when there is no such object.
 */
TOVPKG_API void TovResetAllObjectVariables(const long* pkgHandle, const long* objId, long* result);
/** Drops an object's computed values, keeping host-specified ones.
 * @inherit TovResetAllObjectVariables
 */
TOVPKG_API void TovResetCalculatedObjectVariables(const long* pkgHandle, const long* objId, long* result);
/** Another name of TovResetCalculatedObjectVariables.
 * @inherit TovResetCalculatedObjectVariables
 */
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
/** A per-compound array of an object, one value per compound of the package.
 * @param id the property id (composition -4, mass fractions 33, ln fugacity coefficients 4 ...).
 * @param values receives the values.
 * @param capacity the size of values; at least the compound count.
 * @param keep not 0: the computed array is kept until the object's state changes.
 */
TOVPKG_API void TovGetObjectDoubleArrayValue2(const long* pkgHandle, const long* objId, const long* id,
                                              double* values, const long* capacity, const long* keep, long* code);
/** Writes a per-compound array of an object.
 * @param id -4 or 33 set the composition; another id stores a host array.
 * @param values *count values.
 * @param count the number of values; at least the compound count.
 */
TOVPKG_API void TovLetObjectDoubleArrayValue2(const long* pkgHandle, const long* objId, const long* id,
                                              const double* values, const long* count, long* code);

/* Bulk values of a feed split into phase objects. The handles and fractions
 * come in the order solid (only when *withSolid is not 0), vapour, *liqCount
 * liquids, *othersCount further phases; every handle must name an object.
 * The objects get the phase types 4, 0, 1 and 99 and the fractions. Each id
 * gives the feed's value or the value mixed over the phases, in the unit set
 * (0 = internal units); the call stops at the first id that cannot be
 * computed (-1 per-compound id, -2 unknown id, -3 no mixing rule, -4 the
 * mixing failed or the model has no value, which then reads -12321 and the
 * message says why). A success
 * leaves the last message as it was. A phase fraction that is NaN or
 * infinite fails with E_FAIL before any object changes. */
/** Bulk values of a feed split into phase objects with given fractions.
 * @param phaseFractions one fraction per phase object, finite numbers.
 * @param n the number of ids.
 * @param ids *n property ids.
 * @param values receives *n values; the call stops at the first id that cannot be computed.
 * Each bulk value of an id 0 to 80 is also kept on the feed as its calculated
 * value: a later read of that id on the feed answers the bulk value until the
 * feed's state or composition changes.
 */
TOVPKG_API void TovGetMultipleBulkObjectDoubleValues(const long* pkgHandle, const long* liqCount,
                                                     const long* withSolid, const long* othersCount,
                                                     const long* feedObj, const long* phaseObjs,
                                                     const double* phaseFractions, const long* n, const long* ids,
                                                     double* values, const long* unitSetId, long* code);

/* @family Flashes | docs/flash.md */
/* Flashes. The package's flash object of *flashType (0 pressure and
 * temperature, 4 pressure and enthalpy, 19 two-phase pressure and
 * temperature ...; 0 to 21) flashes the feed object and distributes the result
 * over the phase objects, given in the order solid (only when *withSolid > 0),
 * vapour, *liqCount liquids, *othersCount further objects; every handle must
 * name an object, and none of the phase objects may be the feed (E_INVALIDARG);
 * a unit set other than 0 must name a set (E_INVALIDARG). phaseFracs (one per phase object) returns the phase
 * fractions; for the vapour-fraction kinds (1, 2, 3, 5, 6, 7, 11, 17) the
 * vapour's entry also carries the specified vapour fraction in. With
 * *initFromInput not 0 the flash starts from the phase objects' present
 * state. Enthalpy (8), entropy (9) and volume (2) specifications are the
 * feed's values set with TovLetMultipleObjectDoubleValues. The requested bulk
 * values come back in the unit set (0 = internal units). A feed without a
 * composition (all mole fractions zero, as an all-zero define or a refused
 * define of a fresh object leaves it) fails with E_FAIL and a message saying
 * so before any object, fraction or value is written. A failed flash
 * returns its negative code and a message naming the feed; but for -2 and -3
 * it leaves the objects and phaseFracs as the caller gave them. A bulk value the
 * model cannot give reads -12321 and ends the call with a negative code and
 * the model's message. A success leaves the last message as it was. */
/** Flashes the feed object over the phase objects and reads bulk values (docs/flash.md).
 * @param[in,out] phaseFracs one entry per phase object: receives the phase fractions; for the vapour-fraction
 *     kinds the vapour's entry gives the specified fraction.
 * @param nProps the number of property ids.
 * @param propIds *nProps property ids.
 * @param propValues receives *nProps bulk values.
 * @return nothing; a failed flash gives its negative code (-1 ... -25, docs/reference-tables.md) and a message
 *     naming the feed.
 */
TOVPKG_API void TovEquilibriumObjectFlashWithProps(const long* pkgHandle, const long* initFromInput,
                                                   const long* flashType, const long* liqCount,
                                                   const long* withSolid, const long* othersCount,
                                                   const long* feedObj, const long* phaseObjs, double* phaseFracs,
                                                   const long* nProps, const long* propIds, double* propValues,
                                                   const long* unitSetId, long* code);
/** Flashes the feed object over the phase objects.
 * @inherit TovEquilibriumObjectFlashWithProps
 */
TOVPKG_API void TovEquilibriumObjectFlash(const long* pkgHandle, const long* initFromInput, const long* flashType,
                                          const long* liqCount, const long* withSolid, const long* othersCount,
                                          const long* feedObj, const long* phaseObjs, double* phaseFracs,
                                          long* code);

/* Flash settings of a package: setting numbers -16 to 18 (tolerances,
 * limits, step control, accepted codes; -16 to -9 process-wide options) go
 * to the package's shared settings and every flash object; other numbers
 * within the int range change nothing and return 0. A setting held as a
 * whole number (-15, -14, -13, -10, -9, -7, 2, 3, 4, 10, 11, 12, 14, 16, 18)
 * takes values within -2147483647 and 2147483647; beyond, or a number past
 * the int range, is refused with E_INVALIDARG and nothing changes. */
/** Sets a flash setting of the package and every flash object.
 * @param id the setting number, -16 to 18 (-16 to -9 process-wide); others change nothing.
 * @param value the setting's value.
 */
TOVPKG_API void TovLetFlashSetting(const long* pkgHandle, const long* id, const double* value, long* code);
/* The version of the package's flash object of *kind; a kind outside 0 to 21
 * gives version 0 and code 0. */
/** The version of the package's flash object of a kind.
 * @param kind the flash kind, 0 to 21 (outside: version 0).
 * @param version receives the version.
 */
TOVPKG_API void TovGetFlashVersion(const long* pkgHandle, const long* kind, long* version, long* code);
/* Replaces the flash object of *kind by the flash-class table's class for
 * (*kind, *version), bound to the package. A version below 1 ("Unrealistic
 * version number"), a kind outside 0 to 21 ("Specified flash Type is not
 * supported") or a pair without a class ("Specified version is not supported
 * for the flash type") fail with E_FAIL and keep the old object. */
/** Replaces the flash object of a kind by another version.
 * @param kind the flash kind, 0 to 21.
 * @param version the version, 1 or more.
 */
TOVPKG_API void TovLetFlashVersion(const long* pkgHandle, const long* kind, const long* version, long* code);
/* Phase-identifier rules (package handle -1: every package). *useCount not 0
 * registers a rule of *kind (1 key compound named by name, 2 package
 * configuration) for the phase positions (0 vapour, 1 first liquid ...,
 * at most 2 TOV_MAX_PHASE_COUNT; a position a flash lacks leaves its phases
 * alone); a positive count removes it after that many identification runs.
 * *useCount 0 removes the first rule of that kind and handle. Code 0, or
 * E_INVALIDARG for a key-compound position outside 0 to 2
 * TOV_MAX_PHASE_COUNT or a handle, count or kind past the int range. */
/** Registers or removes a phase-identifier rule; code 0 unless an argument is refused.
 * @param[in] pkgHandle the package handle, or -1 for every package.
 * @param useCount not 0 registers (a positive count removes it after that many runs); 0 removes the first rule
 *     of the kind.
 * @param kind 1 key compound, 2 package configuration.
 * @param phaseA the first phase position (0 vapour, 1 first liquid ...), 0 to 2 TOV_MAX_PHASE_COUNT.
 * @param phaseB the second phase position, 0 to 2 TOV_MAX_PHASE_COUNT.
 * @param name the key compound's name.
 * @param threshold the rule's threshold.
 */
TOVPKG_API void TovAddPhaseIdentifierRule(const long* pkgHandle, const long* useCount, const long* kind,
                                          const long* phaseA, const long* phaseB, const char* name,
                                          const double* threshold, long* code);
/* The flash of TovEquilibriumObjectFlash with *count (number, value) pairs
 * for this call only: numbers -16 to 18 are flash settings of the flash
 * object (a value of -12321 is skipped), 17 the process-wide stability-test
 * option, 19 the flash damping factor, 20 the start-from-input flag (0 when
 * absent); other numbers are skipped. A value that is no finite number,
 * one of 17 or 20 beyond a 32-bit whole number (they are cut to one), or
 * one of a whole-number setting beyond +-2147483647 (see TovLetFlashSetting)
 * is refused with E_INVALIDARG before the flash. Every setting and option is
 * back afterwards; the values array is only read. */
/** The flash of TovEquilibriumObjectFlash with settings for this call only.
 * @inherit TovEquilibriumObjectFlash
 * @param count the number of (number, value) pairs.
 * @param ids *count setting numbers: -16 to 18 flash settings, 17 the stability-test option, 19 the damping
 *     factor, 20 start from input.
 * @param values *count finite values.
 */
TOVPKG_API void TovEquilibriumFlash(const long* pkgHandle, const long* flashType, const long* liqCount,
                                    const long* withSolid, const long* othersCount, const long* feedObj,
                                    const long* phaseObjs, double* phaseFracs, const long* count, const long* ids,
                                    const double* values, long* code);

/* @family Mixing, splitting and reacting objects | docs/reactions.md */
/* --- Mixing, splitting and reacting objects ------------------------------- */
/* *product becomes *fraction parts of *first with 1 - *fraction parts of
 * *second (pressure, temperature, normalised composition; phase type 6 when
 * theirs differ); the *n ids 0 to 80 with a mixing rule are stored as bulk
 * values. A deleted package gives 0 and changes nothing; a fraction outside
 * 0 to 1 is refused with E_INVALIDARG. */
/** Mixes two objects into a product.
 * @param product the product object's handle.
 * @param first the first object's handle.
 * @param second the second object's handle.
 * @param fraction the first object's share, 0 to 1.
 * @param n the number of ids stored as bulk values.
 * @param ids *n property ids 0 to 80 with a mixing rule.
 */
TOVPKG_API void TovMixTwoObjects(const long* pkgHandle, const long* product, const long* first, const long* second,
                                 const double* fraction, const long* n, const long* ids, long* code);
/* *mode 0: values are the shares of each compound going to *first, 0 to 1;
 * else K-values, 0 or more (the first product is the K-phase); a value
 * outside is refused with E_INVALIDARG. *firstFraction receives the first
 * product's fraction. */
/** Splits an object into two.
 * @param feed the feed object's handle.
 * @param first the first product's handle.
 * @param second the second product's handle.
 * @param values per compound: the share to first (mode 0) or the K-values.
 * @param mode 0 shares, else K-values.
 * @param firstFraction receives the first product's fraction.
 */
TOVPKG_API void TovSplitObject(const long* pkgHandle, const long* feed, const long* first, const long* second,
                               const double* values, const long* mode, double* firstFraction, long* code);
/* The reactions of the package's reactor, by number; a package without a
 * reactor has none. */
/** The number of reactions of the package.
 * @param count receives the number.
 */
TOVPKG_API void TovGetRxnCount(const long* pkgHandle, long* count, long* code);
/** A reaction's description.
 * @param id the reaction's number.
 * @param size the size of description in bytes.
 * @param description receives the text.
 */
TOVPKG_API void TovGetRxnDesc(const long* pkgHandle, const long* id, const long* size, char* description, long* code);
/* Stores min(*count, 6) coefficients, the rest of the six 0 (a negative count
 * stores none); the reaction's coefficient count stays. */
/** Stores a reaction's coefficients.
 * @param id the reaction's number.
 * @param count the number of coefficients; at most 6 are stored.
 * @param coefficients *count coefficients.
 */
TOVPKG_API void TovSetRxnCoeffs(const long* pkgHandle, const long* id, const long* count, const double* coefficients,
                                long* code);
/* Two calls: a null coefficients array returns the count only; otherwise
 * the array must hold six doubles and at most six are written. */
/** A reaction's coefficients.
 * @param id the reaction's number.
 * @param count receives the coefficient count.
 * @param coefficients null for the count only, or room for six doubles.
 */
TOVPKG_API void TovGetRxnCoeffs(const long* pkgHandle, const long* id, long* count, double* coefficients, long* code);
/* Reacts the object's composition with the package's reactor at the
 * object's temperature and pressure and writes the reacted mole fractions
 * back; T, P and phase type stay. A reactor total of 0 fails and leaves the
 * object unchanged. A package without a reactor (TovGetRxnCount gives 0),
 * and an object handle that names no object, answer 0 and change nothing,
 * totalMoles included: ask TovGetRxnCount first. */
/** Reacts an object's composition with the package's reactor.
 * @param[out] totalMoles receives the moles after reaction per mole of the object's composition (not written when
 *     nothing was reacted).
 * @param reactorArgument handed to the reactor unchanged; the built-in reactors do not read it, so it has no unit
 *     (pass 0); it must be finite.
 */
TOVPKG_API void TovReactObject(const long* pkgHandle, const long* objId, double* totalMoles,
                               const double* reactorArgument, long* code);
/* TovEquilibriumObjectFlash, then the moles after reaction per mole of feed
 * (1.0 unless kind 10 or 11 reacted); a failed flash leaves it as it was. */
/** TovEquilibriumObjectFlash, then the moles after reaction per mole of feed.
 * @inherit TovEquilibriumObjectFlash
 * @param totalMoles receives the moles after reaction (1.0 unless kind 10 or 11 reacted); left as it was when the
 * code is negative.
 */
TOVPKG_API void TovEquilibriumObjectRxnFlash(const long* pkgHandle, const long* initFromInput, const long* flashType,
                                             const long* liqCount, const long* withSolid, const long* othersCount,
                                             const long* feedObj, const long* phaseObjs, double* phaseFracs,
                                             double* totalMoles, long* code);
/* Binds the phase objects to the flash of *flashType, runs its test hook
 * and arranges the phase objects as after a flash. */
/** Binds the phase objects to a flash, runs its test hook and arranges them as after a flash. */
TOVPKG_API void TovTestFlash(const long* pkgHandle, const long* initFromInput, const long* flashType,
                             const long* liqCount, const long* withSolid, const long* othersCount,
                             const long* feedObj, const long* phaseObjs, long* code);

/* @family Gibbs minimisation | docs/reactions.md */
/* --- Gibbs minimisation ----------------------------------------------------- */
/* One entry per package compound, in the package's compound order
 * (TovSelectedCompoundNames), in formulas to gasG (kJ/mol, -12321
 * missing); flags bits 1 inert, 2 gas, 4 liquid, 8 pure solid, 16 the
 * caller's gas value in methods 2 and 3 (inert bits set here come back:
 * a compound without a formula or without the free energies its states
 * need is made inert, with a warning in the message).
 * A formula is element symbols (an upper-case letter, optionally one
 * lower-case letter) each followed by an optional whole count: "CH4",
 * "H2O", "CO2", "NaCl"; "Unknown" means none. No fractional counts (a "."
 * fails the call), no brackets or charges.
 * Methods: 1 ideal gas and ideal liquid solution with the caller's free
 * energies (the gas value plus RT ln(P/101.325)); 2 gas and liquids with
 * the package's ideal-gas free energy of formation at T (or the caller's
 * gas value with bit 16) and its flash for the phases and their
 * non-ideality, no pure solids; 3 as 2 with pure solids from the caller's
 * solid values. phaseObjs: four registered objects, solid, vapour, first
 * and second liquid (the reactor's working objects). phaseAmounts: an
 * array of four pointers, each to a caller-allocated array of one double
 * per compound, in the order vapour, liquid 1, liquid 2, solid; they
 * receive moles on the basis of the amounts given; totals (four doubles)
 * receive their sums. T in K, P in kPa; no unit set applies. The amounts
 * and free energies must be finite numbers (-12321 marks a missing free
 * energy). A method that does not converge answers E_FAIL and writes
 * neither totals nor phaseAmounts. */
/** Phase amounts at minimum Gibbs energy.
 * @param[in] phaseObjs the solid, vapour, first and second liquid objects.
 * @param[in] formulas one formula per package compound.
 * @param[in,out] flags per compound: 1 inert, 2 gas, 4 liquid, 8 pure solid, 16 the caller's gas value; inert
 *     bits set here come back.
 * @param amounts per compound, finite amounts.
 * @param solidG per compound, kJ/mol (-12321 missing).
 * @param liquidG per compound, kJ/mol (-12321 missing).
 * @param gasG per compound, kJ/mol (-12321 missing).
 * @param T the temperature, K.
 * @param P the pressure, kPa.
 * @param equilibMethod 1, 2 or 3.
 * @param totals receives the four phase totals.
 * @param phaseAmounts four pointers to caller arrays (vapour, liquid 1, liquid 2, solid) of one double per compound,
 *     which receive the moles of each compound in that phase.
 */
TOVPKG_API void TovMinimizeGibbs(const long* pkgHandle, const long* feedObj, const long* phaseObjs, char** formulas,
                                 long* flags, const double* amounts, const double* solidG, const double* liquidG,
                                 const double* gasG, const double* T, const double* P, const long* equilibMethod,
                                 double* totals, double** phaseAmounts, long* code);

/* @family Envelopes and curves | docs/flash.md */
/* --- Envelopes and curves --------------------------------------------------- */
/* The envelope of *vapPhaseFrac of the feed: rows of point type (0 normal,
 * 1 unstable, 2 critical, 3 max P, 4 max T, 5 min P, 6 min T, 7 specified
 * P), P kPa, T K and K-values, min(*itemsPerPoint, n + 3) values each;
 * *maxPoints comes back as the rows written and *itemsPerPoint as n + 3
 * (both 0 after a failed flash). The feed is as it was afterwards. */
/** The phase envelope of a vapour fraction of the feed (docs/flash.md says where the trace starts).
 * @param setPCount the number of specified pressures.
 * @param setPValues *setPCount pressures, kPa, at which points are added.
 * @param vapPhaseFrac the vapour fraction of the curve, 0 to 1.
 * @param[in,out] itemsPerPoint in: the values room per row; out: n + 3.
 * @param[in,out] maxPoints in: the rows room, 1 or more; out: the rows written (0 after a failed flash).
 * @param points receives rows of point type (0 normal, 1 unstable, 2 critical, 3 max P, 4 max T, 5 min P, 6
 *     min T, 7 specified P), P kPa, T K and K-values.
 */
TOVPKG_API void TovEnvelop(const long* pkgHandle, const long* feedObj, const long* setPCount,
                           const double* setPValues, const double* vapPhaseFrac, long* itemsPerPoint,
                           long* maxPoints, double* points, long* code);
/* *nPoints (at least 2) mixing coordinates from *start to *end with the
 * reduced Gibbs energy of mixing of the vapour and liquid roots. */
/** The reduced Gibbs energy of mixing of two objects along a line.
 * @param first the first object's handle.
 * @param second the second object's handle.
 * @param nPoints the number of points, at least 2.
 * @param start the first mixing coordinate.
 * @param end the last mixing coordinate.
 * @param x receives *nPoints coordinates.
 * @param vapour receives the vapour root's values.
 * @param liquid receives the liquid root's values.
 */
TOVPKG_API void TovGibbsCurve(const long* pkgHandle, const long* first, const long* second, const long* nPoints,
                              const double* start, const double* end, double* x, double* vapour, double* liquid,
                              long* code);
/* The x-y curve of compound *compound (0-based); *mode 0 pressure, 1
 * temperature, else both from the first object; -12321 where a point's
 * flash failed. */
/** The x-y curve of a compound between two objects.
 * @param mode 0 pressure, 1 temperature, else both from the first object.
 * @param flashKind the flash kind of each point.
 * @param compound the compound's 0-based position.
 * @param first the first object's handle.
 * @param second the second object's handle.
 * @param nPoints the number of points.
 * @param start the first coordinate.
 * @param end the last coordinate.
 * @param x receives the liquid mole fractions.
 * @param y receives the vapour mole fractions (-12321 where a point's flash failed).
 * @param xMass receives the liquid mass fractions.
 * @param yMass receives the vapour mass fractions.
 * @param value receives the temperature or pressure of each point.
 */
TOVPKG_API void TovXYCurve(const long* pkgHandle, const long* mode, const long* flashKind, const long* compound,
                           const long* first, const long* second, const long* nPoints, const double* start,
                           const double* end, double* x, double* y, double* xMass, double* yMass, double* value,
                           long* code);

/* @family Critical and spinodal points | docs/property-consistency.md */
/* --- Critical and spinodal points ------------------------------------------ */
/* *flags 1: the estimates are the start (positive); 2: an estimate from the
 * composition. Outputs in *unitSetId; -12321 on failure. */
/** The critical point of a composition.
 * @param flags 1 the estimates are the start; 2 an estimate from the composition.
 * @param reserved not read.
 * @param composition one mole fraction per compound.
 * @param[in,out] pressure the estimate in (with flag 1); the critical pressure out, -12321 on failure.
 * @param[in,out] temperature the estimate in (with flag 1); the critical temperature out.
 */
TOVPKG_API void TovCriticalPoint(const long* pkgHandle, const long* flags, const long* reserved,
                                 const double* composition, double* pressure, double* temperature,
                                 const long* unitSetId, long* code);
/** A spinodal point of a composition.
 * @inherit TovCriticalPoint
 * @param[in,out] volume the estimate in; the volume out.
 */
TOVPKG_API void TovSpinodalPoint(const long* pkgHandle, const long* flags, const long* reserved,
                                 const double* composition, double* pressure, double* volume, double* temperature,
                                 const long* unitSetId, long* code);
/* *maxPoints in: the capacity of the four arrays; out: the points written.
 * Code 1 when the curve was cut to the capacity. The size of *step (null
 * reads 1, the sign is ignored) scales the tracer's steps by 1 / |step| and
 * must lie within 0.01 and 100. */
/** The spinodal curve of a composition.
 * @param flags as for TovCriticalPoint.
 * @param step scales the tracer's steps by 1 / |step|: a size within 0.01 and 100, the sign ignored (null reads 1).
 * @param reserved not read.
 * @param composition one mole fraction per compound.
 * @param[in,out] maxPoints in: the capacity of the four arrays; out: the points written.
 * @param pressures receives the pressures.
 * @param volumes receives the volumes.
 * @param temperatures receives the temperatures.
 * @param pointCodes receives each point's code.
 * @param code 0, or 1 when the curve was cut to the capacity.
 */
TOVPKG_API void TovSpinodalCurve(const long* pkgHandle, const long* flags, const double* step, const long* reserved,
                                 const double* composition, long* maxPoints, double* pressures, double* volumes,
                                 double* temperatures, long* pointCodes, const long* unitSetId, long* code);

/* @family Fugacity coefficients, array derivatives, blend rules | docs/property-consistency.md */
/* --- Fugacity coefficients, array derivatives, blend rules ----------------- */
/* ln phi, d/dT, d/dP (n each) at the given state (kPa, K, phase type 0
 * vapour, 1 liquid); *flags 8 also the n x n composition derivatives, which
 * need *size >= n * n. Where the model has no root of the phase type at the
 * state (a present compound's ln phi is -12321), a present compound lacks a
 * constant the fugacities read, or a present compound's value would be no
 * number (ln phi beyond +-700 included), the call fails with E_FAIL and a
 * message saying so. */
/** ln phi and its derivatives at a given state.
 * @param flags 8 also the n x n composition derivatives.
 * @param pressure the pressure, kPa.
 * @param temperature the temperature, K.
 * @param phaseType 0 vapour, 1 liquid.
 * @param composition one mole fraction per compound.
 * @param lnPhi receives n values.
 * @param dLnPhidT receives n values, 1/K.
 * @param dLnPhidP receives n values, 1/kPa.
 * @param dLnPhidN receives n x n values with flag 8.
 * @param size the size of dLnPhidN; at least n * n with flag 8.
 */
TOVPKG_API void TovGetFugacityCoeff(const long* pkgHandle, const long* flags, const double* pressure,
                                    const double* temperature, const long* phaseType, const double* composition,
                                    double* lnPhi, double* dLnPhidT, double* dLnPhidP, double* dLnPhidN,
                                    const long* size, long* code);
/* *count must equal the package's compound count, else nothing is copied. */
/** The temperature derivative of a per-compound array of an object.
 * @param id the property id.
 * @param values receives one value per compound.
 * @param count must equal the package's compound count, else nothing is copied.
 */
TOVPKG_API void TovGetObjectDoubleArrayValuedT(const long* pkgHandle, const long* objId, const long* id,
                                               double* values, const long* count, long* code);
/** The pressure derivative of a per-compound array of an object.
 * @inherit TovGetObjectDoubleArrayValuedT
 */
TOVPKG_API void TovGetObjectDoubleArrayValuedP(const long* pkgHandle, const long* objId, const long* id,
                                               double* values, const long* count, long* code);
/* *rule negative: query (0 when no override); 1001 to 1014 set a rule. */
/** Queries or sets the blend rule of a property.
 * @param id the property id.
 * @param[in,out] rule negative: query (0 when no override); 1001 to 1014 set a rule.
 * @param count the number of parameters.
 * @param[in,out] parameters *count rule parameters.
 */
TOVPKG_API void TovPhaseBlendRule(const long* pkgHandle, const long* id, long* rule, const long* count,
                                  double* parameters, long* code);

#ifdef __cplusplus
}
#endif

#endif /* TOVPKG_H */
