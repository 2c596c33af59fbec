/*
 * Builds the page's glossary section from a fixed table of terms. Each entry becomes one
 * definition-list pair, a dt for the word and a dd for its meaning, in the order the table lists
 * them. Nothing is read at run time, so every report carries the same glossary.
 */
#include "report/glossary.h"

namespace report {

namespace {

// One glossary entry. Both members point at string literals with static storage, so the table owns
// nothing and needs no cleanup.
struct Term {
  const char* word;     // as the page writes it
  const char* meaning;  // HTML-safe plain text
};

// The order here is the order on the page. glossaryHtml joins word and meaning into the page
// without escaping, so any character HTML treats specially must already be written as an entity,
// as "&gt;=" is in the Bayes factor entry.
constexpr Term kTerms[] = {
    {"QTL intensity",
     "How many QTL the posterior puts in each stretch of the genome: the mean number of QTL "
     "per 100 cM in each bin over the saved samples. A peak well above the dashed prior line "
     "marks a likely QTL; the regions table gives the expected number of QTL in each region."},
    {"Allele-effect variance",
     "The sampler's scale of a QTL's allele values (Sig(q)^2, random QTL effects only): how far "
     "apart the alleles of a QTL tend to lie. It is not a share of the trait's variance and can "
     "exceed it."},
    {"Variance explained",
     "The share of the trait's variance within families that a QTL accounts for: the variance "
     "of its genotypic values among the progeny of each family under its cross type, pooled over "
     "the families, over the pooled variance of the trait. 0.2 means a fifth of the variation "
     "among sibs."},
    {"Bayes factor (2 ln BF)",
     "How much the data change the odds of one hypothesis against another (a QTL in the region "
     "against none; k QTL against k - 1), on twice the natural-log scale: above 2 positive, "
     "above 6 strong, above 10 very strong evidence; a negative value is evidence of the same "
     "strength the other way. &gt;= marks a bound: every sample agreed, so the value says only "
     "as much as the number of samples can. NA: fewer than 10 samples on one side."},
    {"HPD interval and region span",
     "The region's span is the stretch of bins whose intensity stands above the prior; the HPD "
     "(highest posterior density) interval is the shortest stretch inside it that holds the "
     "chosen share (say 95%) of the sampled QTL positions: the support interval of the QTL's "
     "position."},
    {"R-hat",
     "Whether independent chains (and the halves of each chain) agree: near 1 they sample the "
     "same posterior; 1.01 or more means they still disagree and the run should be longer."},
    {"Bulk and tail ESS",
     "Effective sample size: how many independent draws the correlated samples are worth, for "
     "the centre of the posterior (bulk: means, medians) and for its tails (tail: the ends of "
     "the intervals). Below 400 the numbers on the page are rough."},
    {"Founder sharing (p_same)",
     "The posterior probability that two founders carry the same allele of a QTL, given that "
     "the QTL is there: near 1 they are alike at this locus, near 0 they differ."},
};

}  // namespace

// Adds each entry as raw text: a word or meaning holding "<" or "&" would reach the page
// unchanged.
std::string glossaryHtml() {
  std::string s = "<h2>Glossary</h2>\n<dl class=\"glossary\">";
  for (const Term& t : kTerms)
    s += std::string("<dt>") + t.word + "</dt><dd>" + t.meaning + "</dd>";
  // The trailing newline keeps the next section on a line of its own in the page source.
  return s + "</dl>\n";
}

}  // namespace report
