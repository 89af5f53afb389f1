/*
 * Moves whole files between disk and a byte vector, turning stream failures into exceptions.
 */
#include "lib/BinaryFile.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

std::vector<BYTE> ReadBinaryFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("cannot read " + path.string());
  return bytes;
}

void WriteBinaryFile(const std::filesystem::path& path, const std::vector<BYTE>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // After a failed open the write does nothing and the stream stays failed, so the one check below
  // covers both steps.
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}
