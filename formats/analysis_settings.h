// The analysis parameter file "multAl_in.txt" and the front end's default
// file "multAl_in.def": the settings record with its defaults, the entry
// labels, the reader of each file, the writer and the checks of the settings.
// The default file spells entry 16's label in lower case and adds the
// chromosome of each QTL after the variances; only the front end writes and
// reads it, with the same conditions but without the range checks.
//
// The file is a stream of tokens: each entry is one label token (read and
// skipped, its spelling not checked) followed by its value or list of values.
// Optional entries are read only under their conditions; a setting that is
// not read keeps its default. Letters are stored in lower case.
//
// The engine reads the file in three stages because the console dialogue
// comes between them: the head (file names to the allele-number prior), then
// the pedigree file is opened, then the body (genome layout to bin width),
// then the run-length re-entry on the console, then the seed.
#pragma once

#include <array>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "formats/codes.h"
#include "formats/paramlines.h"
#include "formats/status.h"
#include "formats/tokens.h"

namespace formats {

inline constexpr const char* kSettingsFile = "multAl_in.txt";
inline constexpr const char* kDefaultSettingsFile = "multAl_in.def";

// Which of the two files.
enum class SettingsFileKind {
  run,       // "multAl_in.txt", read by the engine
  defaults,  // "multAl_in.def", the dialog's saved defaults
};

// At most this many putative QTL in all.
inline constexpr int kMaxPutativeQtl = 30;
// Longest chromosome, cM: keeps the posterior bins of a chromosome countable.
inline constexpr double kMaxChrLen = 100000.0;
// Most meta-runs of one run.
inline constexpr int kMaxMeta = 10000;
// Most sweeps of one analysis (burn-in plus iterations), the largest int.
inline constexpr long long kMaxSweeps = 2147483647LL;
// A change radius is at most this many times the upper bound of its walk.
inline constexpr double kRadiusFactor = 100.0;

// Field widths as the front end writes the file: a scalar entry's label is
// left-justified in kScalarLabelWidth characters and followed by its value; a
// list entry's label in kListLabelWidth, followed by its elements, each
// right-justified in kElemWidth characters and always after at least one blank.
inline constexpr int kScalarLabelWidth = 41;
inline constexpr int kListLabelWidth = 36;
inline constexpr int kElemWidth = kListElemWidth;

// Entry labels in file order. The reader skips labels without checking them.
inline constexpr const char kLabelGenomeFile[] = "genome_File";
inline constexpr const char kLabelF1MarkerFile[] = "f1_marker_File";
inline constexpr const char kLabelProgenyMarkerFile[] = "DH_marker_File";
inline constexpr const char kLabelTraitFile[] = "DH_trait_File";
inline constexpr const char kLabelPedigreeFile[] = "pedigree_File";
inline constexpr const char kLabelCrossType[] = "Type_of_inbred_crosses";
inline constexpr const char kLabelMcmcType[] = "Type_of_MCMC(1_M-H/2_Gibbs_sampling)";
inline constexpr const char kLabelRadAlVal[] = "__if'1'_Chng_rad_of_allele_values";
inline constexpr const char kLabelMaxFamMean[] = "__if'1'_Max_bound_of_family_means";
inline constexpr const char kLabelRadFamMean[] = "__if'1'_Chng_rad_of_family_means";
inline constexpr const char kLabelMaxFamVar[] = "__if'1'_Max_bound_of_family_vars";
inline constexpr const char kLabelRadFamVar[] = "__if'1'_Chng_radius_of_family_vars";
inline constexpr const char kLabelQtlModel[] = "QTL_model_(r/f:_random_Vs_fixed)";
inline constexpr const char kLabelMaxQtlVar[] = "__if'random'_Maximum_QTL_Variance";
inline constexpr const char kLabelRadQtlVar[] = "__if'random'_Change_rad_of_QTL_Var";
inline constexpr const char kLabelVarQtlNum[] = "Variable_QTL_number_(y/n)";
inline constexpr const char kLabelVarQtlNumDef[] = "Variable_qtl_number_(y/n)";
inline constexpr const char kLabelPriorType[] = "__if'y'_Prior_type_(p=Pois/u=Unif)";
inline constexpr const char kLabelPoissonMean[] = "__if'Poisson'_Give_Poisson_mean";
inline constexpr const char kLabelVarAlNum[] = "Variable_Allele_number_(y/n)";
inline constexpr const char kLabelNChr[] = "Number_Of_Chromosomes";
inline constexpr const char kLabelChrLen[] = "__Length_of__Chromosomes";
inline constexpr const char kLabelMarkPerChr[] = "__Number_of_mrks_per_chr";
inline constexpr const char kLabelQtlPerChr[] = "__Putative_QTLs_on_each_chr";
inline constexpr const char kLabelQtlPos[] = "__Priors_for_QTL_Position";
inline constexpr const char kLabelAlleleNum[] = "__Priors_for_allele_number";
inline constexpr const char kLabelQtlVar[] = "__Priors_for_Additive_variance";
inline constexpr const char kLabelQtlChrDef[] = "__Which_chromosome_it_is_on";
inline constexpr const char kLabelOverdisperse[] = "Overdisperse_starting_MCMC(y/n)";
inline constexpr const char kLabelSingleVar[] = "Single_family_variance_(y/n)";
inline constexpr const char kLabelMissingMarkers[] = "Missing_markers_gtypes_(y/n)";
inline constexpr const char kLabelSaveMix[] = "Save_Markov_chain_values->MixFile(y/n)";
inline constexpr const char kLabelSaveMCerr[] = "Save_100th_MCMC_means->MCerrFile(y/n)";
inline constexpr const char kLabelAnalysisTypes[] = "Type_of_analysis_(e_g___1_1_0)";
inline constexpr const char kLabelNMeta[] = "Number_of_meta_iterations";
inline constexpr const char kLabelBurnIn[] = "Number_of_burnIn_iterations";
inline constexpr const char kLabelNIter[] = "Number_of_total_iterations";
inline constexpr const char kLabelThin[] = "Number_Of_iterations_per_Save";
inline constexpr const char kLabelRadQPos[] = "Change_radius_of_QTL_positions";
inline constexpr const char kLabelBinRes[] = "Map_resolution_(bin_in_cM)";
inline constexpr const char kLabelSeed[] = "Seed_for_generating_random_numbers";

// Labels of the extension entries that may follow the seed (see
// formats/extensions.h).
inline constexpr const char kExtSecondarySeed[] = "Secondary_seed";
inline constexpr const char kExtBetterMixing[] = "Better_mixing_(y/n)";
inline constexpr const char kExtCovariateFile[] = "Covariate_file";

// Settings beyond the fixed entries; each default is what a file without the
// entry means.
struct AnalysisExtensions {
  // Seed of the secondary stream (chi-square draws of Gibbs sampling); 0: the
  // stream starts unseeded, as without the entry. Any other int seeds it.
  int secondarySeed = 0;
  bool betterMixing = false;  // the sampler's mixing aids are switched on
  std::string covariateFile;  // covariate file of the progeny; empty: none
};

// The settings record. Letters are held in lower case (the file may use
// either case).
struct AnalysisSettings {
  // Data files, names as given in the parameter file.
  std::string genomeFile;
  std::string f1MarkerFile;
  std::string progenyMarkerFile;
  std::string traitFile;
  std::string pedigreeFile;

  CrossType crossType = CrossType::F2;               // read; the default is never used
  McmcType mcmcType = McmcType::metropolisHastings;  // read; the default is never used

  // Metropolis-Hastings walks (read only under Metropolis-Hastings).
  double radAlVal = 0.1;      // radius of change of allele values
  double maxFamMean = 100.0;  // upper bound of family means
  double radFamMean = 0.5;    // radius of change of family means
  double maxFamVar = 100.0;   // upper bound of family variances
  double radFamVar = 0.1;     // radius of change of family variances

  char qtlModel = 'f';       // 'r' random QTL effects, else fixed
  double maxQtlVar = 100.0;  // upper bound of a QTL's allele standard deviation
  double radQtlVar = 0.1;    // radius of change of that standard deviation

  char varQtlNum = 'y';     // 'y' the number of QTL is sampled
  char qtlNumPrior = 'p';   // 'p' Poisson, else uniform
  double qtlNumMean = 6.0;  // Poisson mean of the number of QTL

  char varAlNum = 'n';     // 'y' the number of alleles is sampled
  char alNumPrior = 'p';   // 'p' Poisson, else uniform
  double alNumMean = 4.0;  // Poisson mean of the number of alleles

  // Genome as declared in the parameter file.
  int nChr = 0;
  std::vector<double> chrLen;    // [nChr] cM
  std::vector<int> nMarkPerChr;  // [nChr]
  std::vector<int> nQtlPerChr;   // [nChr] putative QTL per chromosome

  // Putative QTL in reading order (by chromosome, then as listed).
  int nQTL = 0;                 // sum of nQtlPerChr, 0 .. 30
  std::vector<int> qtlChr;      // [nQTL] 0-based chromosome
  std::vector<double> qDist;    // [nQTL] position within the chromosome, cM
  std::vector<double> qGenPos;  // [nQTL] position on the concatenated genome, cM
  std::vector<double> nAl;      // [nQTL] starting number of alleles
  std::vector<double> qtlVar;   // [nQTL] prior additive variances as the file gives them
  std::vector<double> sigQ;     // [nQTL] square roots of the prior variances

  char overdisperse = 'y';
  char singleVar = 'y';
  char missingMarkers = 'n';
  char saveMix = 'n';
  char saveMCerr = 'n';

  std::array<int, kAnalysisTypeCount> aTypeOn{};  // [AnalysisType] non-zero enables the type
  int nMeta = 0;
  int burnIn = 0;
  int nIter = 0;  // iterations after burn-in
  int thin = 0;
  double radQPos = 100.0;  // radius of change of QTL positions, cM
  int binRes = 0;          // posterior bin width, cM
  int seed = 0;

  AnalysisExtensions ext;  // the extension entries after the seed

  // Fixed settings, not read from the file.
  double alNumProb = 1.0;   // attempt probability of the allele-number move
  double newAlScale = 1.0;  // scale of a new allele value's proposal relative to sigQ
  double cnfProb = 1.0;     // attempt probability of the configuration move

  bool metropolisHastings() const { return mcmcType == McmcType::metropolisHastings; }
  bool gibbs() const { return mcmcType == McmcType::gibbs; }
  bool randomModel() const { return qtlModel == 'r'; }
  bool variableQtlNum() const { return varQtlNum == 'y'; }
  bool variableAlNum() const { return varAlNum == 'y'; }
  bool singleVariance() const { return singleVar == 'y'; }
};

// The conditions the reader checks that a dialog also checks before it
// writes, so that the front end refuses exactly what the engine refuses.
// A change radius of a walk over (0, upper]: above 0, at most kRadiusFactor x upper.
bool radiusFits(double radius, double upper);
// A QTL position on its chromosome: 0 .. chrLen.
bool positionFits(double pos, double chrLen);

// Data file names through the allele-number prior. When both the QTL number
// and the allele number are to vary, the allele number is fixed and a CAUTION
// line is printed on out.
Status readSettingsHead(TokenReader& tok, AnalysisSettings& set, std::ostream& out);

// Chromosomes, putative QTL, switches, analysis types, run lengths, the
// radius of QTL positions and the bin width, with their range checks.
Status readSettingsBody(TokenReader& tok, AnalysisSettings& set);

// The seed of the random number generator.
Status readSeed(TokenReader& tok, AnalysisSettings& set);

// The extension entries after the seed, up to the end of the file (see
// formats/extensions.h); settings without an entry keep their defaults.
Status readSettingsExtensions(TokenReader& tok, AnalysisSettings& set);

// The lines of the extension entries whose values differ from their
// defaults, in a fixed order; empty when there are none.
std::string settingsExtensionsText(const AnalysisExtensions& ext);

// The extension entries that settingsExtensionsText would write with a
// value the reader refuses: each entry's label and the reader's text about
// it ("the entry "LABEL" must not be 0"), in the writer's order.
std::vector<std::pair<const char*, std::string>> settingsExtensionsProblems(
    const AnalysisExtensions& ext);

// The whole default file (extension entries included), with the conditions of the analysis file but
// none of its range checks (the dialog saves what it holds): any cross type, any sampler value
// other than 1 reads as Gibbs sampling (2), the allele-number prior is kept when both numbers vary,
// and qtlChr comes from the file's chromosome list. Counts must still be at least 0, so that the
// lists can be read, and each listed chromosome 1 .. nChr.
Status readDefaultSettings(TokenReader& tok, AnalysisSettings& set);

// The text of either file as the dialog writes it, one entry per line with
// the optional entries under their conditions and the empty lines of the
// layout. Lists are written as the record holds them: the chromosome lists
// over nChr, the QTL lists (qDist, nAl, qtlVar and, in the default file,
// qtlChr + 1) over their own length. Whole allele numbers and the allele
// Poisson mean are written as integers.
// Chromosome lengths and QTL positions are written with fmtReal as the dialog
// holds them, or with MapReals::exact when they come from a map in full
// precision (an imported data set), so that they read back unchanged.
enum class MapReals { dialog, exact };
std::string settingsText(const AnalysisSettings& set, SettingsFileKind kind,
                         MapReals map = MapReals::dialog);

// Checks of the run lengths that may change at the console: thin >= 1,
// nIter >= thin, bin width x nIter >= 100 when a QTL analysis is enabled,
// nIter >= 100 x thin when the Monte-Carlo error file is asked for.
// source names the origin of the values in the message.
Status checkRunLengths(const AnalysisSettings& set, const std::string& source);

// The burn-in conditions that the console would otherwise ask to re-enter
// (burn-in a multiple of thin, at least 10 saves of burn-in), for runs that
// never read the console. source names the settings file in the message.
// REQUIRES: thin >= 1 (checkRunLengths passed).
Status checkBurnInForBatch(const AnalysisSettings& set, const std::string& source);

// Checks of the putative QTL that need the number of founders: with a
// multi-allelic analysis enabled, every allele number is whole and 1 .. nPar.
Status checkAlleleNumbers(const AnalysisSettings& set, int nPar);

}  // namespace formats
