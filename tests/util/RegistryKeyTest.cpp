/*
 * Checks registry writes against a temporary configuration folder, where a key is a folder and a
 * value is a file in it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/TempFolder.h"
#include "util/RegistryKey.h"

TEST(RegistryKey, WriteValueOpensWritesAndClosesOnlyAnExistingKey) {
  TempFolder config;
  ::setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
  CRegistryKey key(HKEY_CURRENT_USER);
  // The size of 2 includes the terminating zero, which ends up in the file.
  const BYTE value[] = {'1', 0};
  EXPECT_EQ(key.WriteValue("Control Panel\\Desktop", "TileWallpaper", REG_SZ, value, 2), LONG(ERROR_FILE_NOT_FOUND));
  // The failed write must not create the key on the way.
  EXPECT_FALSE(std::filesystem::exists(config.path() / "storylathe/Control Panel"));

  config.MakeFolder("storylathe/Control Panel/Desktop");
  EXPECT_EQ(key.WriteValueAt("Control Panel\\Desktop", "TileWallpaper", value, 2, REG_SZ), LONG(ERROR_SUCCESS));
  EXPECT_EQ(key.key, nullptr);  // closed again, as it was before
  EXPECT_EQ(config.Read("storylathe/Control Panel/Desktop/TileWallpaper"), std::string("1\0", 2));

  ASSERT_EQ(key.OpenForWrite("control panel\\desktop"), LONG(ERROR_SUCCESS));
  EXPECT_EQ(key.openAccess, KEY_WRITE);
  // With a key already open the path is not looked at, and the value goes into that key.
  EXPECT_EQ(key.WriteValue("ignored while open", "WallpaperStyle", REG_SZ, value, 2), LONG(ERROR_SUCCESS));
  EXPECT_NE(key.key, nullptr);  // stays open
  key.Close();
  EXPECT_EQ(key.openAccess, 0u);
  // A direct write needs an open key.
  EXPECT_EQ(key.SetValue("X", REG_SZ, value, 2), LONG(ERROR_INVALID_HANDLE));
  ::unsetenv("XDG_CONFIG_HOME");
}
