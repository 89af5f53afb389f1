// A program folder of its own with a GAME.SUF, a headless platform, and the
// runtime and configuration folders redirected, for tests of the application
// object.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "platform/api/CodePage.h"
#include "platform/api/ProgramFolder.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/TempFolder.h"

class GameAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProgramFolder(program_.str());
    ::setenv("XDG_CONFIG_HOME", config_.str().c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime_.str().c_str(), 1);
    platform_.MessageBoxes().SetOutput(nullptr);
    SetAnsiCodePage(CP_WESTERN);
  }
  void TearDown() override {
    app_.reset();
    g_instanceMutex.Release();
    SetAnsiCodePage(0);
    SetProgramFolder("");
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_RUNTIME_DIR");
  }

  void WriteConfig(const std::string& body) { program_.Write("GAME.SUF", "[StartUpInfo]\r\n" + body); }

  CGameApp& MakeApp() {
    app_ = std::make_unique<CGameApp>();
    return *app_;
  }

  void SetDesktop(int width, int height, int bits) { platform_.Display().SetDesktop({width, height, bits, 60}); }

  TempFolder program_, config_, runtime_;
  CHeadlessPlatform platform_;
  std::unique_ptr<CGameApp> app_;
};
