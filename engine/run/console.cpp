/*
 * Implements the console prompts and the integer reader. When numerics::isBatchConsole reports the
 * output stream as a batch console, the prompts read nothing, and endPrompt still announces that
 * the iterations are done.
 */
#include "engine/run/console.h"

#include <istream>
#include <ostream>
#include <string>

#include "formats/tokens.h"
#include "numerics/console_mode.h"

namespace engine {

using formats::parseInt;

void quitPrompt(std::istream& in, std::ostream& out) {
  if (numerics::isBatchConsole(out)) return;  // the message already ends its line
  out << "\n  Quit the program now? " << std::flush;
  char c = 0;
  // When the first character is 'n', a second one is read; a failed read stops at once without
  // looping.
  if (in >> c && c == 'n') in >> c;
}

void endPrompt(std::istream& in, std::ostream& out) {
  if (numerics::isBatchConsole(out)) {
    out << "\nMCMC iterations done.\n" << std::flush;
    return;
  }
  while (true) {
    out << "\nMCMC iterations done. End the program now (y/n)? " << std::flush;
    char c = 0;
    if (!(in >> c) || c == 'y' || c == 'Y') return;
  }
}

std::optional<int> readConsoleInt(std::istream& in) {
  std::string token;
  int value = 0;
  if (!(in >> token) || !parseInt(token, value)) return std::nullopt;
  return value;
}

}  // namespace engine
