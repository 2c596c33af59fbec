/*
 * Gives the importer one way to read an R/qtl2 cross whose files lie in a folder or in a zip
 * archive. openQtl2Source picks the source by the .zip suffix. A folder source reads from disk
 * beside the control file, and an archive source reads members under the control file's own folder
 * inside the archive. Both pass each name from the control file through checkName before reading.
 * The archive source owns its open handle and discards it when destroyed.
 */
#include "rqtl/qtl2_source.h"

#include <zip.h>

#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace rqtl {

namespace fs = std::filesystem;

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool isControlName(const std::string& name) {
  return endsWith(name, ".yaml") || endsWith(name, ".yml") || endsWith(name, ".json");
}

// A name from the control file that stays beside it: relative, no "..".
std::string checkName(const std::string& name, const std::string& control) {
  const fs::path p(name);
  bool climbs = false;
  // Every component is checked, so "a/../../b.csv" is caught as well as a leading "..". A name
  // such as "x..csv" is one component and passes.
  for (const fs::path& part : p) climbs = climbs || part == "..";
  if (name.empty() || p.is_absolute() || p.has_root_name() || climbs)
    return control + ": the file name \"" + name +
           "\" must be relative to the control file and stay beside it (no \"..\")";
  return {};
}

class FolderSource : public Qtl2Source {
 public:
  explicit FolderSource(fs::path control) : control_(std::move(control)) {}
  std::string controlName() const override { return control_.string(); }
  bool controlIsJson() const override { return endsWith(control_.string(), ".json"); }
  std::string readControl(std::string& text) override { return readPath(control_, text); }
  std::string read(const std::string& name, std::string& text) override {
    if (std::string e = checkName(name, controlName()); !e.empty()) return e;
    return readPath(control_.parent_path() / name, text);
  }

 private:
  static std::string readPath(const fs::path& p, std::string& text) {
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return p.string() + ": cannot be read";
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    if (!in) return p.string() + ": cannot be read";
    text = s.str();
    return {};
  }
  fs::path control_;
};

// Largest member read from an archive, bytes: a guard against archives
// that unpack to far more than any cross needs.
constexpr zip_uint64_t kMaxMember = zip_uint64_t{1} << 30;

class ZipSource : public Qtl2Source {
 public:
  ZipSource(zip_t* z, std::string zipName, std::string member)
      : zip_(z), zipName_(std::move(zipName)), member_(std::move(member)) {
    // For member "data/cross.json", dir_ becomes "data/" and read("geno.csv") opens
    // "data/geno.csv". A member at the archive's top gives an empty dir_.
    const std::size_t slash = member_.rfind('/');
    dir_ = slash == std::string::npos ? "" : member_.substr(0, slash + 1);
  }
  ~ZipSource() override { zip_discard(zip_); }
  std::string controlName() const override { return zipName_ + ":" + member_; }
  bool controlIsJson() const override { return endsWith(member_, ".json"); }
  std::string readControl(std::string& text) override { return readMember(member_, text); }
  std::string read(const std::string& name, std::string& text) override {
    if (std::string e = checkName(name, controlName()); !e.empty()) return e;
    return readMember(dir_ + name, text);
  }

 private:
  std::string readMember(const std::string& name, std::string& text) {
    zip_stat_t st;
    zip_stat_init(&st);
    // The declared size is checked before anything is unpacked; the loop below also counts the
    // bytes actually read.
    if (zip_stat(zip_, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
      return zipName_ + ": holds no file " + name;
    if (st.size > kMaxMember)
      return zipName_ + ": " + name +
             " unpacks to more than 1 GiB; unpack the archive and "
             "import its control file instead";
    zip_file_t* f = zip_fopen(zip_, name.c_str(), 0);
    if (f == nullptr) return zipName_ + ": cannot read " + name;
    text.clear();
    char buf[65536];
    zip_int64_t n;
    // Reading stops once the text passes kMaxMember, so at most one 64 KiB buffer beyond the limit
    // is held before the check below refuses it. A negative n marks a read error.
    while ((n = zip_fread(f, buf, sizeof buf)) > 0 && text.size() <= kMaxMember)
      text.append(buf, static_cast<std::size_t>(n));
    zip_fclose(f);
    if (n < 0 || text.size() > kMaxMember)
      return zipName_ + ": cannot read " + name + " (damaged archive)";
    return {};
  }
  zip_t* zip_;
  std::string zipName_;
  std::string member_;  // the control file's name inside the archive
  std::string dir_;     // its folder inside the archive, with a trailing '/', or empty
};

}  // namespace

std::string openQtl2Source(const fs::path& control, std::unique_ptr<Qtl2Source>& src) {
  const std::string name = control.string();
  // Only a .zip suffix chooses the archive. Any other path becomes a folder source without being
  // opened, so a missing control file is reported when readControl runs.
  if (!endsWith(name, ".zip")) {
    src = std::make_unique<FolderSource>(control);
    return {};
  }
  std::error_code ec;
  if (!fs::is_regular_file(control, ec)) return name + ": cannot be read";
  int err = 0;
  zip_t* z = zip_open(name.c_str(), ZIP_RDONLY, &err);
  if (z == nullptr) return name + ": is not a zip archive that can be read";
  std::vector<std::string> controls;
  const zip_int64_t n = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* member = zip_get_name(z, static_cast<zip_uint64_t>(i), 0);
    if (member != nullptr && isControlName(member)) controls.emplace_back(member);
  }
  // Exactly one control file is required, so the choice never depends on member order. On refusal
  // the archive is discarded here; on success ZipSource takes the handle and discards it in its
  // destructor.
  if (controls.size() != 1) {
    zip_discard(z);
    return name + (controls.empty() ? ": holds no control file (.yaml or .json)"
                                    : ": holds several control files (.yaml or .json)");
  }
  src = std::make_unique<ZipSource>(z, name, controls[0]);
  return {};
}

}  // namespace rqtl
