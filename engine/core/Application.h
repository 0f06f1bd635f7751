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

  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // Opens the link in the system browser (spawned with an argument vector, never a shell).
  // Only http and https links are opened; others are refused with a warning.
  void OpenUrl(const std::string& url);
  const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
  // Tests and headless runs replace the browser; the URL is still recorded.
  void SetUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }

  NetworkReachability Reachability() const { return reachability_; }
  void SetReachability(NetworkReachability r) { reachability_ = r; }

  bool IsPaused() const { return paused_; }

  // The current device's application, for game code.
  static Application& Current();

 private:
  friend class Device;
  bool quitRequested_ = false;
  bool paused_ = false;
  NetworkReachability reachability_ = NetworkReachability::ViaLocalArea;
  std::vector<std::string> openedUrls_;
  UrlOpener opener_;
};

// Starts the desktop's URL handler with the link as its only argument.
void OpenUrlInSystemBrowser(const std::string& url);

}  // namespace redline
