// Archives laid out byte by byte from the format description, independent of
// our writer: the writer must produce them and the reader must read them.
#pragma once

#include <string>
#include <vector>

#include "lib/ArchiveWriter.h"

namespace hand_made {

inline void Append(std::vector<BYTE>& out, std::initializer_list<int> bytes) {
  for (int b : bytes) out.push_back(static_cast<BYTE>(b));
}
inline void AppendText(std::vector<BYTE>& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }
inline void AppendName(std::vector<BYTE>& out, const std::string& name) {
  AppendText(out, name);
  out.insert(out.end(), 12 - name.size(), 0);
}

// Items in the order the unsigned archive below stores them.
inline std::vector<ArchiveItem> UnsignedItems() {
  return {{"B.TXT", {'h', 'i'}}, {"a.txt", {'x', 'y', 'z'}}, {"LONGNAME.ABC", {'1', '2', '3', '4'}}};
}

inline std::vector<BYTE> UnsignedArchive() {
  std::vector<BYTE> out;
  Append(out, {64, 0});  // table of 4 entries: 3 items and the end
  AppendName(out, "B.TXT");
  Append(out, {66, 0, 0, 0});
  AppendName(out, "a.txt");
  Append(out, {68, 0, 0, 0});
  AppendText(out, "LONGNAME.ABC");  // 12 bytes, no terminator
  Append(out, {71, 0, 0, 0});
  AppendName(out, "");
  Append(out, {75, 0, 0, 0});
  AppendText(out, "hixyz1234");
  return out;
}

// Given in an order the signed archive must sort: '.' before '_' before the folded letters.
inline std::vector<ArchiveItem> SignedItems() {
  return {{"b.txt", {'h', 'i'}}, {"A_1", {}}, {"A.TXT", {'x', 'y', 'z'}}};
}

inline std::vector<BYTE> SignedArchive() {
  std::vector<BYTE> out;
  AppendText(out, "SL2MPX10");
  Append(out, {3, 0, 0, 0});
  out.insert(out.end(), 20, 0);
  AppendName(out, "A.TXT");
  Append(out, {92, 0, 0, 0, 3, 0, 0, 0});
  AppendName(out, "A_1");
  Append(out, {95, 0, 0, 0, 0, 0, 0, 0});
  AppendName(out, "b.txt");
  Append(out, {95, 0, 0, 0, 2, 0, 0, 0});
  AppendText(out, "xyzhi");
  return out;
}

}  // namespace hand_made
