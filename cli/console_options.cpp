/*
 * Builds a CLI11 parser for one console program from its ProgramInfo and binds each option
 * straight into the ConsoleOptions of the result. It turns CLI11's help, version and parse-error
 * exceptions into a ParsedCommandLine that says either run or exit with a status. checkFolder
 * separately checks a folder before it is used.
 */
#include "cli/console_options.h"

#include <CLI/CLI.hpp>
#include <ostream>
#include <system_error>

#include "cli/help_format.h"

namespace cli {

std::string versionText(const char* name) {
  return std::string(name) + " " + ORMANDEL_VERSION;
}

ParsedCommandLine parseConsoleOptions(int argc, const char* const* argv, const ProgramInfo& info,
                                      std::ostream& out, std::ostream& err) {
  ParsedCommandLine result;
  CLI::App app{info.description, info.name};
  useWrappedHelp(app);
  app.set_version_flag("-V,--version", versionText(info.name));
  app.add_flag("-y,--yes", result.options.batch,
               "Batch mode: never read standard input; the end prompt is answered yes and a "
               "setting that would have to be re-entered at the console is a fatal error");
  if (info.withProgress)
    app.add_flag("--progress", result.options.progress,
                 "Write a progress line to standard error (shown anyway when it is a terminal "
                 "and the program was started with arguments)");
  app.add_option("FOLDER", result.options.folder,
                 "Folder with the input files, where the output files are written (default: the "
                 "current folder)");
  // Set before parsing and from argc alone, so it is true even when the parse then refuses the
  // arguments.
  result.options.anyArgument = argc > 1;
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return result;
  } catch (const CLI::CallForVersion&) {
    out << versionText(info.name) << "\n";
    return result;
  } catch (const CLI::ParseError& e) {
    err << info.name << ": " << e.what() << "\n"
        << "Usage: " << info.name << " [options] [FOLDER]\n"
        << "Run with --help for more information.\n";
    result.exitStatus = 2;
    return result;
  }
  result.run = true;
  return result;
}

std::string checkFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  // status fills ec instead of throwing, and a path it cannot stat gives a status for which exists
  // is false.
  const std::filesystem::file_status st = std::filesystem::status(folder, ec);
  if (!std::filesystem::exists(st)) return "the folder does not exist: " + folder.string();
  if (!std::filesystem::is_directory(st)) return "not a folder: " + folder.string();
  // Opening an iterator is the listing check: a folder without read permission fails here with ec
  // set.
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return "the folder cannot be read: " + folder.string() + " (" + ec.message() + ")";
  return {};
}

}  // namespace cli
