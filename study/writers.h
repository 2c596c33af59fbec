// The files of a study in its folder: study.tsv (per true QTL and method),
// false.tsv (per method), summary.json (all of it with the binomial
// intervals) and the self-contained page study.html. Layouts in
// docs/study.md.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "study/summary.h"

namespace study {

// What the files say about the study besides the summary.
struct StudyInfo {
  std::string caseFolder;   // the case, as given
  int replicatesAsked = 0;  // --replicates
  int nPerm = 0;            // permutations of each scan
  std::vector<int> failed;  // replicates that did not finish
};

std::string studyTable(const StudySummary& s);
std::string falseTable(const StudySummary& s);
std::string summaryJson(const StudySummary& s, const StudyInfo& info);
std::string studyHtml(const StudySummary& s, const StudyInfo& info);

// Writes the four files into dir. Returns an empty string or the message.
std::string writeStudyFiles(const StudySummary& s, const StudyInfo& info,
                            const std::filesystem::path& dir);

}  // namespace study
