// Whole-file reads and writes for the tools and the tests (host paths).
#pragma once

#include <filesystem>
#include <vector>

#include "platform/api/WinTypes.h"

// Throw std::runtime_error naming the path when the file cannot be read or written.
std::vector<BYTE> ReadBinaryFile(const std::filesystem::path& path);
void WriteBinaryFile(const std::filesystem::path& path, const std::vector<BYTE>& bytes);
