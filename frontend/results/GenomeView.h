// The genome-wide view: the posterior of every chromosome side by side on one
// y scale, with the chromosome boundaries and the marker positions of the
// genome file, for one replication or the average of all. Loading and
// geometry apart from the widget, so tests need no screen.
#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "AnalysisSummary.h"
#include "PosteriorData.h"

class QPainter;

// The result files of every chromosome, for one graph kind.
struct GenomeCurves {
  std::vector<PosteriorCurves> chr;          // per chromosome (length 0 when unreadable)
  std::vector<std::vector<double>> markers;  // marker positions per chromosome
  int nRep = 0;                              // most replications of any chromosome's file
  QStringList notes;                         // what is missing, one sentence each
};

// Reads the posterior file of every chromosome of summary from dir
// (variance: "qtlVar_nn.txt", else "qtI100_nn.txt") and the marker positions
// of the genome file; what cannot be read becomes a note.
GenomeCurves loadGenomeCurves(const formats::AnalysisSettings& summary, const QString& dir,
                              bool variance);

// Where each chromosome starts on a common x axis (in cM, a small gap between
// neighbours) and where the axis ends.
struct GenomeAxis {
  std::vector<double> start;  // x of each chromosome's 0 cM
  std::vector<int> length;    // whole cM of each chromosome
  double total = 1;           // x of the axis end
};
GenomeAxis genomeAxis(const GenomeCurves& c);

// What to draw.
struct GenomeView {
  const GenomeCurves* curves = nullptr;  // null: axes only
  bool average = false;                  // the average row, else replication rep
  int rep = 0;                           // replication row (0-based)
  QString yTitle;                        // name of the graph kind
  QString title;                         // figure title, drawn at the top when set
};

// The common axis top: the largest value of the drawn rows over all
// chromosomes, rounded up as in the single-chromosome graph.
int genomeTop(const GenomeView& v);

// Paints the view into a W x H area; returns the axis top used.
int paintGenome(QPainter& p, QSize size, const GenomeView& v, const QColor& background);

class GenomePlot : public QWidget {
  Q_OBJECT
 public:
  explicit GenomePlot(QWidget* parent = nullptr);
  void setView(const GenomeView& v);
  const GenomeView& view() const { return view_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  GenomeView view_;
};
