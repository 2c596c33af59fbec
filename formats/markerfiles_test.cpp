#include "formats/markerfiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace formats {
namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path = fs::temp_directory_path() / ("markerfiles_test_" + std::to_string(::getpid()));
  TempDir() { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
  fs::path write(const std::string& name, const std::string& text) const {
    std::ofstream(path / name, std::ios::binary) << text;
    return path / name;
  }
};

TEST(BlockSource, BlocksEndBetweenTokensAndJoinToTheWholeText) {
  const TempDir dir;
  const std::string texts[] = {
      "",
      "a",
      "M1 11 12\r\n  M2 -1 22\n",
      "tok\tlonger_than_any_block \f\v x",  // a token longer than the block, no line end
      std::string(3, ' ') + "z",
  };
  for (const std::string& text : texts) {
    const fs::path file = dir.write("t.txt", text);
    for (std::size_t blockSize : {1, 2, 5, 4096}) {
      auto src = BlockSource::openFile(file, blockSize);
      ASSERT_TRUE(src);
      std::string joined;
      std::string_view block;
      while (src->next(block)) {
        ASSERT_FALSE(block.empty());
        joined += block;
        // Only the end of the text may cut a token.
        if (joined.size() < text.size()) {
          EXPECT_TRUE(isTokenSeparator(block.back())) << text;
        }
      }
      EXPECT_EQ(joined, text) << "block size " << blockSize;
      std::string whole;
      ASSERT_TRUE(src->wholeText(whole));
      EXPECT_EQ(whole, text);
    }
  }
  EXPECT_FALSE(BlockSource::openFile(dir.path));  // a folder
  EXPECT_FALSE(BlockSource::openFile(dir.path / "none.txt"));
}

// Two families of 2 and 1 progeny, two markers.
const std::vector<int> kFamSize = {2, 1};
const std::string kF1 = "M1 12 34\nM2 21 43\n";

TEST(MarkerFiles, UnusualButValidCodesReadAsTheTokenReaderReadsThem) {
  MarkerCodes codes;
  ASSERT_TRUE(readMarkerTexts(kF1, "f1.txt", "M1 +5 007 -0\r\nM2\t0000000000012 -1 99 trailing",
                              "markers.txt", 2, kFamSize, codes)
                  .ok());
  EXPECT_EQ(codes.f1Code, (std::vector<int>{12, 34, 21, 43}));
  EXPECT_EQ(codes.progCode[0], (std::vector<signed char>{5, 7, 12, -1}));
  EXPECT_EQ(codes.progCode[1], (std::vector<signed char>{0, 99}));
}

// Numbers of ten or more digits are no codes: refused with the token
// reader's message, never summed past what an int holds.
TEST(MarkerFiles, LongNumbersAreRefusedWithoutOverflow) {
  for (const char* code : {"-2147483648", "4294967296", "9999999999", "99999999999999999999"}) {
    MarkerCodes codes;
    const std::string f1 = std::string("M1 ") + code + " 34\nM2 21 43\n";
    const Status s = readMarkerTexts(f1, "f1.txt", "M1 11 12 11\nM2 11 12 11\n", "markers.txt", 2,
                                     kFamSize, codes);
    EXPECT_FALSE(s.ok()) << code;
    EXPECT_NE(s.message.find("f1.txt, line 1"), std::string::npos) << s.message;
    const std::string prog = std::string("M1 11 ") + code + " 11\nM2 11 12 11\n";
    EXPECT_FALSE(readMarkerTexts(kF1, "f1.txt", prog, "markers.txt", 2, kFamSize, codes).ok())
        << code;
  }
}

// Read from files in blocks of any size, the two files give what their
// texts give: the same codes, or the same message about the first fault.
TEST(MarkerFiles, FilesInBlocksReadAsTheirTexts) {
  const TempDir dir;
  struct Case {
    std::string f1, prog;
  };
  const Case cases[] = {
      {kF1, "M1 11 12 22\nM2 -1 11 33\n"},
      {kF1, "M1 11 12 22\n\n\rM2 -1 11 +33"},
      // faults in reading order: the F1 code of marker 2 comes after the
      // progeny codes of marker 1, before those of marker 2
      {"M1 12 34\nM2 21 433\n", "M1 11 x 22\nM2 -1 11 33\n"},
      {"M1 12 34\nM2 21 433\n", "M1 11 12 22\nM2 -1 11 x\n"},
      {kF1, "M1 11 12 22\nM2 -1 11 100\n"},
      {kF1, "M1 11 12 22\nM2 -1 11"},
      {"M1 12 34\nM2", "M1 11 12 22\nM2 -1 11 33\n"},
      {kF1, "M1 11 12 22 M2 -1 11 12345678901234567890\n"},
  };
  for (const Case& c : cases) {
    MarkerCodes want;
    const Status wantStatus =
        readMarkerTexts(c.f1, "f1.txt", c.prog, "markers.txt", 2, kFamSize, want);
    const fs::path f1File = dir.write("f1.txt", c.f1), progFile = dir.write("markers.txt", c.prog);
    for (std::size_t blockSize : {1, 3, 1 << 20}) {
      auto f1 = BlockSource::openFile(f1File, blockSize);
      auto prog = BlockSource::openFile(progFile, blockSize);
      MarkerCodes got;
      const Status s = readMarkerFiles(*f1, "f1.txt", *prog, "markers.txt", 2, kFamSize, got);
      EXPECT_EQ(s.message, wantStatus.message) << c.prog << " block size " << blockSize;
      if (s.ok()) {
        EXPECT_EQ(got.f1Code, want.f1Code);
        EXPECT_EQ(got.progCode, want.progCode);
      }
    }
  }
  // The messages themselves, in the order the cases list them.
  MarkerCodes codes;
  EXPECT_EQ(
      readMarkerTexts(cases[2].f1, "f1.txt", cases[2].prog, "markers.txt", 2, kFamSize, codes)
          .message,
      "  Error in file markers.txt, line 1: the genotype of progeny 2 of Family_1 at marker 1 "
      "must be a whole number, found \"x\"");
  EXPECT_EQ(readMarkerTexts(cases[3].f1, "f1.txt", cases[3].prog, "markers.txt", 2, kFamSize, codes)
                .message,
            "  Error in file f1.txt, line 2: the F1 code of Family_2 at marker 2 must be 0 .. 99");
  EXPECT_EQ(
      readMarkerTexts(cases[7].f1, "f1.txt", cases[7].prog, "markers.txt", 2, kFamSize, codes)
          .message,
      "  Error in file markers.txt, line 1: the genotype of progeny 1 of Family_2 at marker 2 "
      "must be a whole number, found \"12345678901234567890\"");
}

}  // namespace
}  // namespace formats
