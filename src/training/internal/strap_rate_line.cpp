/*
 * Show draws the strap's rate and remembers it; Refresh, run on side input, draws again only after
 * a first Show and when the rate differs.
 */
#include "training/internal/strap_rate_line.h"

#include "screens/status_panel.h"

namespace vornak {

StrapRateLine::StrapRateLine(Pc& pc, HeartRateSource* heartRate) : pc_(pc), heartRate_(heartRate) {
  if (heartRate_ != nullptr) pc_.OnSideInput([this] { Refresh(); });
}

StrapRateLine::~StrapRateLine() {
  // The callback holds this object's address, so it must go first.
  if (heartRate_ != nullptr) pc_.OnSideInput(nullptr);
}

void StrapRateLine::Show() {
  if (heartRate_ == nullptr) return;
  rate_ = heartRate_->RateAt(pc_.host().Now());
  ShowHeartRate(pc_, rate_);
  shown_ = true;
}

void StrapRateLine::Refresh() {
  if (!shown_ || heartRate_->RateAt(pc_.host().Now()) == rate_) return;
  Show();
}

}  // namespace vornak
