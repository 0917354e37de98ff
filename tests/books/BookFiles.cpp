/*
 * Reads and writes whole files as raw bytes and cuts text into pieces, so that the book tests see
 * line ends and encodings exactly as stored.
 */
#include "BookFiles.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace book_files {

std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
  // An ofstream does not create folders, so they have to exist before it opens the file.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::string::size_type start = 0;
  while (true) {
    const auto end = text.find(separator, start);
    if (end == std::string::npos) {
      // What follows the last separator is a piece too: "a," gives "a" and "", and empty text
      // gives one empty piece.
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace book_files
