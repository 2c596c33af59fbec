// Plain binary encoding of numbers, strings and tables for the checkpoint
// file: little-endian fixed-width integers, doubles as their IEEE bit
// patterns (so every value comes back to the bit), lengths before contents.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/data/table.h"

namespace engine {

// 64-bit FNV-1a of bytes, continuing from h (start from kFnvOffset).
inline constexpr std::uint64_t kFnvOffset = 0xCBF29CE484222325ULL;
inline std::uint64_t fnv1a(std::uint64_t h, const void* data, std::size_t n) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 0x100000001B3ULL;
  }
  return h;
}

// Appends encoded values to bytes.
struct ByteWriter {
  std::string bytes;  // everything written so far

  void u64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  void i32(std::int32_t v) {
    const std::uint32_t u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
  }
  void f64(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    u64(u);
  }
  void flag(bool v) { bytes.push_back(v ? 1 : 0); }
  void text(const std::string& s) {
    u64(s.size());
    bytes += s;
  }
  void ints(const int* v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) i32(v[i]);
  }
  void reals(const double* v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) f64(v[i]);
  }
  void intVec(const std::vector<int>& v) {
    u64(v.size());
    ints(v.data(), v.size());
  }
  void realVec(const std::vector<double>& v) {
    u64(v.size());
    reals(v.data(), v.size());
  }
  void intTable(const Table<int>& t) {
    i32(t.nRow);
    i32(t.nCol);
    ints(t.cells.data(), t.cells.size());
  }
  void realTable(const Table<double>& t) {
    i32(t.nRow);
    i32(t.nCol);
    reals(t.cells.data(), t.cells.size());
  }
  void charTable(const Table<char>& t) {
    i32(t.nRow);
    i32(t.nCol);
    bytes.append(t.cells.data(), t.cells.size());
  }
};

// Reads encoded values back. A read past the end, or a length or table size
// larger than what is left, clears ok and yields zeros from then on.
struct ByteReader {
  const std::string& bytes;  // the encoded bytes
  std::size_t at = 0;        // next byte to read
  bool ok = true;            // false once a read failed

  explicit ByteReader(const std::string& b) : bytes(b) {}

  bool need(std::uint64_t n) {
    if (ok && n <= bytes.size() - at) return true;
    ok = false;
    return false;
  }
  std::uint64_t u64() {
    if (!need(8)) return 0;
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
      v |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    at += 8;
    return v;
  }
  std::int32_t i32() {
    if (!need(4)) return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
      v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    at += 4;
    return static_cast<std::int32_t>(v);
  }
  double f64() {
    const std::uint64_t u = u64();
    double v;
    std::memcpy(&v, &u, sizeof v);
    return v;
  }
  bool flag() {
    if (!need(1)) return false;
    return bytes[at++] != 0;
  }
  std::string text() {
    const std::uint64_t n = u64();
    if (!need(n)) return {};
    std::string s = bytes.substr(at, n);
    at += n;
    return s;
  }
  void ints(int* v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) v[i] = i32();
  }
  void reals(double* v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) v[i] = f64();
  }
  // Size of a vector of n elements of `width` bytes each, checked against the bytes left.
  std::size_t count(std::uint64_t n, std::size_t width) {
    if (!ok || n > (bytes.size() - at) / width) {
      ok = false;
      return 0;
    }
    return static_cast<std::size_t>(n);
  }
  void intVec(std::vector<int>& v) {
    v.resize(count(u64(), 4));
    ints(v.data(), v.size());
  }
  void realVec(std::vector<double>& v) {
    v.resize(count(u64(), 8));
    reals(v.data(), v.size());
  }
  // Rows and columns of a table of width-byte cells, checked against the bytes left.
  bool tableShape(int& rows, int& cols, std::size_t width) {
    rows = i32();
    cols = i32();
    if (rows < 0 || cols < 0) ok = false;
    if (!ok) return false;
    const std::uint64_t cells = static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(cols);
    if (count(cells, width) != cells) ok = false;
    if (!ok) rows = cols = 0;
    return ok;
  }
  void intTable(Table<int>& t) {
    int r = 0, c = 0;
    tableShape(r, c, 4);
    t.assign(r, c);
    ints(t.cells.data(), t.cells.size());
  }
  void realTable(Table<double>& t) {
    int r = 0, c = 0;
    tableShape(r, c, 8);
    t.assign(r, c);
    reals(t.cells.data(), t.cells.size());
  }
  void charTable(Table<char>& t) {
    int r = 0, c = 0;
    tableShape(r, c, 1);
    t.assign(r, c);
    if (!need(t.cells.size())) return;
    std::memcpy(t.cells.data(), bytes.data() + at, t.cells.size());
    at += t.cells.size();
  }
};

}  // namespace engine
