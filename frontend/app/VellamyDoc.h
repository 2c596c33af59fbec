// The document: the text shown in the view. A new document holds the welcome
// page; a loaded file is kept byte for byte, line ends included.
#pragma once

#include <QString>

class CVellamyDoc {
 public:
  // The welcome page of a new document, one line per entry, each ended by
  // the platform's line end.
  static QString welcomeText();

  // Loads path into text (line ends shown as plain line breaks); false when
  // it cannot be read.
  bool load(const QString& path, QString* text);
  // Writes text to path with the line ends the file was loaded with; false
  // when it cannot be written completely.
  bool save(const QString& path, const QString& text);
  // Starts an untitled document.
  void reset();

  QString path() const { return filePath; }
  // "Untitled" for a new document, else the file's name.
  QString title() const;

 private:
  QString filePath;   // file the text came from or was saved to; empty when untitled
  bool crlf = false;  // the file ended its lines with carriage return and line feed
};
