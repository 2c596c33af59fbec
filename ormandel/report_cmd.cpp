// ormandel report: the QTL report of one or more finished runs (folders of
// one analysis, pooled as independent chains). Prints the summary and writes
// the tables, summary.json and report.html to the output folder.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/help_format.h"
#include "ormandel/commands.h"
#include "report/report.h"
#include "report/writers.h"

namespace ormandel {

namespace {

// Filled by CLI11 while parsing; the callback hands it to runReport.
struct ReportArgs {
  std::vector<std::string> folders;
  std::string out;
  report::ReportOptions options;
};

int runReport(const ReportArgs& args) {
  std::vector<std::filesystem::path> folders;
  for (const std::string& f : args.folders) folders.emplace_back(f);
  // No FOLDER means the current folder.
  if (folders.empty()) folders.emplace_back(".");
  report::Report r;
  // All folders are pooled into one report. Any error stops the command before anything is printed
  // or written.
  if (std::string e = report::buildReport(folders, args.options, r); !e.empty()) {
    std::cerr << "ormandel report: " << e << "\n";
    return 1;
  }
  // Without --out, the report goes into a report folder inside the first folder; for example "run1
  // run2" writes to run1/report.
  const std::filesystem::path out =
      args.out.empty() ? folders[0] / "report" : std::filesystem::path(args.out);
  // The summary is printed before the files are written, so it still appears when writing fails.
  std::cout << report::textSummary(r);
  if (std::string e = report::writeReportFiles(r, out); !e.empty()) {
    std::cerr << "ormandel report: " << e << "\n";
    return 1;
  }
  if (args.options.draws) {
    const std::filesystem::path path = out / "draws.csv";
    std::ofstream file(path, std::ios::binary);
    file << report::drawsCsv(r.draws);
    // close flushes the stream, so an error that happens during the flush also sets the fail state
    // checked next.
    file.close();
    if (!file) {
      std::cerr << "ormandel report: The file " << path.string() << " cannot be written.\n";
      return 1;
    }
  }
  std::cout << "\nReport written to " << out.string() << "\n";
  return 0;
}

}  // namespace

void addReportCommand(CLI::App& app, int& status) {
  CLI::App* sub = app.add_subcommand(
      "report",
      "Summarise finished runs: QTL regions, founder effects, allele sharing, convergence");
  // The shared_ptr is captured by the callback, keeping the bound fields alive after this function
  // returns.
  auto args = std::make_shared<ReportArgs>();
  sub->add_option("FOLDER", args->folders,
                  "Run folders (default: the current one); several are independent chains, pooled");
  sub->add_option("--out", args->out, "Output folder (default: FOLDER/report)");
  // Has no default, so an unset value lets the report take the analysis type that ran.
  sub->add_option("--analysis", args->options.analysis,
                  "QTL analysis type to report (default: the one that ran)")
      ->check(CLI::IsMember({1, 2}));
  sub->add_option("--level", args->options.level, "Probability of the intervals")
      ->default_val(0.95)
      ->check(CLI::Range(0.0, 1.0));
  sub->add_option("--min-prob", args->options.minProb,
                  "Smallest posterior probability of a listed region")
      ->default_val(0.1)
      ->check(CLI::Range(0.0, 1.0));
  sub->add_option("--burn", args->options.burn, "Saved samples to drop at the start of every chain")
      ->default_val(0)
      ->check(cli::atLeast(0));
  sub->add_option("--reference-founder", args->options.referenceFounder,
                  "Also give each founder's allele value minus founder K's (contrasts.tsv)")
      ->check(cli::atLeast(0));
  sub->add_flag("--draws", args->options.draws,
                "Also write draws.csv: every saved sample's fixed-dimension quantities");
  // The version flag is repeated so -V also works after "report".
  sub->set_version_flag("-V,--version", std::string("ormandel ") + ORMANDEL_VERSION);
  sub->callback([args, &status] { status = runReport(*args); });
}

}  // namespace ormandel
