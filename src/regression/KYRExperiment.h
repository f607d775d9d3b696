#pragma once
// A flash experiment along a composition path: a starting and an ending
// fluid are mixed linearly at each position, the mixture is flashed with an
// existing property package (by its handle) and one tab-separated line per
// position goes to the experiment's report file. The package is driven only
// through the library's exports.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct KYRExperimentFluid {
    std::vector<double> specificationValues;
    // -2 temperature, -1 pressure, -5 vapour fraction, 8 enthalpy, 9 entropy
    std::vector<int32_t> specificationIds;
    std::vector<double> composition;
};

// A property to report: its standard id, whether it has one value per
// compound, and the phase it is read from.
struct KYRExperimentProperty {
    int32_t id = -12321;
    int32_t perCompound = 0;
    std::string phase;
};

class KYRExperiment {
public:
    // Runs the whole experiment and rewrites the report file; nothing when
    // the file cannot be opened. Without flashes a temperature-pressure
    // mixture is reported as one liquid; the other kinds always flash.
    // Never throws.
    void Calculate(bool flashRequested);
    // Registers the objects, looks the property names up, reads the
    // compound count and chooses the flash kind (-12321 for a pair of
    // specifications no flash takes).
    void SetUp();
    // One report line per position, from the last position to the first.
    void RunPath();
    // Unregisters the objects and releases the work arrays.
    void TearDown();

    // Filled by the case-file reader.
    int32_t currentFluid = 0;  // 0 start, 1 end
    int32_t packageHandle = -12321;
    std::string reportLocation;
    int32_t pointCount = 0;
    std::vector<double> positions;  // fraction of the starting fluid
    std::vector<KYRExperimentFluid> fluids;
    std::vector<std::string> phases;
    std::vector<std::string> properties;
    std::vector<std::string> propertyPhases;  // "Bulk", "Vapour", "Liquid1", "Liquid2"

    // State of a calculation.
    int32_t compoundCount = 0;
    int32_t firstId = -12321, secondId = -12321;
    double firstValue = 0.0, secondValue = 0.0;
    double firstStart = 0.0, firstEnd = 0.0, secondStart = 0.0, secondEnd = 0.0;
    long feed = -12321;
    long phaseObjects[3] = {-12321, -12321, -12321};  // vapour, liquid, aqueous
    double phaseFractions[3] = {0.0, 0.0, 0.0};
    std::vector<KYRExperimentProperty> propertyRecords;
    std::vector<double> work, values;
    int32_t flashKind = -12321;
    bool flashRequested = false;

private:
    void WriteFailureLine();
    void WriteResultLine();
    void WriteProperty(size_t record);
    void Write(const std::string& text);

    std::FILE* file_ = nullptr;
    double lastValue_ = -12321.0;
};

// The flash kind of a pair of specification ids, in either order: 0 (P, T),
// 1 (P, vapour fraction), 4 (P, H), 5 (T, vapour fraction), 9 (P, S),
// 16 (T, H); -12321 for any other pair.
int32_t ExperimentFlashKind(int32_t first, int32_t second);
