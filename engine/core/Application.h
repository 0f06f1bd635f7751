#pragma once

#include <functional>
#include <string>
#include <vector>

namespace redline {

enum class NetworkReachability { NotReachable, ViaCarrierData, ViaLocalArea };

// What one running copy of the game asks of its host: quit, open a link, network reachability.
class Application {
 public:
  using UrlOpener = std::function<void(const std::string& url)>;
  using ReachabilityCheck = std::function<NetworkReachability()>;

  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // Opens the link in the system browser (spawned with an argument vector, never a shell).
  // Only http and https links are opened; others are refused with a warning.
  void OpenUrl(const std::string& url);
  const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
  // Tests and headless runs replace the browser; the URL is still recorded.
  void SetUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }

  // The network link as it is at the moment of asking: the installed check is asked each
  // time, so a caller never acts on an old answer. Without a check, the value last set.
  NetworkReachability Reachability() const { return reachabilityCheck_ ? reachabilityCheck_() : reachability_; }
  void SetReachability(NetworkReachability r) { reachability_ = r; }
  void SetReachabilityCheck(ReachabilityCheck check) { reachabilityCheck_ = std::move(check); }
  bool HasReachabilityCheck() const { return static_cast<bool>(reachabilityCheck_); }

  bool IsPaused() const { return paused_; }

  // The current device's application, for game code.
  static Application& Current();

 private:
  friend class Device;
  bool quitRequested_ = false;
  bool paused_ = false;
  NetworkReachability reachability_ = NetworkReachability::ViaLocalArea;
  ReachabilityCheck reachabilityCheck_;
  std::vector<std::string> openedUrls_;
  UrlOpener opener_;
};

// Starts the desktop's URL handler with the link as its only argument.
void OpenUrlInSystemBrowser(const std::string& url);

}  // namespace redline
