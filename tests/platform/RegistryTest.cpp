/*
 * Opens registry keys and writes values that live as folders and files below the user's
 * configuration folder. The fixture points XDG_CONFIG_HOME at a temporary folder, so the tests can
 * prepare keys with MakeFolder and read values back as files.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/api/Registry.h"
#include "support/TempFolder.h"

namespace {

// The variable is set before each test body and removed after it, so no test sees another's store.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("XDG_CONFIG_HOME", config_.str().c_str(), 1); }
  void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }
  TempFolder config_;
};

}  // namespace

TEST_F(RegistryTest, OpensOnlyExistingKeysAndWritesEachValueAsItsFile) {
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Maker\\Game", 0, KEY_WRITE, &key), LONG(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(key, nullptr);
  EXPECT_FALSE(std::filesystem::exists(config_.path() / "storylathe/SOFTWARE"));  // never created

  // The key is asked for as SOFTWARE\Maker\Game, while the folders differ in case at every level.
  config_.MakeFolder("storylathe/software/maker/GAME");
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Maker\\Game", 0, KEY_WRITE, &key), LONG(ERROR_SUCCESS));
  const BYTE first[] = {1, 2, 3, 4};
  const BYTE second[] = {9, 0};
  EXPECT_EQ(RegSetValueExA(key, "WndPos", 0, REG_BINARY, first, 4), LONG(ERROR_SUCCESS));
  // The shorter value replaces the file entirely; bytes 3 and 4 of the first write must not
  // remain.
  EXPECT_EQ(RegSetValueExA(key, "WndPos", 0, REG_BINARY, second, 2), LONG(ERROR_SUCCESS));
  EXPECT_EQ(RegCloseKey(key), LONG(ERROR_SUCCESS));
  EXPECT_EQ(config_.Read("storylathe/software/maker/GAME/WndPos"), std::string("\x09\x00", 2));
}

TEST_F(RegistryTest, RefusesNamesThatLeaveTheStore) {
  config_.MakeFolder("storylathe/SOFTWARE/Maker");
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\..\\..\\..", 0, KEY_WRITE, &key),
            LONG(ERROR_INVALID_PARAMETER));
  // A slash is an ordinary character in a key name but would separate folders on the host.
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\a/b", 0, KEY_WRITE, &key), LONG(ERROR_INVALID_PARAMETER));
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Maker", 0, KEY_WRITE, &key), LONG(ERROR_SUCCESS));
  const BYTE data[] = {1};
  EXPECT_EQ(RegSetValueExA(key, "..", 0, REG_BINARY, data, 1), LONG(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(RegSetValueExA(key, "x/y", 0, REG_BINARY, data, 1), LONG(ERROR_INVALID_PARAMETER));
  RegCloseKey(key);
}
