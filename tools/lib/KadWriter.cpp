/*
 * Turns a text description into templates with frames, and templates plus a ready sheet image into
 * the bytes of an animation file. The two halves meet only in the Template type: the parser
 * enforces the count limits, while the encoder writes what it gets. Parsing goes line by line,
 * each frame joining the latest template, and the counts are checked once the text has ended.
 */
#include "lib/KadWriter.h"

#include <sstream>

#include "lib/LittleEndian.h"

namespace kad_files {

// A template takes 12 bytes and each of its frames 8. The counts are cut to their field width
// while all entries are still written: 300 frames store the count 44.
ByteVector EncodeKad(const std::vector<Template>& templates, const ByteVector& sheet) {
  ByteVector out{'K', 'A', 'D', ' ', 0, 0, 0, 0};
  little_endian::Put16(out, static_cast<unsigned>(templates.size()));
  for (const Template& t : templates) {
    out.push_back(t.fileByte);
    out.push_back(t.directDraw ? 1 : 0);
    out.push_back(static_cast<std::uint8_t>(t.frames.size()));
    out.push_back(0);
    for (unsigned v : {t.x, t.y, t.width, t.height}) little_endian::Put16(out, v);
    for (const Frame& f : t.frames) {
      for (unsigned v : {f.sourceX, f.sourceY, f.durationMs}) little_endian::Put16(out, v);
      out.push_back(f.random ? 1 : 0);
      out.push_back(0);
    }
  }
  out.insert(out.end(), sheet.begin(), sheet.end());
  return out;
}

namespace {

bool ReadNumbers(std::istringstream& fields, int count, std::uint16_t* values) {
  for (int i = 0; i < count; ++i) {
    // Read as a signed long so that -1 and 65536 are seen and refused instead of wrapping into the
    // 16-bit range.
    long v = -1;
    if (!(fields >> v) || v < 0 || v > 0xFFFF) return false;
    values[i] = static_cast<std::uint16_t>(v);
  }
  return true;
}

// The optional last word of a line: `word` or nothing.
bool ReadFlag(std::istringstream& fields, const char* word, bool& flag) {
  std::string rest;
  flag = false;
  if (!(fields >> rest)) return true;
  // Another word, or a second word after the right one, makes the line invalid, so "direct direct"
  // is refused.
  flag = rest == word;
  std::string more;
  return flag && !(fields >> more);
}

}  // namespace

// Fills out while reading and does not clear it first: templates are appended to those already
// present, and a failed parse leaves the part read so far.
bool ParseDescription(const std::string& text, Description& out, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream fields(line);
    std::string item;
    // Blank and comment-only lines are skipped but still counted, so the reported number matches
    // the text.
    if (!(fields >> item)) continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    if (item == "sheet") {
      // The comma expression sets error and then returns false.
      if (!(fields >> out.sheet)) return error = where + "sheet FILE expected", false;
    } else if (item == "template") {
      Template t;
      std::uint16_t v[4];
      if (!ReadNumbers(fields, 4, v) || !ReadFlag(fields, "direct", t.directDraw))
        return error = where + "template X Y W H [direct] expected", false;
      t.x = v[0];
      t.y = v[1];
      t.width = v[2];
      t.height = v[3];
      out.templates.push_back(t);
    } else if (item == "frame") {
      Frame f;
      std::uint16_t v[3];
      // Must come before back() below, which is undefined on an empty vector.
      if (out.templates.empty()) return error = where + "a frame before any template", false;
      if (!ReadNumbers(fields, 3, v) || !ReadFlag(fields, "random", f.random))
        return error = where + "frame SX SY MS [random] expected", false;
      f.sourceX = v[0];
      f.sourceY = v[1];
      f.durationMs = v[2];
      out.templates.back().frames.push_back(f);
    } else {
      return error = where + "unknown item " + item, false;
    }
  }
  if (out.sheet.empty()) return error = "no sheet named", false;
  if (out.templates.empty() || out.templates.size() > 16) return error = "1 to 16 templates expected", false;
  for (const Template& t : out.templates)
    if (t.frames.empty() || t.frames.size() > 32) return error = "each template needs 1 to 32 frames", false;
  return true;
}

}  // namespace kad_files
