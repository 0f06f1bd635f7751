/*
 * Registers the shared VideoEnvironment during static initialization, before the tests run;
 * GoogleTest takes ownership of it, so nothing here may delete it.
 */
#include <gtest/gtest.h>

#include "WindowFixture.h"

namespace {
const auto* const kVideo = ::testing::AddGlobalTestEnvironment(new redline::testing::VideoEnvironment);
}  // namespace
