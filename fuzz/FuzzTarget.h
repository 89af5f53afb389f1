// The entry point every fuzz target defines. Under clang's libFuzzer it is
// called by the fuzzer; otherwise ReplayMain.cpp calls it on every file of
// the folders it is given, so the corpus runs in every test run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/api/WinTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

inline std::span<const BYTE> FuzzBytes(const uint8_t* data, size_t size) { return {data, size}; }
