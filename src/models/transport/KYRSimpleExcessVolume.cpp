/*
 * Adds up a quadratic mixing sum over compound pairs, with parameters read from the attached
 * matrix at each evaluation. CalculateScalar passes the package's composition and temperature to
 * ExcessAt and keeps the result until the state stamps change. OnCompoundAdded fills in missing
 * parameters, so the sum does not meet undefined entries for a new compound.
 */
#include "models/transport/KYRSimpleExcessVolume.h"

#include <algorithm>

#include "models/transport/TransportSupport.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

void KYRSimpleExcessVolume::Bind()
{
    if (bound_ != 0) return;
    bound_ = 1;
}

void KYRSimpleExcessVolume::OnCompoundAdded(int)
{
    MatrixCompoundAdded();
    if (matrix_ != nullptr && package_ != nullptr && matrix_->GetMatrixCount() >= 2) {
        const int n = std::min(package_->GetCompoundCount(), matrix_->GetCompoundCount());
        for (int i = 0; i < n; ++i) {
            for (int j = i; j < n; ++j) {
                if (i == j) {
                    matrix_->SetParameter(i, i, 0, 0.0, "Main Diagonal");
                    matrix_->SetParameter(i, i, 1, 0.0, "Main Diagonal");
                } else if (matrix_->GetValue(0, i, j) == kUndefinedValue) {
                    // The pane 0 entry with i < j decides for the whole pair: if it is undefined,
                    // both panes are zeroed in both orders.
                    for (int k = 0; k < 2; ++k) {
                        matrix_->SetParameter(i, j, k, 0.0, "Set To Zero by Default");
                        matrix_->SetParameter(j, i, k, 0.0, "Set To Zero by Default");
                    }
                }
            }
        }
    }
    bound_ = 1;
    Invalidate();
}

double KYRSimpleExcessVolume::CalculateScalar()
{
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    scalarResult_ = package_ != nullptr ? ExcessAt(package_->GetComposition(), package_->GetTemperature()) : 0.0;
    return scalarResult_;
}

double KYRSimpleExcessVolume::ExcessAt(const double* x, double T) const
{
    double sum = 0.0;
    // Without a two-pane matrix there are no parameters: no excess volume.
    if (matrix_ != nullptr && matrix_->GetMatrixCount() >= 2 && package_ != nullptr && x != nullptr) {
        const int n = std::min(tov::StateCompoundCount(package_), matrix_->GetCompoundCount());
        for (int i = 0; i < n; ++i) {
            const double xi = x[i];
            for (int j = 0; j < n; ++j) {
                const double a = matrix_->GetValue(0, i, j);
                const double b = matrix_->GetValue(1, i, j);
                // Both (i, j) and (j, i) are visited, so a pair counts twice. With x = 0.5 and
                // 0.5, A = 0.01 in both orders and B = 0, the sum is 2 * 0.25 * 0.01 = 0.005. T
                // must not be zero.
                sum += xi * x[j] * (a + b / T);
            }
        }
    }
    return sum;
}
