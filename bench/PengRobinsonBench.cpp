// Peng-Robinson Z factor plus ln phi at a new state (temperature moves each
// iteration), and the cached path at an unchanged state.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "compounds/TOVPureComponent.h"
#include "models/pengrobinson/TovStdPengRobinsonAlpha.h"
#include "models/pengrobinson/TovStdPengRobinsonLnFugCoef.h"
#include "models/pengrobinson/TovStdPengRobinsonZFactor.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

struct PrBenchPackage {
    TOVPropertyPackage package;
    TovStdPengRobinsonZFactor* z = nullptr;
    TovStdPengRobinsonLnFugCoef* lnphi = nullptr;
    std::vector<double> x;

    explicit PrBenchPackage(int n)
    {
        auto* mapping = new TOVPureComponent();
        for (const char* name : {"Name", "CASN", "ChemicalFamily"})
            mapping->AppendStringVariable(TOVFSStringVariable(name));
        for (const char* name : {"MolecularWeight", "NormalBoilingPoint", "StandardLiquidDensity", "CriticalPressure",
                                 "CriticalVolume", "CriticalTemperature", "AcentricFactor", "PengRobinson_b",
                                 "PengRobinson_ac", "PengRobinson_fw", "PengRobinson_sqrtac"})
            mapping->AppendDoubleVariable(TOVFSDoubleVariable(name));
        package.SetCompoundMapping(mapping);
        auto* matrix = new TOVInteractionMatrix(&package, nullptr, nullptr);
        matrix->SetNumberOfPanes(3);
        matrix->SetDataSetName("StdPRKij");
        for (int k = 0; k < 3; ++k) matrix->SetSymmetryFlag(k, 1);
        package.AppendMatrix(matrix);
        auto* alpha = new TovStdPengRobinsonAlpha(&package, "TovStdPengRobinsonAlpha");
        z = new TovStdPengRobinsonZFactor(&package, "TovStdPengRobinsonZFactor");
        z->AttachMatrix(matrix);
        lnphi = new TovStdPengRobinsonLnFugCoef(&package, "TovStdPengRobinsonLnFugCoef");
        package.AppendProperty(alpha);
        package.AppendProperty(z);
        package.AppendProperty(lnphi);
        alpha->Bind();
        z->Bind();
        lnphi->Bind();
        for (int i = 0; i < n; ++i) {
            TOVPureComponent* c = package.NewCompound();
            c->SetStringValueByName("CASN", "bench-" + std::to_string(i));
            c->SetStringValueByName("ChemicalFamily", "AA");
            c->SetDoubleValueByName("CriticalTemperature", 190.0 + 15.0 * i);
            c->SetDoubleValueByName("CriticalPressure", 4600.0 - 80.0 * i);
            c->SetDoubleValueByName("AcentricFactor", 0.01 + 0.02 * i);
            c->SetDoubleValueByName("MolecularWeight", 16.0 + 14.0 * i);
            c->SetDoubleValueByName("NormalBoilingPoint", 111.0 + 20.0 * i);
            c->SetDoubleValueByName("StandardLiquidDensity", 300.0 + 10.0 * i);
            c->SetDoubleValueByName("CriticalVolume", 0.1 + 0.05 * i);
            package.AddCompound(i);
        }
        x.assign(static_cast<size_t>(n), 1.0 / n);
        package.SetTemperature(300.0);
        package.SetPressure(3000.0);
        package.SetComposition(x.data());
        package.SetPhaseType(0);
    }
};

void BM_PengRobinsonNewState(benchmark::State& state)
{
    PrBenchPackage pr(static_cast<int>(state.range(0)));
    double T = 300.0;
    for (auto _ : state) {
        T = T > 400.0 ? 300.0 : T + 0.01;
        pr.package.SetTemperature(T);
        benchmark::DoNotOptimize(pr.z->CalculateScalar());
        benchmark::DoNotOptimize(pr.lnphi->CalculateVector());
    }
}
BENCHMARK(BM_PengRobinsonNewState)->Arg(2)->Arg(4)->Arg(10)->Arg(30);

void BM_PengRobinsonCached(benchmark::State& state)
{
    PrBenchPackage pr(static_cast<int>(state.range(0)));
    pr.lnphi->CalculateVector();
    for (auto _ : state) {
        benchmark::DoNotOptimize(pr.z->CalculateScalar());
        benchmark::DoNotOptimize(pr.lnphi->CalculateVector());
    }
}
BENCHMARK(BM_PengRobinsonCached)->Arg(4)->Arg(10);

}  // namespace
