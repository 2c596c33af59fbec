/*
 * Builds the about box as a vertical stack of fixed text labels above a single Ok button. Pressing
 * Ok accepts the dialog, so exec() returns QDialog::Accepted; the box offers no cancel button.
 */
#include "AboutDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("About Vellamy"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Vellamy Version 1.10"), this));
  layout->addWidget(new QLabel(
      QStringLiteral("ORMANDEL: Bayesian analysis of QTL in interconnected populations"), this));
  layout->addWidget(new QLabel(QStringLiteral("Copyright (C) 2026 the Ormandel developers"), this));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}
