// The package side of the pure-compound estimator: building one from a
// package's estimator database mapping, and installing that as the creator
// every package set-up calls. It lives with the package so that the compound
// layer never reads a package.
#include <memory>
#include <utility>

#include "compounds/TOVPureComponentEstimator.h"
#include "compounds/TOVVariables.h"
#include "compounds/UnifacEstimatorModel.h"
#include "properties/framework/OwnedHandle.h"
#include "properties/framework/PackageDefinitionReader.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

tov::Owned<TOVPureComponentEstimator> CreatePackageEstimator(TOVPropertyPackage& package)
{
    return tov::MakeOwned(new TOVPureComponentEstimator(package));
}

// Every package set-up ends with creating its estimator.
const bool kInstalled = [] {
    SetPureComponentEstimatorCreator(&CreatePackageEstimator);
    return true;
}();

}  // namespace

TOVPureComponentEstimator::TOVPureComponentEstimator(TOVPropertyPackage& package) : TOVPureComponentEstimator()
{
    const int index = package.GetStdEstimatorDatabaseIndex("StandardUNIFAC");
    if (index < 0 || index >= package.GetEstimatorDatabaseCount()) return;
    const TOVFSStringVariable* mapping = package.GetEstimatorDatabaseAt(index);
    if (mapping == nullptr) return;
    // The model library installs the creator; an empty model is no estimator.
    std::unique_ptr<UnifacEstimatorModel> model = tov::CreateUnifacModel();
    if (model != nullptr && model->LoadParameters(mapping->value) && model->HasSubgroups()) unifac_ = std::move(model);
}
