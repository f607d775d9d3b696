#include "oil/OilManager.h"

#include "foundation/KYRException.h"

OilManager::OilManager() = default;

OilManager::~OilManager() = default;

bool OilManager::RunCommand(const std::string& command, std::string& result, std::string& action)
{
    resultText_ = "Oil command not available: " + command;
    actionText_.clear();
    result = resultText_;
    action = actionText_;
    return false;
}

int OilManager::FindOil(const std::string& name) const
{
    for (size_t i = 0; i < oils_.size(); ++i)
        if (oils_[i].name == name) return static_cast<int>(i);
    throw KYRException("Could not find oil named " + name);
}

int OilManager::FindAssay(int oilPosition, const std::string& name) const
{
    if (oilPosition >= 0 && oilPosition < static_cast<int>(oils_.size())) {
        const std::vector<Assay>& assays = oils_[static_cast<size_t>(oilPosition)].assays;
        for (size_t i = 0; i < assays.size(); ++i)
            if (assays[i].name == name) return static_cast<int>(i);
    }
    throw KYRException("Could not find assay named " + name);
}
