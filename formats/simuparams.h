// The simulation parameter file "simuAl_in.txt" that the simulator reads, and
// its companion "simuAl_in.def" that only the simulation dialog writes and
// reads: labels, field widths, the entries present only under a condition,
// the reader with its checks, and the writer.
//
// Layout, one entry per line: a label token, then its value or values. The
// reader skips every label without comparing it, so only the order matters.
// Labels of the single-valued entries (file names up to the number of
// chromosomes) fill a 32-character field, those of the per-chromosome and
// per-QTL lists a 27-character field; list elements are right-aligned in 6
// characters. Empty lines follow the pedigree name, the switch for log files
// and the residual variance.
//
// Conditional entries: the allele value file name follows its switch only
// when the switch is on, and so does the allele configuration file name. The
// default file adds the cross-type code (followed by an empty line) after
// the pedigree file name; its file names carry no ".txt".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/tokens.h"

namespace formats {

inline constexpr char kSimuParamFileName[] = "simuAl_in.txt";
inline constexpr char kSimuDefaultFileName[] = "simuAl_in.def";

// Label fields: single-valued entries, and the per-chromosome and per-QTL lists.
inline constexpr int kSimuScalarLabelWidth = 32;
inline constexpr int kSimuListLabelWidth = 27;

// The labels in file order, spelled as the simulator has always read them.
inline constexpr char kSimuGenomeLabel[] = "Genome_infomation_file";
inline constexpr char kSimuF1Label[] = "F1_marker_genotype_file";
inline constexpr char kSimuMarkerLabel[] = "Progeny_marker_file";
inline constexpr char kSimuTraitLabel[] = "Progeny_trait__file";
inline constexpr char kSimuPedigreeLabel[] = "Pedigree_structure_file";
inline constexpr char kSimuCrossLabel[] = "Type_of_inbred_crosses";  // default file only
inline constexpr char kSimuSampleLabel[] = "Sample_alleles_for_parents?";
inline constexpr char kSimuValuesSwitchLabel[] = "Input_Allele_value_from_file?";
inline constexpr char kSimuValueFileLabel[] = "__IF'y'=>Allele_value_file:";
inline constexpr char kSimuConfSwitchLabel[] = "Input_Allele_conf_from_file?";
inline constexpr char kSimuConfFileLabel[] = "__IF'y'=>Allele_Config_file:";
inline constexpr char kSimuLogsLabel[] = "Save_simulaiton_log_files?";
inline constexpr char kSimuSeedLabel[] = "Random_number_generator_seed";
inline constexpr char kSimuResidualLabel[] = "Residual_phenotypic_variance";
inline constexpr char kSimuChrCountLabel[] = "Number_Of__Chromosomes";
inline constexpr char kSimuChrLenLabel[] = "Length_of__Chromosomes";
inline constexpr char kSimuMarkCountLabel[] = "Number_of_mrks_per_chr";
inline constexpr char kSimuQtlCountLabel[] = "Number_of_QTLs_per_chr";
inline constexpr char kSimuQtlPosLabel[] = "Chromo_position_of_QTL";
inline constexpr char kSimuAlleleCountLabel[] = "Number_of_alleles_at_QTL";
inline constexpr char kSimuQtlVarLabel[] = "Additive_variance_of_QTL";

// Allele counts and QTL totals above these are refused: they would only make
// tables huge.
inline constexpr int kSimuMaxAlleles = 1000000;
inline constexpr int kSimuMaxQtl = 1000000;

// Variances and allele values above these are refused: every simulated trait
// value, and the sums of their squares behind the summary, must stay finite
// (a trait value is a residual plus up to two allele values per QTL).
inline constexpr double kSimuMaxVariance = 1e200;
inline constexpr double kSimuMaxAlleleValue = 1e100;

// The ranges the reader checks, for the simulation dialog to refuse exactly
// the values the simulator refuses.
bool simuChrLengthFits(double len);                // above 0
bool simuMarkerCountFits(int n);                   // at least 1
bool simuQtlPositionFits(double pos, double len);  // 0 .. the chromosome's length
bool simuAlleleCountFits(double n);                // whole, 1 .. kSimuMaxAlleles
bool simuQtlVarFits(double v);                     // at least 0

// Which of the two files: the simulator's run file or the dialog's default file.
enum class SimuFileKind {
  run,       // "simuAl_in.txt": names as the simulator uses them
  defaults,  // "simuAl_in.def": adds the cross-type code; names without ".txt"
};

// Settings beyond the fixed entries, as extension entries after the QTL
// variances (see formats/extensions.h); each default is what a file without
// the entry means. None are defined yet.
struct SimulationExtensions {};

// The contents of either file.
struct SimulationParams {
  // Data files, names as written (plain names in the working directory,
  // kept whole).
  std::string genomeFile;    // written by the simulator: marker map
  std::string f1File;        // written: F1 marker genotypes
  std::string markerFile;    // written: progeny marker genotypes
  std::string traitFile;     // written: progeny trait values
  std::string pedigreeFile;  // read: cross type and families
  int defaultCrossCode = 0;  // default file only: 1 DHL, 2 BC1, 3 BC2, 4 F2, other values kept

  bool sampleAlleles = false;   // founders draw their QTL alleles independently
  bool valuesFromFile = false;  // allele values come from valueFile
  bool confFromFile = false;    // allele configuration comes from confFile
  bool saveLogs = false;        // write logAV.txt, logPAV.txt and logErr.txt
  std::string valueFile;        // allele value file, present when valuesFromFile
  std::string confFile;         // allele configuration file, present when confFromFile

  int seed = 0;              // seed setting of the random stream
  double residualVar = 0.0;  // residual variance of the trait, >= 0

  // Genome: chromosomes, markers and QTL. QTL belong to chromosomes by file
  // order: the first nQtlPerChr[0] to chromosome 1, and so on.
  int nChr = 0;                  // chromosomes, >= 1
  std::vector<double> chrLen;    // [nChr] length, cM, > 0
  std::vector<int> nMarkPerChr;  // [nChr] markers, >= 1
  std::vector<int> nQtlPerChr;   // [nChr] QTL, >= 0
  long long nMarkTot = 0;        // sum of nMarkPerChr (set by the reader)
  int nQtlTot = 0;               // sum of nQtlPerChr (set by the reader)
  double genomeLen = 0.0;        // running sum of chrLen (set by the reader)
  std::vector<double> qtlPos;    // [nQtlTot] position within its chromosome, cM, 0 .. length
  std::vector<int> nAllele;      // [nQtlTot] alleles of the QTL, 1 .. kSimuMaxAlleles
  std::vector<double> qtlVar;    // [nQtlTot] additive variance of the QTL, >= 0

  SimulationExtensions ext;  // the extension entries after the QTL variances
};

// The entries from the genome file name to the residual variance, in file
// order, with the conditional entries as their switches say. In a run file
// every name must be a plain name in the working directory; a switch is one
// letter, on for y or Y.
bool readSimuRunItems(TokenReader& r, SimulationParams& p, SimuFileKind kind);

// The entries from the number of chromosomes to the QTL variances, with the
// counts, lengths, positions, allele numbers and variances range-checked.
bool readSimuGenomeItems(TokenReader& r, SimulationParams& p);

// The extension entries after the QTL variances, up to the end of the file.
bool readSimuExtensions(TokenReader& r, SimulationParams& p);

// The lines of the extension entries whose values differ from their
// defaults; empty when there are none.
std::string simuExtensionsText(const SimulationExtensions& ext);

// A whole file: the three parts above.
bool readSimuParams(TokenReader& r, SimulationParams& p, SimuFileKind kind);

// The text of a file, entries as the dialog writes them. The per-QTL lists
// are written in table order; names are written as they are.
std::string simuParamsText(const SimulationParams& p, SimuFileKind kind);

// True for a plain file name in the working directory: not empty, not "."
// or "..", and without a directory separator.
bool isPlainFileName(std::string_view name);

}  // namespace formats
