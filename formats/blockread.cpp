#include "formats/blockread.h"

#include <cstring>
#include <system_error>

namespace formats {

BlockSource::BlockSource(std::FILE* file, std::size_t blockSize)
    : file_(file), blockSize_(blockSize > 0 ? blockSize : 1) {}

std::unique_ptr<BlockSource> BlockSource::openFile(const std::filesystem::path& file,
                                                   std::size_t blockSize) {
  // Only regular files hold data: a folder, a device or a pipe would fail to
  // read or never end.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (f == nullptr) return nullptr;
  // The blocks are large: the library's own buffer would only add a copy.
  std::setvbuf(f, nullptr, _IONBF, 0);
  return std::make_unique<BlockSource>(f, blockSize);
}

bool BlockSource::next(std::string_view& block) {
  if (!file_) {
    if (textGiven_ || text_.empty()) return false;
    textGiven_ = true;
    block = text_;
    return true;
  }
  if (carry_ > 0 && carryFrom_ > 0) std::memmove(buf_.data(), buf_.data() + carryFrom_, carry_);
  carryFrom_ = 0;
  std::size_t filled = carry_;
  carry_ = 0;
  while (!eof_) {
    if (buf_.size() < filled + blockSize_) buf_.resize(filled + blockSize_);
    const std::size_t n = std::fread(buf_.data() + filled, 1, blockSize_, file_.get());
    const std::size_t start = filled;
    filled += n;
    if (n < blockSize_) {
      if (std::ferror(file_.get())) {
        readError_ = true;
        return false;
      }
      eof_ = true;
      break;
    }
    // Cut after the last separator of the new bytes; a token running on past
    // them waits for the next read.
    std::size_t cut = filled;
    while (cut > start && !isTokenSeparator(buf_[cut - 1])) --cut;
    if (cut > start) {
      carryFrom_ = cut;
      carry_ = filled - cut;
      block = std::string_view(buf_.data(), cut);
      return true;
    }
  }
  if (filled == 0) return false;
  block = std::string_view(buf_.data(), filled);
  return true;
}

bool BlockSource::wholeText(std::string& text) {
  if (!file_) {
    text.assign(text_);
    return true;
  }
  if (std::fseek(file_.get(), 0, SEEK_SET) != 0) {
    readError_ = true;
    return false;
  }
  text.clear();
  std::vector<char> chunk(blockSize_);
  for (;;) {
    const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), file_.get());
    text.append(chunk.data(), n);
    if (n < chunk.size()) break;
  }
  if (std::ferror(file_.get())) {
    readError_ = true;
    return false;
  }
  eof_ = true;
  carry_ = 0;
  return true;
}

}  // namespace formats
