// ormandel scan: the classical genome scan of an analysis folder (LOD curve
// by Haley-Knott regression, permutation thresholds, peaks). Writes
// scan.tsv, peaks.tsv, summary.json and scan.html to FOLDER/scan.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "cli/console_options.h"
#include "cli/help_format.h"
#include "ormandel/commands.h"
#include "scan/scan.h"
#include "scan/writers.h"

namespace ormandel {

namespace {

struct ScanArgs {
  // The current folder when FOLDER is not given.
  std::string folder = ".";
  std::string out;
  std::string model = "family";
  scan::ScanOptions options;
  int jobs = 0;  // 0: the number of cores
};

int runScanCommand(const ScanArgs& a) {
  // A folder that fails the check exits 1 before any scan work.
  if (std::string e = cli::checkFolder(a.folder); !e.empty()) {
    std::cerr << "ormandel scan: " << e << "\n";
    return 1;
  }
  scan::ScanOptions options = a.options;
  // The option check allows only "family" or "founder", so any value other than "founder" means
  // the family model.
  options.model = a.model == "founder" ? scan::Model::founder : scan::Model::family;
  const unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the core count is unknown, and then one thread is used.
  // For example, jobs 0 on 8 cores gives 8 threads.
  options.jobs = a.jobs > 0 ? a.jobs : (cores > 0 ? static_cast<int>(cores) : 1);
  scan::ScanResult r;
  if (std::string e = scan::runScan(a.folder, options, r); !e.empty()) {
    std::cerr << "ormandel scan: " << e << "\n";
    return 1;
  }
  const std::filesystem::path out =
      a.out.empty() ? std::filesystem::path(a.folder) / "scan" : std::filesystem::path(a.out);
  // The files are written before the summary is printed, so a write error leaves only the error
  // line on the console.
  if (std::string e = scan::writeScanFiles(r, out); !e.empty()) {
    std::cerr << "ormandel scan: " << e << "\n";
    return 1;
  }
  std::cout << "Genome scan (" << scan::modelName(options.model) << " model): " << r.nInd
            << " progeny in " << r.nFam << " families, " << r.pos.size() << " positions\n";
  if (!r.covLabels.empty()) {
    std::cout << "Covariates from " << r.covariateFile << ":";
    for (const std::string& label : r.covLabels) std::cout << " " << label;
    std::cout << " (in the null model and at every position)\n";
    // Printed only when covariates were fitted and some progeny lacked a value.
    if (r.nLeftOut > 0)
      std::cout << "Note: " << r.nLeftOut
                << " progeny with a missing covariate value are left out\n";
  }
  // Thresholds are printed only when permutations ran, so --perm 0 skips this line.
  if (options.nPerm > 0)
    std::cout << "Thresholds from " << options.nPerm << " permutations: 5% "
              << scan::fmtLod(r.threshold5) << ", 10% " << scan::fmtLod(r.threshold10) << "\n";
  // p.chr counts from 0 and is printed from 1. p.index indexes both r.pos and r.markerName.
  for (const scan::Peak& p : r.peaks)
    std::cout << "Peak on chromosome " << p.chr + 1 << " at " << scan::fmtCM(r.pos[p.index].cM)
              << " cM (" << r.markerName[p.index] << "), LOD " << scan::fmtLod(p.lod)
              << ", support " << scan::fmtCM(p.lowCM) << " - " << scan::fmtCM(p.highCM) << " cM\n";
  std::cout << "Scan written to " << out.string() << "\n";
  return 0;
}

}  // namespace

void addScanCommand(CLI::App& app, int& status) {
  CLI::App* sub = app.add_subcommand(
      "scan", "Classical genome scan: LOD curve by Haley-Knott regression, permutation thresholds");
  // Captured by the callback through the shared_ptr, so the fields bound below stay valid.
  auto a = std::make_shared<ScanArgs>();
  sub->add_option("FOLDER", a->folder, "Folder of the analysis (multAl_in.txt); default: current");
  sub->add_option("--model", a->model,
                  "family: effects within each family; founder: one effect per founder allele")
      ->default_val("family")
      ->check(CLI::IsMember({"family", "founder"}));
  sub->add_option("--perm", a->options.nPerm, "Permutations for the thresholds (0: none)")
      ->default_val(1000)
      ->check(CLI::Range(0, 1000000));
  sub->add_option("--step", a->options.stepCM, "Grid step in cM (0: markers only)")
      ->default_val(1.0)
      ->check(CLI::Range(0.0, 1000.0));
  sub->add_option("--error-prob", a->options.errorProb, "Genotyping error probability")
      ->default_val(1e-4)
      ->check(CLI::Range(0.0, 0.5));
  // On the command line --jobs must be at least 1; 0 exists only as the built-in default meaning
  // the number of cores.
  sub->add_option("-j,--jobs", a->jobs,
                  "Threads for the permutations (default: the number of cores)")
      ->check(cli::atLeast(1));
  sub->add_option("--out", a->out, "Output folder (default: FOLDER/scan)");
  sub->set_version_flag("-V,--version", std::string("ormandel ") + ORMANDEL_VERSION);
  sub->callback([a, &status] { status = runScanCommand(*a); });
}

}  // namespace ormandel
