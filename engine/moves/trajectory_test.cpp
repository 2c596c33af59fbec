// The sampler's exact trajectory: a run is a pure function of its data and
// seed, and every result file is compared byte for byte, so a change to the
// moves must keep every draw and every sum. Each case runs a short chain and
// compares a fingerprint of the whole state (QTL, allele tables, genotypes,
// imputed markers, family parameters, cached likelihoods, acceptance
// counters and the random stream) with the one the first release gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/moves/movetest.h"

namespace engine {
namespace {

using movetest::Spec;
using movetest::TestChain;

struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, std::size_t n) {
    const unsigned char* c = static_cast<const unsigned char*>(p);
    for (std::size_t k = 0; k < n; ++k) h = (h ^ c[k]) * 1099511628211ull;
  }
  template <class T>
  void value(const T& v) {
    bytes(&v, sizeof v);
  }
};

std::uint64_t fingerprint(const TestChain& s) {
  const movetest::Snapshot sn = movetest::snapshot(s);
  Fnv f;
  f.value(sn.nQTL);
  for (int v : sn.ints) f.value(v);
  for (double v : sn.reals) f.value(v);
  for (double v : s.st.acc) f.value(v);
  // The pinned values were taken when a chain without a shared variance
  // held -1 in allSig; the fingerprint keeps that encoding of the mode.
  f.value(s.st.sharedVar ? s.st.allSig : -1.0);
  const numerics::Rng& r = s.rng;
  f.value(r.seed);
  f.value(r.second);
  f.value(r.last);
  f.bytes(r.table, sizeof r.table);
  f.value(r.haveCached);
  if (r.haveCached) f.value(r.cached);
  f.value(r.ran1State);
  return f.h;
}

constexpr McmcType kMH = McmcType::metropolisHastings;
constexpr McmcType kGibbs = McmcType::gibbs;

struct Case {
  const char* name;
  CrossType crossType;
  int aType;
  McmcType mcmcType;
  bool singleVar;
  double missingRate;
  bool missingReadAsEight;  // missing cells keep the reader's '8'
  int nMarkPerChr;
  std::uint64_t expected;
};

// Chromosome 2 carries the QTL of chromosome 1 (sparse map) next to a dense
// one, so flanks come from markers, from QTL and from nothing.
const Case kCases[] = {
    {"F2 M-H", CrossType::F2, 1, kMH, true, 0.0, false, 5, 0x6d7c532ddc25a34full},
    {"F2 M-H missing markers imputed", CrossType::F2, 1, kMH, false, 0.2, false, 5,
     0xe7b2892355a90d32ull},
    {"F2 M-H missing markers kept as 8", CrossType::F2, 1, kMH, true, 0.2, true, 4,
     0x16142a590a990270ull},
    {"F2 Gibbs one marker per chromosome", CrossType::F2, 2, kGibbs, true, 0.3, false, 1,
     0x7dfac97f2bfe3c2eull},
    {"F2 M-H no markers", CrossType::F2, 1, kMH, true, 0.0, false, 0, 0xd7aff35470f2d2e3ull},
    {"DHL Gibbs family variances", CrossType::DHL, 1, kGibbs, false, 0.1, false, 3,
     0x2884213e0c1fae92ull},
    {"DHL M-H kept as 8", CrossType::DHL, 2, kMH, true, 0.15, true, 2, 0x242b31305ac24f6dull},
    {"BC1 M-H", CrossType::BC1, 1, kMH, false, 0.1, false, 5, 0x9184a33e8ef23e9cull},
    {"BC2 Gibbs", CrossType::BC2, 2, kGibbs, true, 0.1, true, 3, 0x61c325af4abd5cecull},
    {"RIL M-H", CrossType::RIL, 1, kMH, true, 0.2, false, 6, 0xcaf9c74a0b284d33ull},
    {"RIL Gibbs no markers", CrossType::RIL, 1, kGibbs, false, 0.0, false, 0,
     0xdc00b448fe920138ull},
};

TEST(Trajectory, SweepsGiveTheFirstReleasesStateBitForBit) {
  for (const Case& c : kCases) {
    Spec sp;
    sp.crossType = c.crossType;
    sp.aType = c.aType;
    sp.mcmcType = c.mcmcType;
    sp.singleVar = c.singleVar;
    sp.missingRate = c.missingRate;
    sp.missingReadAsEight = c.missingReadAsEight;
    sp.nMarkPerChr = c.nMarkPerChr;
    sp.nPar = 5;
    sp.families = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}, {2, 2}};
    sp.nInd = 17;
    sp.chrLen = {100.0, 60.0, 80.0};
    sp.qtl = {{0, 12.5}, {0, 70.0}, {1, 20.0}, {1, 20.0}, {2, 55.0}};
    sp.nAl = 3;
    sp.seed = -29;
    TestChain s;
    movetest::build(s, sp);
    for (int it = 0; it < 60; ++it) movetest::sweep(s);
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%016llx", static_cast<unsigned long long>(fingerprint(s)));
    EXPECT_EQ(fingerprint(s), c.expected) << c.name << ": " << hex;
  }
}

}  // namespace
}  // namespace engine
