// Where an R/qtl2 cross's files come from: the folder of its control file,
// or a zip archive (R/qtl2's zip_datafiles) that holds the control file and
// its csv files. The names in the control file are relative to the control
// file; a name that is absolute or climbs out with ".." is refused, so a
// control file can only reach the files beside it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace rqtl {

class Qtl2Source {
 public:
  virtual ~Qtl2Source() = default;
  // The control file's name as messages show it.
  virtual std::string controlName() const = 0;
  // Whether the control file is JSON (by its extension), else YAML.
  virtual bool controlIsJson() const = 0;
  // Reads the control file. Returns an empty string or a message.
  virtual std::string readControl(std::string& text) = 0;
  // Reads a file named in the control file. Returns an empty string or a message.
  virtual std::string read(const std::string& name, std::string& text) = 0;
};

// The source of CONTROL: a .zip archive, else a control file in a folder.
// Returns an empty string or a message (an archive that cannot be opened,
// one that holds no control file or several).
std::string openQtl2Source(const std::filesystem::path& control, std::unique_ptr<Qtl2Source>& src);

}  // namespace rqtl
