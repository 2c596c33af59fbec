// The closed sets of codes that the analysis parameter file carries as
// numbers, shared by the engine, the front end and the importer.
#pragma once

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

}  // namespace formats
