// R/qtl2's control file: which csv file holds what, and how the csv files
// write their codes. Read from YAML (yaml-cpp) or JSON (nlohmann-json); both
// are first turned into one tree whose scalars are all text, so that the
// keys are interpreted in one place whatever the file's syntax.
//
// Keys honoured as R/qtl2's read_cross2 reads them: crosstype, geno, gmap,
// pheno, covar (a file name or a list of them; several files of one section
// are matched on the individual id), alleles, genotypes (code to number),
// na.strings, sep, comment.char, geno_transposed, gmap_transposed,
// pheno_transposed, covar_transposed, x_chr, sex and cross_info (noted, not
// modelled). Other keys (pmap, founder_geno, phenocovar, description, ...)
// are ignored.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace rqtl {

struct Qtl2Control {
  std::string crosstype;             // "f2", "bc", "dh", "riself", "risib", ...
  std::vector<std::string> geno;     // genotype files, relative to the control file
  std::vector<std::string> gmap;     // genetic map files (marker, chr, pos in cM)
  std::vector<std::string> pheno;    // phenotype files
  std::vector<std::string> covar;    // covariate files
  std::vector<std::string> alleles;  // founder names of allele 1 and 2 (may be empty)
  std::vector<std::pair<std::string, int>> genotypes;  // code in the geno files -> number
  std::vector<std::string> naStrings{"-", "NA"};       // missing values
  char sep = ',';                                      // field separator of the csv files
  char commentChar = '#';                              // starts a comment that runs to the line end
  bool genoTransposed = false;                         // geno files hold markers as rows
  bool gmapTransposed = false;                         // gmap files hold markers as columns
  bool phenoTransposed = false;                        // pheno files hold phenotypes as rows
  bool covarTransposed = false;                        // covar files hold covariates as rows
  std::string xChr;                                    // the X chromosome's name; empty when none
  bool hasSex = false;                                 // a sex entry was given (not modelled)
  bool hasCrossInfo = false;  // a cross_info entry was given (not modelled)
};

// Parses the control file's text: JSON when json is set, else YAML.
// Returns an empty string or a message beginning with fileName.
std::string parseQtl2Control(const std::string& text, const std::string& fileName, bool json,
                             Qtl2Control& control);

}  // namespace rqtl
