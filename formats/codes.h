// The closed sets of codes that the analysis parameter file carries as
// numbers, shared by the engine, the front end and the importer.
#pragma once

#include <optional>
#include <string_view>

namespace formats {

// The cross type of the mapping families; the values are the codes of
// "Type_of_inbred_crosses".
enum class CrossType : int {
  DHL = 1,  // double haploid lines
  BC1 = 2,  // back cross of the F1 to parent 1
  BC2 = 3,  // back cross of the F1 to parent 2
  F2 = 4,   // F2 by selfing
  RIL = 5,  // recombinant inbred lines
};

// The sampler; the values are the codes of "Type_of_MCMC(1_M-H/2_Gibbs_sampling)".
enum class McmcType : int {
  metropolisHastings = 1,
  gibbs = 2,
};

// The analysis types of the engine: the positions of the switches of
// "Type_of_analysis_(e_g___1_1_0)" and the numbers of the result files.
enum AnalysisType : int {
  kNoQtl = 0,           // family means and residual variances only
  kMultiAllelic = 1,    // QTL whose founders may share alleles
  kFounderAlleles = 2,  // QTL with one allele per founder
};
inline constexpr int kAnalysisTypeCount = 3;

// Every analysis type with its description, in switch order.
struct AnalysisTypeName {
  AnalysisType type;  // the code
  const char* name;   // what the analysis estimates
};
inline constexpr AnalysisTypeName kAnalysisTypeNames[kAnalysisTypeCount] = {
    {kNoQtl, "without QTL"},
    {kMultiAllelic, "multi-allelic QTL"},
    {kFounderAlleles, "one allele per founder"}};

// The analysis type of a code 0 .. 2.
std::optional<AnalysisType> analysisTypeOfCode(int code);
// Whether an analysis of this type has QTL.
constexpr bool hasQtl(AnalysisType type) {
  return type != kNoQtl;
}

// Every sampler with its name as the dialogs show it.
struct McmcTypeName {
  McmcType type;     // the code
  const char* name;  // "Metropolis-Hastings", "Gibbs sampling"
};
inline constexpr McmcTypeName kMcmcTypeNames[] = {
    {McmcType::metropolisHastings, "Metropolis-Hastings"}, {McmcType::gibbs, "Gibbs sampling"}};

// The sampler of a code as the analysis parameter file writes it (1 or 2).
std::optional<McmcType> mcmcTypeOfCode(int code);

// Every cross type with its name as the pedigree file and the dialogs write it.
struct CrossTypeName {
  CrossType type;    // the code
  const char* name;  // "DHL", "BC1", "BC2", "F2", "RIL"
};
inline constexpr CrossTypeName kCrossTypeNames[] = {{CrossType::DHL, "DHL"},
                                                    {CrossType::BC1, "BC1"},
                                                    {CrossType::BC2, "BC2"},
                                                    {CrossType::F2, "F2"},
                                                    {CrossType::RIL, "RIL"}};

// The name of a cross type ("BC1").
const char* crossTypeName(CrossType type);
// The cross type of a name spelled exactly as kCrossTypeNames has it.
std::optional<CrossType> crossTypeOfName(std::string_view name);
// The cross type a pedigree file's token names, read as the programs always
// have: the first character in either case (D, B, F or R), for a back cross
// the third character too (1 or 2): "dh" is DHL, "Bc2" BC2, "F2_lines" F2.
std::optional<CrossType> crossTypeOfToken(std::string_view token);

}  // namespace formats
