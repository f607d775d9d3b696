#pragma once
// An oil of a manager with assays cut from short TBP curves, for the blend
// tests.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/CLocale.h"
#include "oil/OilManager.h"

struct BlendOilFixture {
    OilManager manager;
    KYROilNode* oil = nullptr;

    BlendOilFixture()
    {
        manager.oils.push_back(std::make_unique<KYROilNode>(&manager));
        oil = manager.oils.back().get();
        oil->name = "O1";
    }

    // tbp: (volume percent, K) points; flow "-12321" leaves the flow unset.
    KYRAssay& Add(const std::string& name, const std::vector<std::pair<double, double>>& tbp, double ld60,
                  const char* flow = "100", bool cut = true)
    {
        oil->assays.push_back(std::make_unique<KYRAssay>(oil, false));
        KYRAssay& a = *oil->assays.back();
        a.SetBulk(kBulkName, name);
        a.SetBulk(kBulkLD60, tov::CFormat("%g", ld60));
        a.SetBulk(kBulkFlowValue, flow);
        for (const auto& p : tbp) a.tcurve.push_back({tov::CFormat("%g", p.first), tov::CFormat("%g", p.second)});
        if (cut) a.CalculateCuts();
        return a;
    }

    int Index(const std::string& name) const { return manager.FindAssay(0, name); }
};

// Light and heavy cuts of one crude, and a wide range overlapping both.
inline const std::vector<std::pair<double, double>> kLightTbp = {{0, 350}, {10, 380}, {50, 420}, {90, 470}, {100, 500}};
inline const std::vector<std::pair<double, double>> kHeavyTbp = {{0, 560}, {10, 590}, {50, 640}, {90, 700}, {100, 720}};
inline const std::vector<std::pair<double, double>> kWideTbp = {{0, 350}, {10, 400}, {30, 450}, {50, 500},
                                                                {70, 560}, {90, 650}, {100, 720}};
