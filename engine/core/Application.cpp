#include "core/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include "core/Device.h"

extern char** environ;

namespace redline {

Application& Application::Current() { return Device::Current().App(); }

void Application::OpenUrl(const std::string& url) {
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    if (Device* d = Device::CurrentOrNull()) d->Logs().Warning("Refused to open a link that is not http or https");
    return;
  }
  openedUrls_.push_back(url);
  if (opener_) {
    opener_(url);
  } else {
    OpenUrlInSystemBrowser(url);
  }
}

void OpenUrlInSystemBrowser(const std::string& url) {
  // An argument vector, never a shell: the link cannot become a command.
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0) {
    // Reaped without blocking the frame; xdg-open returns at once.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
  }
}

}  // namespace redline
