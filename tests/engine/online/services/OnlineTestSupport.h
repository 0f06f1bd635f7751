#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/Task.h"
#include "harness/Harness.h"

namespace redline::testing {

// True when the task has ended with a failure of type E.
template <class E, class T>
bool FailedWith(const Task<T>& task) {
  if (!task.IsFaulted()) return false;
  try {
    std::rethrow_exception(task.Error());
  } catch (const E&) {
    return true;
  } catch (...) {
    return false;
  }
}

template <class T>
std::string FailureText(const Task<T>& task) {
  try {
    if (task.IsFaulted()) std::rethrow_exception(task.Error());
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// Steps the harness until the task ends; the answers come from a real server on other threads,
// so this waits in wall time (bounded) between frames.
template <class T>
bool StepUntilDone(Harness& h, const Task<T>& task) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!task.IsDone() && std::chrono::steady_clock::now() < deadline) {
    h.Step();
    if (!task.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return task.IsDone();
}

// Steps the harness until the condition holds, waiting in wall time (bounded) between frames.
template <class F>
bool StepUntil(Harness& h, F&& condition) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    h.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

inline std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace redline::testing
