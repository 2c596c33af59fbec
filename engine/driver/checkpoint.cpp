/*
 * Saves and restores a whole run in a binary checkpoint. encodeCheckpoint writes a fixed header
 * and the run position, then the random generator, sampler state and posterior sums. Each family's
 * chain values, beta, optional mixing aids and result file lengths follow, then a 64-bit FNV-1a
 * checksum of all earlier bytes. decodeCheckpoint checks header, version and checksum, then reads
 * the fields back in the same order, so each put function must stay in step with its get
 * counterpart. writeCheckpointFile replaces the checkpoint only with a complete, synced temporary
 * file renamed onto it.
 */
#include "engine/driver/checkpoint.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <type_traits>

#include "engine/driver/bytecodec.h"

namespace engine {

namespace {

// These are the first eight bytes of every checkpoint; decodeCheckpoint refuses any file that does
// not start with them.
constexpr char kMagic[8] = {'T', 'A', 'M', 'C', 'K', 'P', 'T', '\n'};

// Every field of the generator is written, its tables and cached values included, so a resumed run
// continues the same stream of draws.
void putRng(ByteWriter& w, const numerics::Rng& r) {
  w.i32(r.seed);
  w.i32(r.second);
  w.i32(r.last);
  for (std::int32_t v : r.table) w.i32(v);
  w.flag(r.haveCached);
  w.f64(r.cached);
  w.i32(r.ran1State);
  w.flag(r.ran1Ready);
  w.i32(r.x1);
  w.i32(r.x2);
  w.i32(r.x3);
  w.reals(r.ran1Table, 98);
  for (double v : {r.firstShape, r.secondShape, r.s2, r.s, r.d, r.q0, r.b, r.si, r.c}) w.f64(v);
}

// This must read exactly what putRng writes, in the same order.
void getRng(ByteReader& in, numerics::Rng& r) {
  r.seed = in.i32();
  r.second = in.i32();
  r.last = in.i32();
  for (std::int32_t& v : r.table) v = in.i32();
  r.haveCached = in.flag();
  r.cached = in.f64();
  r.ran1State = in.i32();
  r.ran1Ready = in.flag();
  r.x1 = in.i32();
  r.x2 = in.i32();
  r.x3 = in.i32();
  in.reals(r.ran1Table, 98);
  for (double* v : {&r.firstShape, &r.secondShape, &r.s2, &r.s, &r.d, &r.q0, &r.b, &r.si, &r.c})
    *v = in.f64();
}

// Fixed arrays are written for all maxQTL slots with no length, so reading them back needs the
// same maxQTL. Vectors and tables carry their sizes.
void putState(ByteWriter& w, const SamplerState& st) {
  w.i32(st.nQTL);
  w.ints(st.qtlChr.data(), maxQTL);
  w.reals(st.qDist.data(), maxQTL);
  w.reals(st.qGenPos.data(), maxQTL);
  w.intVec(st.nQtlPerChr);
  w.reals(st.sigQ.data(), maxQTL);
  w.reals(st.nAl.data(), maxQTL);
  w.reals(st.nShared.data(), maxQTL);
  w.intTable(st.alCnf);
  w.realTable(st.alVal);
  w.realTable(st.parVal);
  // The count of allele tables comes before them, so decoding knows how many tables follow.
  w.u64(st.alleles.size());
  for (const AlleleTable& a : st.alleles) {
    w.intVec(a.alInUse);
    w.intVec(a.alFree);
    w.intVec(a.nParOfAl);
    w.intTable(a.parOfAl);
    w.realVec(a.avpSum);
  }
  w.flag(st.sharedVar);
  w.f64(st.allSig);
  w.flag(st.burnDone);
  w.reals(st.acc.data(), kAccCount);
}

void getState(ByteReader& in, SamplerState& st) {
  st.nQTL = in.i32();
  in.ints(st.qtlChr.data(), maxQTL);
  in.reals(st.qDist.data(), maxQTL);
  in.reals(st.qGenPos.data(), maxQTL);
  in.intVec(st.nQtlPerChr);
  in.reals(st.sigQ.data(), maxQTL);
  in.reals(st.nAl.data(), maxQTL);
  in.reals(st.nShared.data(), maxQTL);
  in.intTable(st.alCnf);
  in.realTable(st.alVal);
  in.realTable(st.parVal);
  // An empty table still takes 40 bytes: four vector lengths of 8 bytes, plus rows and columns of
  // 4 bytes each. That lets count reject a table count the remaining bytes could not hold.
  st.alleles.resize(in.count(in.u64(), 40));  // each table takes at least 40 bytes
  for (AlleleTable& a : st.alleles) {
    in.intVec(a.alInUse);
    in.intVec(a.alFree);
    in.intVec(a.nParOfAl);
    in.intTable(a.parOfAl);
    in.realVec(a.avpSum);
  }
  st.sharedVar = in.flag();
  st.allSig = in.f64();
  st.burnDone = in.flag();
  in.reals(st.acc.data(), kAccCount);
}

void putExpSum(ByteWriter& w, const ExpSum& s) {
  w.f64(s.sum);
  w.flag(s.inLog);
  w.f64(s.logSum);
  w.f64(s.logAll);
}

void getExpSum(ByteReader& in, ExpSum& s) {
  s.sum = in.f64();
  s.inLog = in.flag();
  s.logSum = in.f64();
  s.logAll = in.f64();
}

void putPosterior(ByteWriter& w, const Posterior& p) {
  w.i32(p.nBin);
  w.intTable(p.binCount);
  w.realTable(p.binVarSum);
  putExpSum(w, p.likeSum);
  w.f64(p.likeOffset);
  w.i32(p.blockLen);
  w.i32(p.checkpoint);
  putExpSum(w, p.blockLike);
  w.f64(p.blockAllSig);
  w.reals(p.blockPos.data(), maxQTL);
  w.reals(p.blockNAl.data(), maxQTL);
  w.reals(p.blockSigQ.data(), maxQTL);
  w.realTable(p.blockAvp);
}

void getPosterior(ByteReader& in, Posterior& p) {
  p.nBin = in.i32();
  in.intTable(p.binCount);
  in.realTable(p.binVarSum);
  getExpSum(in, p.likeSum);
  p.likeOffset = in.f64();
  p.blockLen = in.i32();
  p.checkpoint = in.i32();
  getExpSum(in, p.blockLike);
  p.blockAllSig = in.f64();
  in.reals(p.blockPos.data(), maxQTL);
  in.reals(p.blockNAl.data(), maxQTL);
  in.reals(p.blockSigQ.data(), maxQTL);
  in.realTable(p.blockAvp);
}

// kIsVector tells std::vector fields, which carry a length, apart from fixed arrays, which do not.
template <class T>
inline constexpr bool kIsVector = false;
template <class V>
inline constexpr bool kIsVector<std::vector<V>> = true;

// The mixing aids field by field, through the record's own list of fields:
// numbers, flags, fixed arrays and vectors of int or double.
void putAids(ByteWriter& w, const MixingAids& aids) {
  // Any field that is not a flag, int, double or vector is treated as a fixed array with data()
  // and size(). An element type other than int or double stops the build at the static_assert.
  forEachAidField(aids, [&w](const auto& field) {
    using T = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<T, bool>) {
      w.flag(field);
    } else if constexpr (std::is_same_v<T, int>) {
      w.i32(field);
    } else if constexpr (std::is_same_v<T, double>) {
      w.f64(field);
    } else if constexpr (kIsVector<T> && std::is_same_v<typename T::value_type, int>) {
      w.intVec(field);
    } else if constexpr (kIsVector<T>) {
      static_assert(std::is_same_v<typename T::value_type, double>);
      w.realVec(field);
    } else if constexpr (std::is_same_v<typename T::value_type, int>) {
      w.ints(field.data(), field.size());
    } else {
      static_assert(std::is_same_v<typename T::value_type, double>);
      w.reals(field.data(), field.size());
    }
  });
}

void getAids(ByteReader& in, MixingAids& aids) {
  forEachAidField(aids, [&in](auto& field) {
    using T = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<T, bool>) {
      field = in.flag();
    } else if constexpr (std::is_same_v<T, int>) {
      field = in.i32();
    } else if constexpr (std::is_same_v<T, double>) {
      field = in.f64();
    } else if constexpr (kIsVector<T> && std::is_same_v<typename T::value_type, int>) {
      in.intVec(field);
    } else if constexpr (kIsVector<T>) {
      static_assert(std::is_same_v<typename T::value_type, double>);
      in.realVec(field);
    } else if constexpr (std::is_same_v<typename T::value_type, int>) {
      in.ints(field.data(), field.size());
    } else {
      static_assert(std::is_same_v<typename T::value_type, double>);
      in.reals(field.data(), field.size());
    }
  });
}

// Writes all of bytes to fd; false with errno set on failure.
bool writeAll(int fd, const std::string& bytes) {
  // write may store fewer bytes than asked, so the loop resumes where it stopped. It retries on
  // EINTR and fails on 0 or any other error.
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string encodeCheckpoint(const RunCheckpoint& cp) {
  ByteWriter w;
  w.bytes.append(kMagic, sizeof kMagic);
  w.i32(static_cast<std::int32_t>(kCheckpointVersion));
  w.u64(cp.inputDigest);
  w.i32(cp.meta);
  w.i32(cp.typeIndex);
  w.i32(cp.aType);
  w.i32(cp.sweep);
  putRng(w, cp.rng);
  putState(w, cp.st);
  putPosterior(w, cp.post);
  w.u64(cp.fams.size());
  for (const FamilyChainState& f : cp.fams) {
    w.f64(f.famMean);
    w.f64(f.famVar);
    w.f64(f.logL);
    w.intTable(f.qtlGeno);
    w.charTable(f.geno);
  }
  w.realVec(cp.beta);
  w.flag(cp.aidsOn);
  // The aids are written only when on; the flag before them tells decoding whether they follow.
  if (cp.aidsOn) putAids(w, cp.aids);
  w.u64(cp.files.size());
  for (const ResultFileLength& f : cp.files) {
    w.text(f.name);
    w.u64(f.length);
  }
  // The checksum covers every byte before it, header included, and fills the last 8 bytes.
  w.u64(fnv1a(kFnvOffset, w.bytes.data(), w.bytes.size()));
  return std::move(w.bytes);
}

std::string decodeCheckpoint(const std::string& bytes, RunCheckpoint& cp) {
  // The shortest accepted input is 20 bytes: 8 magic bytes, a 4-byte version and the 8-byte
  // checksum.
  if (bytes.size() < sizeof kMagic + 4 + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return "it is not a checkpoint of this engine";
  ByteReader in(bytes);
  in.at = sizeof kMagic;
  // The version is read before the checksum is checked, so a file in another format gets a message
  // naming its version rather than a checksum error.
  const std::uint32_t version = static_cast<std::uint32_t>(in.i32());
  if (version != kCheckpointVersion)
    return "its format version " + std::to_string(version) + " is unknown (this engine writes " +
           std::to_string(kCheckpointVersion) + ")";
  // body is everything except the trailing checksum; the 20-byte minimum keeps this subtraction
  // from wrapping.
  const std::size_t body = bytes.size() - 8;
  ByteReader sumReader(bytes);
  sumReader.at = body;
  if (sumReader.u64() != fnv1a(kFnvOffset, bytes.data(), body))
    return "its checksum does not match (the file is damaged)";

  // Decoding works on a copy without the checksum, starting just after magic and version. Reading
  // past the fields then fails, and the final position check catches bytes left over.
  const std::string payload = bytes.substr(0, body);
  ByteReader r(payload);
  r.at = in.at;
  cp.inputDigest = r.u64();
  cp.meta = r.i32();
  cp.typeIndex = r.i32();
  // An unknown code refuses the checkpoint before any later field is read.
  const std::optional<AnalysisType> aType = formats::analysisTypeOfCode(r.i32());
  if (!aType) return "its analysis type is unknown";
  cp.aType = *aType;
  cp.sweep = r.i32();
  getRng(r, cp.rng);
  getState(r, cp.st);
  getPosterior(r, cp.post);
  // A family takes at least 40 bytes: three doubles (24) and two table shapes (8 each).
  cp.fams.resize(r.count(r.u64(), 40));
  for (FamilyChainState& f : cp.fams) {
    f.famMean = r.f64();
    f.famVar = r.f64();
    f.logL = r.f64();
    r.intTable(f.qtlGeno);
    r.charTable(f.geno);
  }
  r.realVec(cp.beta);
  cp.aidsOn = r.flag();
  if (cp.aidsOn) getAids(r, cp.aids);
  // A file entry takes at least 16 bytes: the name's length and the file length.
  cp.files.resize(r.count(r.u64(), 16));
  for (ResultFileLength& f : cp.files) {
    f.name = r.text();
    f.length = r.u64();
  }
  // A failed read clears r.ok and yields zeros from then on, so one check here covers every field.
  // Leftover bytes also fail.
  if (!r.ok || r.at != payload.size()) return "its contents do not decode";
  return {};
}

std::string writeCheckpointFile(const std::filesystem::path& dir, const std::string& bytes,
                                void (*beforeRename)(void*), void* context) {
  const std::filesystem::path file = dir / kCheckpointFile;
  const std::filesystem::path temp = dir / (std::string(kCheckpointFile) + ".tmp");
  // O_TRUNC empties any temporary file left from before, and O_CLOEXEC keeps the descriptor out of
  // child processes.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0)
    return std::string("cannot create ") + temp.filename().string() + ": " + std::strerror(errno);
  // fsync puts the data on disk before the rename gives it the checkpoint's name. errno is saved
  // because close may change it.
  const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
  const int savedErrno = errno;
  ::close(fd);
  if (!written) {
    ::unlink(temp.c_str());
    return std::string("cannot write ") + temp.filename().string() + ": " +
           std::strerror(savedErrno);
  }
  // The hook runs with context once the temporary file is complete and synced, just before it
  // takes the checkpoint's name.
  if (beforeRename != nullptr) beforeRename(context);
  if (::rename(temp.c_str(), file.c_str()) != 0)
    return std::string("cannot rename ") + temp.filename().string() + ": " + std::strerror(errno);
  // Syncing the directory makes the rename itself durable; failing to open or sync it is not
  // reported.
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return {};
}

FamilyChainState familyChainState(const FamilyData& fam) {
  return FamilyChainState{fam.famMean, fam.famVar, fam.logL, fam.qtlGeno, fam.geno};
}

bool restoreFamily(const FamilyChainState& saved, FamilyData& fam) {
  // A saved family whose genotype tables differ in shape from this run's family is refused, and
  // fam is left unchanged.
  if (saved.qtlGeno.nRow != fam.qtlGeno.nRow || saved.qtlGeno.nCol != fam.qtlGeno.nCol ||
      saved.geno.nRow != fam.geno.nRow || saved.geno.nCol != fam.geno.nCol)
    return false;
  fam.famMean = saved.famMean;
  fam.famVar = saved.famVar;
  fam.logL = saved.logL;
  fam.qtlGeno = saved.qtlGeno;
  fam.geno = saved.geno;
  return true;
}

}  // namespace engine
