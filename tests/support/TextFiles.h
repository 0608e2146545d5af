// Files read and written whole, bytes as they are, for the tests that run
// programs over files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// What the file holds; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view text);
