#include "oil/KYRViscOilFitter1.h"

#include <utility>

// The fit itself comes with the assay calculation; until then the base's
// objective (-12321) answers.
KYRViscOilFitter1::KYRViscOilFitter1(int parameterCount, std::vector<KYROilCut*> cuts, std::vector<double> data)
    : cuts_(std::move(cuts)), data_(std::move(data)), parameterCount_(parameterCount)
{
    if (parameterCount_ > 2) p3_ = 0.01;
    if (parameterCount_ == 4) p4_ = 0.0001;
}
