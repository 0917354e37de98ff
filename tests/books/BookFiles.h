#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Small file helpers shared by the book tests.
namespace book_files {

// The whole file as bytes, or nothing when it cannot be read.
std::optional<std::string> ReadWhole(const std::filesystem::path& path);

void WriteWhole(const std::filesystem::path& path, const std::string& bytes);

// Splits at every occurrence of the separator; keeps empty pieces.
std::vector<std::string> Split(const std::string& text, char separator);

}  // namespace book_files
