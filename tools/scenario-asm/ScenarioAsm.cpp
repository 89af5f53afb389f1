// scenario-asm IN OUT [--mode complement|rotation|xor|debug] [--key BYTE] [--encipher]
// Assembles a scenario source text into a scenario file.
// scenario-asm --opcode-table prints the opcode table of docs/scenario-source.md.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "lib/scenario/OpcodeReference.h"
#include "lib/scenario/ScenarioAssembler.h"

namespace {
constexpr const char* kUsage =
    "usage: scenario-asm IN OUT [--mode complement|rotation|xor|debug] [--key BYTE] [--encipher]\n";

// Leaves mode untouched when the name is unknown.
bool ParseMode(std::string_view name, ScenarioMode& mode) {
  if (name == "complement") mode = kScenarioModeComplement;
  else if (name == "rotation") mode = kScenarioModeRotation;
  else if (name == "xor") mode = kScenarioModeXor;
  else if (name == "debug") mode = kScenarioModeDebug;
  else return false;
  return true;
}

bool ParseKey(const std::string& text, BYTE& key) {
  try {
    std::size_t used = 0;
    // Base 0 takes the base from the prefix: "31" and "0x1F" both give 31, while a leading zero
    // means octal, so "010" is 8. Text without a number throws, which ends in the false below.
    const unsigned long value = std::stoul(text, &used, 0);
    // Comparing used with the length refuses trailing characters, as in "12z". A minus sign wraps
    // to a huge value, so "-1" fails the range test.
    if (used != text.size() || value > 255) return false;
    key = static_cast<BYTE>(value);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
}  // namespace

int main(int argc, char** argv) {
  // Recognised only as the sole argument; next to others it falls through to the usage message.
  if (argc == 2 && std::string_view(argv[1]) == "--opcode-table") {
    std::cout << OpcodeReferenceTable();
    return 0;
  }
  std::string in, out;
  // Without options the file is written in complement mode with key 0 and no cipher.
  ScenarioFileOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--mode" && i + 1 < argc) {
      // The increment consumes the value, so argv[i] in the message below is the rejected name.
      if (!ParseMode(argv[++i], options.mode)) {
        std::cerr << "scenario-asm: unknown mode '" << argv[i] << "'\n" << kUsage;
        return 2;
      }
    } else if (arg == "--key" && i + 1 < argc) {
      if (!ParseKey(argv[++i], options.key)) {
        std::cerr << "scenario-asm: the key must be a byte (0 to 255)\n";
        return 2;
      }
    } else if (arg == "--encipher") {
      options.encipher = true;
    } else if (!arg.starts_with("--") && in.empty()) {
      in = arg;
    } else if (!arg.starts_with("--") && out.empty()) {
      // The first plain argument is the source and the second the output; options may stand
      // before, between or after them.
      out = arg;
    } else {
      // Reached by an unknown option, by --mode or --key as the last argument with no value, and
      // by a third file name.
      std::cerr << kUsage;
      return 2;
    }
  }
  if (in.empty() || out.empty()) {
    std::cerr << kUsage;
    return 2;
  }

  // Binary mode hands the source to the assembler byte for byte, with line endings as they are in
  // the file.
  std::ifstream source(in, std::ios::binary);
  if (!source) {
    std::cerr << "scenario-asm: cannot read " << in << "\n";
    return 1;
  }
  std::stringstream text;
  text << source.rdbuf();
  std::string error;
  const auto file = AssembleScenario(text.str(), options, error);
  if (!file) {
    std::cerr << in << ":" << error << "\n";
    return 1;
  }
  // Opened only once assembly has succeeded, because truncation would otherwise destroy an earlier
  // output file when the source has an error.
  std::ofstream sink(out, std::ios::binary | std::ios::trunc);
  sink.write(reinterpret_cast<const char*>(file->data()), static_cast<std::streamsize>(file->size()));
  // Flushing pushes buffered bytes out while a failure can still be reported. The stream keeps its
  // error state, so this one test also catches a failed open or write.
  if (!sink.flush()) {
    std::cerr << "scenario-asm: cannot write " << out << "\n";
    return 1;
  }
  return 0;
}
