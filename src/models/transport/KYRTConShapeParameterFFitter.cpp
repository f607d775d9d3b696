/*
 * Scores a trial pair of shape parameters by running the model's pure-compound conductivity at
 * each fit point and summing squared relative errors. The compound's constants are copied at
 * construction, while the point arrays stay in the model, which must therefore outlive this
 * object.
 */
#include "models/transport/KYRTConShapeParameterFFitter.h"

#include "models/transport/TRAPPConductivityModel.h"

KYRTConShapeParameterFFitter::KYRTConShapeParameterFFitter(TRAPPConductivityModel* model, int i)
    : count_(TRAPPConductivityModel::kFitPoints),
      compound_(i),
      Tc_(model->Tc_[static_cast<std::size_t>(i)]),
      Pc_(model->Pc_[static_cast<std::size_t>(i)]),
      w_(model->w_[static_cast<std::size_t>(i)]),
      MW_(model->MW_[static_cast<std::size_t>(i)]),
      gA_(model->Value(i, TRAPPConductivityModel::kGasA)),
      gB_(model->Value(i, TRAPPConductivityModel::kGasB)),
      gC_(model->Value(i, TRAPPConductivityModel::kGasC)),
      temperature_(model->temperature_),
      density_(model->density_),
      conductivity_(model->conductivity_),
      unit_(model->unit_.data()),
      model_(model)
{
}

double KYRTConShapeParameterFFitter::Evaluate(const double* p)
{
    double sum = 0.0;
    for (int k = 0; k < count_; ++k) {
        const double lambda = conductivity_[k];
        // The second trial value is scaled back here, so p[1] = 0.5 means B = 50. Whoever reads
        // the minimiser's result has to apply the same factor of 100.
        const double lc = model_->PureConductivity(temperature_[k], density_[k], Tc_, Pc_, w_, MW_, p[0], 100.0 * p[1],
                                                   gA_, gB_, gC_);
        const double e = (lambda - lc) / lambda;
        sum += e * e;
    }
    return sum;
}
