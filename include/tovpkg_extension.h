/* Binary interface of TovPkg extension libraries (C++, GCC and Clang on the
 * Itanium C++ ABI).
 *
 * An extension library is a shared object that exports the plain functions
 * below. At start-up the library loads every extension named by the
 * preference key ExtnPkg (an absolute path) or listed in the file
 * "localInfo.txt" of the folder Extension under the PkgPath preference, and
 * registers what it offers:
 *   - each property class i as the class <base name><class name>, where the
 *     base name is the library's file name without ".so";
 *   - each package definition i as the package <base name><package name>.
 * A package definition text maps standard properties to the extension's
 * classes like to built-in ones. For each such property the library creates
 * an extension object through CreateExtnInstance and calls it with a KyrSpecs
 * state record; the object reads other properties of its package through the
 * IKyrPropertyContainer it was given.
 *
 * Status codes: 0 success; 1 or a negative value means "no result" (the
 * library then gives -12321). Temperatures are in K, pressures in kPa,
 * amounts in kmol; compositions hold one mole fraction per compound.
 *
 * The virtual slot order of the three interfaces is fixed; the number of
 * each slot is given beside it. None of them has a virtual destructor (on
 * the Itanium ABI a destructor would take two slots): the host ends an
 * extension object through Release. Extension libraries built for Windows
 * cannot be loaded. */
#ifndef TOVPKG_EXTENSION_H
#define TOVPKG_EXTENSION_H

#include <cstdint>

/* The state of one evaluation. */
class IKyrSpecs {
public:
    virtual int32_t GetPhaseType() = 0;            /* slot 0 */
    virtual double GetPressure() = 0;              /* slot 1 */
    virtual double GetTemperature() = 0;           /* slot 2 */
    virtual const double* GetComposition() = 0;    /* slot 3 */
    virtual int32_t GetPhaseTypeCounter() = 0;     /* slot 4 */
    virtual int32_t GetPressureCounter() = 0;      /* slot 5 */
    virtual int32_t GetTemperatureCounter() = 0;   /* slot 6 */
    virtual int32_t GetCompositionCounter() = 0;   /* slot 7 */

protected:
    ~IKyrSpecs() = default;
};

/* Layout after the interface pointer, in this order. The counters change
 * whenever the part of the state they count changes. */
class KyrSpecs : public IKyrSpecs {
public:
    int32_t GetPhaseType() override { return phaseType; }
    double GetPressure() override { return pressure; }
    double GetTemperature() override { return temperature; }
    const double* GetComposition() override { return composition; }
    int32_t GetPhaseTypeCounter() override { return phaseTypeCounter; }
    int32_t GetPressureCounter() override { return pressureCounter; }
    int32_t GetTemperatureCounter() override { return temperatureCounter; }
    int32_t GetCompositionCounter() override { return compositionCounter; }

    int32_t phaseType = 0;
    double pressure = 0.0;
    double temperature = 0.0;
    const double* composition = nullptr;
    int32_t phaseTypeCounter = 0;
    int32_t pressureCounter = 0;
    int32_t temperatureCounter = 0;
    int32_t compositionCounter = 0;
};

/* What the host offers an extension object. "id" is a standard property id
 * (0 to 80); "name" a property class name of the package. Scalar requests
 * for an id or name the package does not serve write -12321 and return -1;
 * vector requests then leave the array untouched and return -1. Vector
 * requests copy one value per compound into the caller's array. Values are
 * those at the package's current state. */
class IKyrPropertyContainer {
public:
    virtual int GetPackageHandle() = 0;                                  /* slot 0 */
    virtual const char* GetName() = 0;                                   /* slot 1 */
    virtual int Reserved(int value) = 0;                                 /* slot 2: always 0 */
    virtual int GetScalarById(int id, double* value) = 0;                /* slot 3 */
    virtual int GetScalarByName(const char* name, double* value) = 0;    /* slot 4 */
    virtual int GetScalarDTById(int id, double* value) = 0;              /* slot 5 */
    virtual int GetScalarDTByName(const char* name, double* value) = 0;  /* slot 6 */
    virtual int GetScalarDT2ById(int id, double* value) = 0;             /* slot 7 */
    virtual int GetScalarDT2ByName(const char* name, double* value) = 0; /* slot 8 */
    virtual int GetScalarDPById(int id, double* value) = 0;              /* slot 9 */
    virtual int GetScalarDPByName(const char* name, double* value) = 0;  /* slot 10 */
    virtual int GetScalarDP2ById(int id, double* value) = 0;             /* slot 11 */
    virtual int GetScalarDP2ByName(const char* name, double* value) = 0; /* slot 12 */
    virtual int GetVectorById(int id, double* values) = 0;               /* slot 13 */
    virtual int GetVectorByName(const char* name, double* values) = 0;   /* slot 14 */
    virtual int GetVectorDTById(int id, double* values) = 0;             /* slot 15 */
    virtual int GetVectorDTByName(const char* name, double* values) = 0; /* slot 16 */
    virtual int GetVectorDT2ById(int id, double* values) = 0;            /* slot 17 */
    virtual int GetVectorDT2ByName(const char* name, double* values) = 0; /* slot 18 */
    virtual int GetVectorDPById(int id, double* values) = 0;             /* slot 19 */
    virtual int GetVectorDPByName(const char* name, double* values) = 0; /* slot 20 */
    virtual int GetVectorDP2ById(int id, double* values) = 0;            /* slot 21 */
    virtual int GetVectorDP2ByName(const char* name, double* values) = 0; /* slot 22 */

protected:
    ~IKyrPropertyContainer() = default;
};

/* The extension object. Slots 1 and 14 are never called. Vector results
 * hold one value per compound. */
class IKyrExtnProperty {
public:
    virtual void Release() = 0;                                        /* slot 0 */
    virtual void Unused1() = 0;                                        /* slot 1 */
    virtual int AuxiliaryCall() = 0;                                   /* slot 2 */
    virtual void Bind() = 0;                                           /* slot 3 */
    virtual int CompoundAdded(int index) = 0;                          /* slot 4 */
    virtual int CompoundDeleted(int index) = 0;                        /* slot 5 */
    virtual int CompoundsExchanged(int i, int j) = 0;                  /* slot 6 */
    virtual int CompoundMoved(int from, int to) = 0;                   /* slot 7 */
    virtual int Invalidate() = 0;                                      /* slot 8 */
    virtual int CalculateScalar(IKyrSpecs* specs, double* value) = 0;  /* slot 9 */
    virtual int CalculateScalarDT(IKyrSpecs* specs, double* value) = 0;  /* slot 10 */
    virtual int CalculateScalarDT2(IKyrSpecs* specs, double* value) = 0; /* slot 11 */
    virtual int CalculateScalarDP(IKyrSpecs* specs, double* value) = 0;  /* slot 12 */
    virtual int CalculateScalarDP2(IKyrSpecs* specs, double* value) = 0; /* slot 13 */
    virtual void Unused14() = 0;                                       /* slot 14 */
    virtual int CalculateVector(IKyrSpecs* specs, double* values) = 0;   /* slot 15 */
    virtual int CalculateVectorDT(IKyrSpecs* specs, double* values) = 0;  /* slot 16 */
    virtual int CalculateVectorDT2(IKyrSpecs* specs, double* values) = 0; /* slot 17 */
    virtual int CalculateVectorDP(IKyrSpecs* specs, double* values) = 0;  /* slot 18 */
    virtual int CalculateVectorDP2(IKyrSpecs* specs, double* values) = 0; /* slot 19 */

protected:
    ~IKyrExtnProperty() = default;
};

/* Exported functions, looked up by these names. The name, definition and
 * description calls write a NUL-terminated text into buffer, whose size is
 * *size bytes; when it does not fit they return non-zero and set *size to
 * the size needed (the host then asks once more with that size). */
extern "C" {
typedef int (*TovExtnCountFunction)();
typedef int (*TovExtnTextFunction)(int index, char* buffer, int* size);
typedef IKyrExtnProperty* (*TovExtnCreateFunction)(int classIndex, int reserved, IKyrPropertyContainer* container);
}
/* int GetExtnPropCount();
 * int GetExtnPropName(int classIndex, char* buffer, int* size);
 * IKyrExtnProperty* CreateExtnInstance(int classIndex, int reserved (0), IKyrPropertyContainer* container);
 * int GetExtnPkgCount();
 * int GetExtnPkgName(int packageIndex, char* buffer, int* size);
 * int GetExtnPkgDefinition(int packageIndex, char* buffer, int* size);
 * int GetExtnPkgDesc(int packageIndex, char* buffer, int* size); */

#endif
