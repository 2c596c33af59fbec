// ormandel: QTL reports, independent chains, genome scans, design studies and data import
// around the Tamsell engine. Usage errors exit with status 2, failures with 1.
#include <CLI/CLI.hpp>
#include <iostream>
#include <string>

#include "cli/help_format.h"
#include "ormandel/commands.h"

namespace {

// An example for each subcommand, shown at the end of its help.
void addExamples(CLI::App& app) {
  // Pairs a subcommand's name with its example text. A name that matches no registered subcommand
  // simply gets no footer.
  const struct {
    const char* name;
    const char* example;
  } examples[] = {
      {"report", "  ormandel report my-analysis\n  ormandel report --level 0.9 run1 run2 run3"},
      {"chains",
       "  ormandel chains 8 --jobs 4 my-analysis\n"
       "  ormandel chains 50 --slurm --partition long --time 12:00:00 my-analysis"},
      {"import-rqtl",
       "  ormandel import-rqtl --out run --cross f2 --trait yield ab.csv:0:1 ac.csv:0:2"},
      {"import-qtl2",
       "  ormandel import-qtl2 --out run --trait bp cross.yaml\n"
       "  ormandel import-qtl2 --out run --covar sex ab.zip:0:1 ac.json:0:2"},
      {"scan",
       "  ormandel scan my-analysis\n"
       "  ormandel scan --model founder --perm 1000 --jobs 4 my-analysis"},
      {"study",
       "  ormandel study --replicates 50 --jobs 4 my-design\n"
       "  ormandel study --replicates 200 --slurm --time 2:00:00 my-design"},
  };
  // For each example, walks every registered subcommand (the filter accepts all) and sets the
  // footer on the one with that name.
  for (const auto& e : examples)
    for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; }))
      if (sub->get_name() == e.name) sub->footer(std::string("Examples:\n") + e.example);
}

// The subcommand named by the first argument, when it names none of them.
bool unknownSubcommand(CLI::App& app, int argc, char** argv, std::string& names) {
  // With no argument, or an option such as --help or -V first, the check is skipped and CLI11
  // handles the arguments.
  if (argc < 2 || argv[1][0] == '-') return false;
  bool known = false;
  // The loop goes on after a match, so names collects every subcommand in registration order,
  // joined by ", ".
  for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) {
    names += (names.empty() ? "" : ", ") + sub->get_name();
    known = known || sub->get_name() == argv[1];
  }
  return !known;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"ormandel: reports, independent chains and data import for Tamsell", "ormandel"};
  cli::useWrappedHelp(app);
  app.set_version_flag("-V,--version", std::string("ormandel ") + ORMANDEL_VERSION);
  // Parsing needs a subcommand; its callback then stores the exit status in status.
  app.require_subcommand(1);
  int status = 0;
  ormandel::addReportCommand(app, status);
  ormandel::addChainsCommand(app, status);
  ormandel::addImportRqtlCommand(app, status);
  ormandel::addImportQtl2Command(app, status);
  ormandel::addScanCommand(app, status);
  ormandel::addStudyCommand(app, status);
  // Examples are added after every subcommand is registered, since they are looked up by name.
  addExamples(app);

  std::string names;
  // An unknown first word gets the list of subcommands here instead of CLI11's message, and exits
  // 2 like any usage error.
  if (unknownSubcommand(app, argc, argv, names)) {
    std::cerr << "ormandel: unknown subcommand \"" << argv[1] << "\"; the subcommands are " << names
              << "\nRun 'ormandel --help' for more information.\n";
    return 2;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    std::cout << app.help("", CLI::AppFormatMode::All);
    return 0;
  } catch (const CLI::CallForVersion& e) {
    std::cout << e.what() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    std::string name = "ormandel";
    // get_subcommands() without a filter gives the subcommands that were parsed, so an error
    // inside chains is prefixed "ormandel chains".
    for (const CLI::App* sub : app.get_subcommands()) name += " " + sub->get_name();
    std::cerr << name << ": " << e.what() << "\nRun '" << name
              << " --help' for more information.\n";
    return 2;
  }
  // The status set by the callback that ran, 0 or 1 in general and 2 where a callback finds a
  // usage error itself.
  return status;
}
