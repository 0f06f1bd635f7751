// redline-services --port P --data-dir DIR [--host H] [--media-dir DIR] [--trust-forwarded-for]
// Serves the player-services backend until SIGINT or SIGTERM, then closes the database. The
// game's shipped media are served read-only under /media/ from the build's assets/media, or
// from --media-dir.

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "online/backend/ServicesServer.h"

namespace {

int Usage() {
  std::cerr << "usage: redline-services --port P --data-dir DIR [--host H] [--media-dir DIR] [--trust-forwarded-for]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string host = "127.0.0.1";
  std::string dataDir;
  std::string mediaDir = REDLINE_MEDIA_DIR;
  int port = -1;
  bool trustForwardedFor = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--trust-forwarded-for") {
      trustForwardedFor = true;
      continue;
    }
    if (i + 1 >= argc) return Usage();
    std::string value = argv[++i];
    if (arg == "--port") {
      char* end = nullptr;
      long parsed = std::strtol(value.c_str(), &end, 10);
      if (*end != '\0' || parsed < 0 || parsed > 65535 || value.empty()) return Usage();
      port = static_cast<int>(parsed);
    } else if (arg == "--data-dir") {
      dataDir = value;
    } else if (arg == "--host") {
      host = value;
    } else if (arg == "--media-dir") {
      mediaDir = value;
    } else {
      return Usage();
    }
  }
  if (port < 0 || dataDir.empty()) return Usage();

  // Block the stop signals in every thread; main waits for them below.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);
  // Every player keeps a connection open: allow as many sockets as the system lets us.
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
  }

  try {
    redline::ServicesOptions options;
    options.dataDir = dataDir;
    options.mediaDir = mediaDir;
    options.trustForwardedFor = trustForwardedFor;
    options.requestLog = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    redline::ServicesServer server(options);
    int bound = server.Start(host, port);
    std::printf("redline-services listening on http://%s:%d\n", host.c_str(), bound);
    if (host != "127.0.0.1" && host != "localhost" && host != "::1") {
      std::fprintf(stderr, "redline-services: serving plain HTTP beyond loopback; put a TLS terminator in front\n");
    }
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    std::fprintf(stderr, "redline-services stopping (%s)\n", received == SIGINT ? "SIGINT" : "SIGTERM");
    server.Stop();
  } catch (const std::exception& error) {
    std::cerr << "redline-services: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
