/*
 * Remembers the last consent and CCPA settings it was told, with one mutex around the fields so
 * that threads can set and read them.
 */
#pragma once
// The house network's mediation adapter settings: what it was last told
// about consent. Nothing here leaves the device.
#include <atomic>
#include <mutex>
#include <string>

#include "platform/consent/ConsentService.h"

namespace lf::platform::consent {

class HouseMediationConsent : public MediationConsent {
 public:
  // Unset keeps "never told" apart from an explicit opt-out.
  enum class Status { Unset, OptedIn, OptedOut };
  void SetConsentStatus(bool optedIn, const std::string& messageVersion) override {
    // Status and version change under one lock, but consent() and version() lock separately, so
    // two reads may straddle an update.
    std::lock_guard lock(mutex_);
    consent_ = optedIn ? Status::OptedIn : Status::OptedOut;
    version_ = messageVersion;
  }
  void SetCcpaStatus(bool optedIn) override {
    std::lock_guard lock(mutex_);
    ccpa_ = optedIn ? Status::OptedIn : Status::OptedOut;
  }
  Status consent() const {
    std::lock_guard lock(mutex_);
    return consent_;
  }
  Status ccpa() const {
    std::lock_guard lock(mutex_);
    return ccpa_;
  }
  // Returns a copy made under the lock; a reference would be read after the lock was released.
  std::string version() const {
    std::lock_guard lock(mutex_);
    return version_;
  }

 private:
  mutable std::mutex mutex_;
  Status consent_ = Status::Unset, ccpa_ = Status::Unset;
  std::string version_;
};

}  // namespace lf::platform::consent
