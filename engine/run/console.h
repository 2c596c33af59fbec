// The engine's console prompts. None of them waits or loops at end of input.
#pragma once

#include <iosfwd>
#include <optional>

namespace engine {

// Prints a line end and "  Quit the program now? ", reads one non-blank
// character, and one more when it was 'n'.
void quitPrompt(std::istream& in, std::ostream& out);

// Prints a line end and "MCMC iterations done. End the program now (y/n)? "
// until the answer is y or Y, or the input ends.
void endPrompt(std::istream& in, std::ostream& out);

// Reads one whole number typed at the console; empty at end of input or when
// the token typed is not a whole number.
std::optional<int> readConsoleInt(std::istream& in);

}  // namespace engine
