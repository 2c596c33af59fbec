// Readers of the two marker files (layout in datafiles.h): the F1 marker
// file, one code per family and marker, and the progeny marker file, one
// code per progeny and marker.
//
// Dense maps make the progeny file large (hundreds of megabytes), so it is
// read in blocks and its codes are scanned digit by digit; nothing is built
// per token. Anything the scan does not take at a glance (a malformed or out
// of range code, a file that ends early, an unusual but valid number such as
// "007") sends both files through the token reader instead, which accepts
// the same texts and words the message about the first fault in reading
// order: the F1 codes of a marker, then its progeny codes, marker after marker.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/blockread.h"
#include "formats/status.h"

namespace formats {

// The codes of both marker files.
struct MarkerCodes {
  std::vector<int> f1Code;  // [nMarkTot * nFam] F1 code of family f at marker k at
                            // k * nFam + f, 0 .. 99
  std::vector<std::vector<signed char>> progCode;  // [nFam][nMarkTot * famSize[f]] progeny codes
                                                   // of family f, marker after marker
                                                   // (progeny i of marker k at
                                                   // k * famSize[f] + i), -1 .. 99
};

// Both marker files of nMarkTot markers for families of the given sizes.
// Text past the last marker is not read.
Status readMarkerFiles(BlockSource& f1, const std::string& f1Name, BlockSource& prog,
                       const std::string& progName, int nMarkTot, const std::vector<int>& famSize,
                       MarkerCodes& codes);
// The same for two texts held in memory.
Status readMarkerTexts(std::string_view f1Text, const std::string& f1Name,
                       std::string_view progText, const std::string& progName, int nMarkTot,
                       const std::vector<int>& famSize, MarkerCodes& codes);

}  // namespace formats
