/*
 * Moves whole files through stream buffers in one step.
 */
#include "TextFiles.h"

#include <fstream>
#include <sstream>

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::filesystem::path& path, std::string_view text) {
  // The temporary closes here, flushing before the return.
  std::ofstream(path, std::ios::binary) << text;
}
