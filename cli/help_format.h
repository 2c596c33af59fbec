// Help text laid out for an 80-column terminal: options in a first column,
// their descriptions wrapped beside it with a hanging indent, and the
// program's description wrapped as a paragraph (the layout of GNU programs).
// Also the checks of counts shared by the programs' options, whose messages
// stay short.
#pragma once

#include <CLI/CLI.hpp>
#include <cstddef>
#include <string>
#include <string_view>

namespace cli {

// Width of the help text and of its first column.
inline constexpr std::size_t kHelpWidth = 80;
inline constexpr std::size_t kHelpFirstColumn = 26;

// text broken into lines of at most width characters at blanks (a longer
// word stands alone); line ends in text are kept.
std::string wrapText(std::string_view text, std::size_t width);

// The formatter of the layout above.
class WrappedHelp : public CLI::Formatter {
 public:
  WrappedHelp();
  std::string make_option(const CLI::Option* opt, bool isPositional) const override;
  std::string make_subcommand(const CLI::App* sub) const override;
  std::string make_description(const CLI::App* app) const override;
};

// Gives app (and the subcommands added to it later) the wrapped layout.
void useWrappedHelp(CLI::App& app);

// A whole number of at least min, with a message that says so.
CLI::Validator atLeast(int min);

}  // namespace cli
