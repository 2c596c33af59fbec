// Reading a text in large blocks that never split a token, without holding
// the whole file: the marker files of dense maps run to hundreds of
// megabytes, and only their codes are kept.
//
// A block is a run of whole tokens with the blanks and line ends between
// them (the separators of the token reader: blank, tab, line feed, carriage
// return, form feed, vertical tab). Only the last block of a text may end
// inside a token, at the end of the text.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

// Whether c separates tokens.
inline bool isTokenSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

class BlockSource {
 public:
  // The bytes of a text held by the caller, as one block; text must outlive
  // the source.
  explicit BlockSource(std::string_view text) : text_(text) {}
  // An open file, read in blocks of about blockSize bytes (more when one
  // token is longer). Use openFile.
  BlockSource(std::FILE* file, std::size_t blockSize);

  // A source reading the file in blocks; null when the file is not a regular
  // file or cannot be opened (a folder, a device, a pipe, a missing file).
  static std::unique_ptr<BlockSource> openFile(const std::filesystem::path& file,
                                               std::size_t blockSize = std::size_t{1} << 20);

  // The next block; false at the end of the text or on a read error.
  bool next(std::string_view& block);
  // The whole text from its start, for a second, slower pass; false on a
  // read error.
  bool wholeText(std::string& text);
  // Whether the source failed to read its file.
  bool readError() const { return readError_; }

 private:
  struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, CloseFile> file_;  // null for a text held in memory
  std::string_view text_;                       // the text in memory (file_ null)
  bool textGiven_ = false;                      // the in-memory text was returned
  std::vector<char> buf_;                       // block buffer of a file
  std::size_t blockSize_ = 0;                   // bytes asked of the file per read
  std::size_t carry_ = 0;                       // bytes at the front of buf_ from the last read
  std::size_t carryFrom_ = 0;                   // where those bytes start in buf_ before moving
  bool eof_ = false;                            // the file has been read to its end
  bool readError_ = false;                      // a read failed
};

}  // namespace formats
