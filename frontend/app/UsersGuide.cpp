#include "UsersGuide.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// Keep in step with docs/users-guide.md (a test compares the two).
const char kGuide[] = R"guide(# Vellamy users' guide

Vellamy prepares and runs Bayesian QTL analyses of interconnected inbred-cross
populations. It writes the parameter files, starts the simulator `Brackwen` and
the analysis engine `Tamsell`, and draws what the engine found. All programs
exchange plain-text files in one working folder.

Two reference pages go with this guide: [file-formats.md](file-formats.md)
describes every file entry by entry (labels, units, ranges, defaults, missing
codes, numbering), and [results.md](results.md) explains how to read the
result files, the chains and the acceptance rates. Crosses kept in R/qtl's csv
layout can be turned into a ready working folder with `ormandel import-rqtl`
(see file-formats.md).

## 1. Choose a working folder

Use **File > Working Folder...** (or start Vellamy with the folder as its
argument). Every file below is read and written there. The status bar shows the
folder in use. Vellamy remembers it: the next session starts in the same folder
unless another one is given as the argument.

## 2. Prepare a pedigree

The pedigree file (`pedigree.txt` by default) names the cross type, the number
of mapping families and founder parents, and one line per family with its
number of progeny and its two founder parents (numbered from 0):

    Type_of_inbred_cross          F2

    Number_Of_mapping_families    2
    Number_Of_founder_pParents    3

    Family_1_structures       60     0     1
    Family_2_structures       60     1     2

Open it with **File > Open...** to edit it in the main window, and save it.
With real data, put the genome, F1 marker, progeny marker and trait files
beside it and go on at step 4.

## 3. Simulate data (optional)

**Simulation > Set parameters** opens the simulation dialog.

1. Check the five file names (base names of at most 8 characters; `.txt` is
   added) and the progeny type (DHL, BC1, BC2 or F2). The type and the number
   of founder parents come from the pedigree file.
2. Set the total number of chromosomes and of QTL, the total QTL heritability
   and the random number seed.
3. For each chromosome (choose it with the arrows or the "Current chr:" box)
   enter its length and number of markers and press **Confirm**.
4. For each QTL enter its chromosome, position, number of alleles and
   additive variance and press **Confirm**. The variances together must not
   exceed the heritability.
5. **Ok** writes `simuAl_in.txt` and rewrites the pedigree with the chosen
   progeny type. **Set as default** keeps these settings in `simuAl_in.def`;
   **Use default** brings them back.

Then **Simulation > Go Simulation** runs `Brackwen`, which writes the genome,
F1 marker, progeny marker and trait files.

## 4. Set the analysis parameters

**QTL analysis > Set parameters** opens the analysis dialog. Name the data
files, choose the sampler and the priors, give the number of putative QTL
and, for each, its chromosome, position, allele number and variance (press
**Confirm** for each). Keep **Save MC chain values** on to look at the chains
later. **Ok** writes `multAl_in.txt`.

## 5. Run the analysis

**QTL analysis > MCMC analysis** starts `Tamsell` in a console window inside
Vellamy. When the working folder already holds the results of an earlier
analysis, Vellamy asks first, because the new run replaces them.

The console window is the run monitor:

- the engine's output, wrapped so that every line starts at the left edge;
- a progress line and bar, "meta-run i of R, iteration x of N" (burn-in
  included) with the time left, estimated from the settings and the time
  taken so far;
- the question the program waits at, always in view, with buttons for its
  answers (for example **Yes (y)** at "End the program now (y/n)?"); other
  answers, such as numbers, are typed into the input line;
- at the end, how the program ended: "Tamsell finished successfully." in
  green, or in red the fatal message (a missing or malformed file, an
  invalid setting).


While a program runs, the status bar says so and the commands that would
start another run or change the parameter files are disabled. When the run
ends, open graph windows read their files again. The results are written to
the working folder:

- `qtI100_01.txt`, `qtI100_02.txt`, ...: the posterior QTL intensity along
  each chromosome, one line per replication (meta-run);
- `qtlVar_01.txt`, ...: the posterior share of the total variance explained
  by QTL along each chromosome (random QTL effects only);
- `mix_00M1.txt`, ...: the sampled values of every saved iteration, one file
  per meta-run and analysis type;
- `acceptRate.txt`: the acceptance rates of the moves.

## 6. Look at the posterior

**QTL analysis > Posterior graphs** draws the posterior QTL intensity (or QTL
variance, in per cent of the total variance) along one chromosome.

- Choose the chromosome and the replication with the boxes or the arrows.
- **Show all graphs** draws every replication, with a legend; **Show average
  graph** draws their mean. Replications that agree point at a real QTL.
- The intensity is the expected number of QTL per 100 cM: a peak well above
  the rest of the chromosome marks a likely QTL position.
- Every replication has its own colour, readable on white.
- The replications are those the result file holds. When it holds fewer than
  `multAl_in.txt` asks for (a run cut short, or one still going on), or more
  (the settings changed since), a line over the graph says so.
- **Save Image...** writes the graph as a PNG picture or an SVG drawing, as
  the chosen file type says, on a white background with a title naming the
  chromosome, the replication and the quantity. The folder of the last image
  is offered next time, also in later sessions.
- **Genome-wide view...** draws all chromosomes side by side on one scale,
  with the chromosome boundaries and the marker positions of the genome file
  ticked under the axis, for one replication or their average.


## 7. Look at the chains

**QTL analysis > Markov chains** plots one sampled parameter against the
saved-sample number, in blue, over its running mean in red. "QTL variance" is
the square of the standard deviation `Sig(q)` that the chain file holds. Type the chain
file's base name (for example `mix_00M1`) or use **Browse**, then choose the
parameter: family means (analysis without QTL), QTL positions, QTL variances,
numbers of alleles, founder allele values, or residual variances. Choices the
file does not hold are disabled. Use the arrows to step through the QTL,
families or founders.

A chain that wanders without settling, or whose running mean still drifts at
the end, needs a longer burn-in or more iterations.

## 8. Read the results

**Results...** in the posterior graphs window summarises the analysis of the
working folder (the same report as `ormandel report`):

- the QTL regions, each with its chromosome, span, mode, interval, posterior
  probability against the prior, Bayes factor (2 ln BF), number of alleles
  and variance;
- the posterior of the number of QTL against its prior;
- for the chosen region, the founder effects with their intervals and the
  founder-sharing heat map (the probability that two founders carry the same
  allele);
- the convergence verdict, in green when the chains agree, otherwise what to
  run longer.

**Save report...** writes the report folder (tables, `summary.json` and
`report.html`).

)guide";

}  // namespace

QString usersGuideText() {
  return QString::fromUtf8(kGuide);
}

void showUsersGuide(QWidget* parent) {
  QDialog dlg(parent);
  dlg.setWindowTitle(QStringLiteral("Users' Guide"));
  auto* layout = new QVBoxLayout(&dlg);
  auto* text = new QTextBrowser(&dlg);
  text->setReadOnly(true);
  text->setOpenLinks(false);
  text->setMarkdown(usersGuideText());
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dlg);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  layout->addWidget(buttons);
  dlg.resize(720, 640);
  dlg.exec();
}
