#pragma once
// A small assay of three cuts for the blend, adjustment and fit tests.
#include <memory>
#include <string>

#include "oil/KYRAssay.h"

inline size_t CountOccurrences(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Three cuts with critical constants of straight-chain alkanes and simple
// transport coefficients, without light ends.
struct AssayCutsFixture {
    KYRAssay assay{nullptr, false};
    AssayCutsFixture()
    {
        assay.moleLightEndFraction = 0.0;
        const double data[][8] = {
            // nbp, ld60, mw, tc, pc, vc, xmol, xvolume
            {447.3, 735.6, 142.3, 617.7, 2110.0, 0.624, 0.5, 0.4},
            {559.98, 775.1, 226.4, 723.0, 1400.0, 0.969, 0.3, 0.35},
            {650.0, 820.0, 320.0, 800.0, 1000.0, 1.30, 0.2, 0.25},
        };
        for (const auto& d : data) {
            auto c = std::make_unique<KYROilCut>();
            c->name = "C" + std::to_string(assay.cuts.size());
            c->nbp = d[0], c->ld60 = d[1], c->mw = d[2], c->tc = d[3], c->pc = d[4], c->vc = d[5];
            c->xmol = d[6], c->xvolume = d[7];
            c->visca = -12.0 + assay.cuts.size(), c->viscb = 1500.0 + 300.0 * assay.cuts.size();
            c->viscc = 0.0, c->viscd = 0.0;
            c->liqtconA = 0.18, c->liqtconB = -1.5e-4, c->liqtconC = 0.0, c->liqtconTmin = 298.15, c->liqtconTmax = 373.15;
            c->surtenA = 0.05, c->surtenB = d[3], c->surtenN = 1.22;
            c->cpa = 10.0, c->cpb = 1.0, c->cpc = -4e-4, c->cpd = 0.0, c->cpe = 0.0;
            assay.cuts.push_back(std::move(c));
        }
        assay.SetRackettParameters();
    }
};
