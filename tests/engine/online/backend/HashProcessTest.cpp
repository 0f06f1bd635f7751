/*
 * Tests password hashing done in a child process. One test exchanges hashes with libsodium in both
 * directions; the other looks at the child's open descriptors, then kills it and expects the next
 * call to work through a new one.
 */
#include "online/backend/HashProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sodium.h>
#include <unistd.h>

#include <filesystem>

namespace redline {
namespace {

const ServicesOptions::PasswordCost Cheap{1, 8192};  // libsodium's minimums: tests only

TEST(BackendHashProcess, HashesAndVerifiesCompatiblyWithLibsodium) {
  // Must come before the direct libsodium calls below. It returns 1 when already initialised, so
  // any result from 0 up is success.
  ASSERT_GE(sodium_init(), 0);
  HashProcess process(Cheap);
  auto made = process.Hash("Secret#123");
  ASSERT_TRUE(made.has_value());
  EXPECT_EQ(made->rfind("$argon2id$", 0), 0u) << *made;
  EXPECT_EQ(crypto_pwhash_str_verify(made->c_str(), "Secret#123", 10), 0);
  EXPECT_TRUE(process.Verify(*made, "Secret#123"));
  EXPECT_FALSE(process.Verify(*made, "Secret#124"));

  // Hashes stored before hashing moved out of process, with a NUL inside the password.
  char stored[crypto_pwhash_STRBYTES];
  // The explicit length keeps the bytes after the NUL. Verifying "pass" must then fail, which it
  // would not if the password were cut there.
  const std::string password("pass\0word", 9);
  ASSERT_EQ(crypto_pwhash_str(stored, password.data(), password.size(), Cheap.opsLimit, Cheap.memLimit), 0);
  EXPECT_TRUE(process.Verify(stored, password));
  EXPECT_FALSE(process.Verify(stored, "pass"));
  EXPECT_FALSE(process.Verify("not a hash", password));
}

TEST(BackendHashProcess, ChildHoldsNoDescriptorOfTheServiceAndIsReplacedWhenKilled) {
  auto file = std::filesystem::temp_directory_path() / "redline-hash-process-fd";
  int held = ::open(file.c_str(), O_CREAT | O_RDWR, 0600);  // stands for the database and listener
  ASSERT_GE(held, 0);
  // Created after the file is opened, so the child has a descriptor to inherit and close.
  HashProcess process(Cheap);
  auto made = process.Hash("Secret#123");  // once it answers, the child has closed what it inherited
  ASSERT_TRUE(made.has_value());
  pid_t first = process.Child();
  int above = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(first) + "/fd")) {
    // Descriptors 0 to 2 are the standard streams and are not counted.
    if (std::stoi(entry.path().filename().string()) > 2) ++above;
  }
  EXPECT_EQ(above, 1) << "the child should keep its socket only";
  ::close(held);
  std::filesystem::remove(file);

  ASSERT_EQ(::kill(first, SIGKILL), 0);
  EXPECT_TRUE(process.Verify(*made, "Secret#123"));
  EXPECT_NE(process.Child(), first);
  // A replaced child must still refuse a wrong password.
  EXPECT_FALSE(process.Verify(*made, "Secret#124"));
}

}  // namespace
}  // namespace redline
