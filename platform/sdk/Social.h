// The social SDK as the game sees it: only initialised. The local one logs that it was.
// Main thread only.
#pragma once
#include <memory>
#include <string>

namespace ll::sdk {

class SocialSdk {
 public:
  virtual ~SocialSdk() = default;
  virtual void Initialize(const std::string& appId) = 0;
  virtual bool IsInitialized() const = 0;
};

class LocalSocialSdk : public SocialSdk {
 public:
  void Initialize(const std::string& appId) override;
  bool IsInitialized() const override { return m_initialized; }

 private:
  bool m_initialized{false};
};

SocialSdk& Social();
void SetSocial(std::unique_ptr<SocialSdk> sdk);

}  // namespace ll::sdk
