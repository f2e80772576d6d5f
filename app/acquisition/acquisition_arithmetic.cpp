// The acquirer's parts and tax. The order of the operations is part of the
// result: the share is divided by 100 before it multiplies the amount, and
// every part is rounded before it is compared or taxed.

#include "app/acquisition/acquisition_arithmetic.h"

#include "core/base/round.h"

namespace vadrel::app {

AcquirerResult TaxOnAppraisal(double appraisal, double share, double rate) {
  AcquirerResult r;
  r.taxable = Round(appraisal, 2);
  r.appraisal = Round(appraisal * (share / 100), 2);
  r.tax = Round(r.appraisal * rate, 2);
  r.payment = r.tax;
  return r;
}

AcquirerResult TaxOnExcess(double consideration, double appraisal, double share, double rate) {
  AcquirerResult r;
  r.consideration = Round(consideration * (share / 100), 2);
  r.appraisal = Round(appraisal * (share / 100), 2);
  if (r.appraisal > Round(r.consideration * 1.1, 2)) {
    const double difference = r.appraisal - r.consideration;
    r.taxable = difference > 0 ? difference : 0;
    r.tax = Round(r.taxable * rate, 2);
    r.payment = r.tax;
  }
  return r;
}

std::vector<AcquirerResult> TaxOfAcquirers(AcquisitionBase base, double rate, const AcquisitionInput& input) {
  std::vector<AcquirerResult> results;
  results.reserve(input.shares.size());
  for (double share : input.shares) {
    results.push_back(base == AcquisitionBase::kAppraisal
                          ? TaxOnAppraisal(input.appraisal, share, rate)
                          : TaxOnExcess(input.consideration, input.appraisal, share, rate));
  }
  return results;
}

}  // namespace vadrel::app
