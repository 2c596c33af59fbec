# Reference numbers of the genome scan from R/qtl (Debian's r-cran-qtl).
# Run once from the repository's top folder:
#   Rscript scan/testdata/make_reference.R
# For each cross type it simulates a small single-family cross with missing
# genotypes and traits, writes it as R/qtl csv (rqtl_TYPE.csv), and writes
# rqtl_TYPE.ref: the LOD of scanone(method = "hk") at every marker after
# calc.genoprob(step = 0, error.prob = 1e-4, map.function = "haldane"), and
# the permutation distribution's quantiles around the 5% and 10% thresholds
# (1000 permutations). rqtl_covar.csv/.ref: an F2 whose trait depends on a
# numeric covariate (weight, with missing values) and a categorical one
# (sex), scanned with scanone(..., addcovar =) on the individuals whose
# covariates are known, covariates permuted with the traits.
suppressMessages(library(qtl))
out <- "scan/testdata"
make <- function(type, seed) {
  set.seed(seed)
  map <- sim.map(len = c(60, 45), n.mar = c(7, 5), include.x = FALSE, eq.spacing = FALSE)
  for (i in seq_along(map)) {
    m <- round(map[[i]] - min(map[[i]]), 1)
    names(m) <- paste0("c", i, "m", seq_along(m))
    map[[i]] <- m
  }
  simType <- if (type == "dh") "bc" else type
  x <- sim.cross(map, type = simType, n.ind = 90, model = if (type == "f2") rbind(c(1, 25, 0.8, 0.3)) else rbind(c(1, 25, 0.8)),
                 error.prob = 0, missing.prob = 0.08)
  if (type == "dh") class(x)[1] <- "dh"
  if (type == "riself") {
    # The simulator leaves RIL traits without a QTL: add one at marker 3 of
    # chromosome 1.
    g <- x$geno[[1]]$data[, 3]
    x$pheno[, 1] <- x$pheno[, 1] + ifelse(is.na(g), 0, 0.8 * (g == 2))
  }
  # The engine wants positive family means; a constant leaves every LOD as it is.
  x$pheno[, 1] <- round(x$pheno[, 1] + 10, 3)
  x$pheno[c(5, 40), 1] <- NA
  write.cross(x, format = "csv", filestem = file.path(out, paste0("rqtl_", type)))
  x <- calc.genoprob(x, step = 0, error.prob = 1e-4, map.function = "haldane")
  s <- scanone(x, method = "hk")
  set.seed(seed + 1)
  p <- as.numeric(scanone(x, method = "hk", n.perm = 1000, verbose = FALSE))
  band <- 3 * sqrt(0.95 * 0.05 / 1000)
  q <- quantile(p, c(0.95 - band, 0.95, 0.95 + band, 0.90 - band, 0.90, 0.90 + band))
  con <- file(file.path(out, paste0("rqtl_", type, ".ref")), "w")
  writeLines(sprintf("threshold5 %.6f %.6f %.6f", q[1], q[2], q[3]), con)
  writeLines(sprintf("threshold10 %.6f %.6f %.6f", q[4], q[5], q[6]), con)
  for (k in seq_len(nrow(s)))
    writeLines(sprintf("%s %s %.4f %.6f", rownames(s)[k], s$chr[k], s$pos[k], s$lod[k]), con)
  close(con)
}
make("bc", 11)
make("f2", 12)
make("dh", 13)
make("riself", 14)

makeCovar <- function(seed) {
  set.seed(seed)
  map <- sim.map(len = c(60, 45), n.mar = c(7, 5), include.x = FALSE, eq.spacing = FALSE)
  for (i in seq_along(map)) {
    m <- round(map[[i]] - min(map[[i]]), 1)
    names(m) <- paste0("c", i, "m", seq_along(m))
    map[[i]] <- m
  }
  x <- sim.cross(map, type = "f2", n.ind = 100, model = rbind(c(2, 20, 0.5, 0.2)),
                 error.prob = 0, missing.prob = 0.08)
  n <- nind(x)
  weight <- round(rnorm(n, 30, 4), 2)
  sex <- sample(c("f", "m"), n, replace = TRUE)
  # Covariate effects, and genotypes at chromosome 1's marker 4 correlated
  # with weight, so that leaving the covariates out would mislead.
  g <- x$geno[[1]]$data[, 4]
  weight <- weight + ifelse(is.na(g), 0, 2 * (g - 2))
  x$pheno <- data.frame(phenotype = round(x$pheno[, 1] + 0.25 * (weight - 30) +
                                            ifelse(sex == "m", 1.5, 0) + 10, 3),
                        weight = weight, sex = sex)
  x$pheno$weight[c(7, 21, 60)] <- NA
  x$pheno$phenotype[c(5, 40)] <- NA
  write.cross(x, format = "csv", filestem = file.path(out, "rqtl_covar"))
  keep <- !is.na(x$pheno$weight)
  x <- subset(x, ind = keep)
  x <- calc.genoprob(x, step = 0, error.prob = 1e-4, map.function = "haldane")
  covar <- cbind(weight = x$pheno$weight, male = as.numeric(x$pheno$sex == "m"))
  s <- scanone(x, method = "hk", addcovar = covar)
  set.seed(seed + 1)
  p <- as.numeric(scanone(x, method = "hk", addcovar = covar, n.perm = 1000, verbose = FALSE))
  band <- 3 * sqrt(0.95 * 0.05 / 1000)
  q <- quantile(p, c(0.95 - band, 0.95, 0.95 + band, 0.90 - band, 0.90, 0.90 + band))
  con <- file(file.path(out, "rqtl_covar.ref"), "w")
  writeLines(sprintf("threshold5 %.6f %.6f %.6f", q[1], q[2], q[3]), con)
  writeLines(sprintf("threshold10 %.6f %.6f %.6f", q[4], q[5], q[6]), con)
  for (k in seq_len(nrow(s)))
    writeLines(sprintf("%s %s %.4f %.6f", rownames(s)[k], s$chr[k], s$pos[k], s$lod[k]), con)
  close(con)
}
makeCovar(15)
