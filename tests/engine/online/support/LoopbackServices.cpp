/*
 * Runs a real ServicesServer inside the test process, with its directory, log and lock held in one
 * Parts object. The constructor creates the directory, fills in the options and starts the server
 * on port 0. Url() then reads back the port that the system chose, and Attach() passes it to a
 * device's client.
 */
#include "LoopbackServices.h"

#include <stdlib.h>

#include <mutex>
#include <stdexcept>
#include <vector>

#include "online/backend/ServicesServer.h"

namespace redline::testing {

struct LoopbackServices::Parts {
  std::filesystem::path dir;
  std::unique_ptr<ServicesServer> server;
  std::shared_ptr<std::mutex> logMutex = std::make_shared<std::mutex>();
  std::shared_ptr<std::string> log = std::make_shared<std::string>();

  ~Parts() {
    // The server goes first because its database lies in the directory removed next.
    server.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

LoopbackServices::LoopbackServices() : parts(std::make_unique<Parts>()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "redline-services-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern then holds the real name.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  parts->dir = pattern;
  ServicesOptions options;
  options.dataDir = parts->dir;
  options.passwordCost = {1, 8192};  // libsodium's minimums: tests only
  options.hashWorkers = 2;
  options.mediaDir = std::filesystem::path(REDLINE_DEFAULT_ASSET_DIR) / "media";  // as the game's embedded one
  // The callback shares ownership of the log and mutex, so both last as long as it does.
  options.requestLog = [log = parts->log, mutex = parts->logMutex](const std::string& line) {
    std::lock_guard lock(*mutex);
    *log += line + "\n";
  };
  parts->server = std::make_unique<ServicesServer>(options);
  parts->server->Start("127.0.0.1", 0);
}

LoopbackServices::~LoopbackServices() = default;

std::string LoopbackServices::Url() const { return "http://127.0.0.1:" + std::to_string(parts->server->Port()); }

HttpPlayerServices& LoopbackServices::Attach(Device& device, std::chrono::milliseconds timeout) const {
  return HttpPlayerServices::Install(device, HttpPlayerServices::Options{Url(), device.DataDirectory(), timeout});
}

std::string LoopbackServices::RequestLog() const {
  std::lock_guard lock(*parts->logMutex);
  return *parts->log;
}

}  // namespace redline::testing
