/*
 * Lays out CLI11 help in a fixed 80-column shape. wrapText breaks text greedily at blanks. The
 * WrappedHelp formatter passes option, subcommand and description texts through wrapText before
 * CLI11's format_help sets them beside a 26-column first column. atLeast builds a CLI11 validator
 * for whole-number counts.
 */
#include "cli/help_format.h"

#include <memory>
#include <sstream>

namespace cli {

std::string wrapText(std::string_view text, std::size_t width) {
  std::string out;
  std::size_t lineStart = 0;  // offset in out where the current line starts
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n') {
      out += '\n';
      lineStart = out.size();
      ++i;
      continue;
    }
    // Runs of blanks collapse, and blanks at a line start vanish, since the only blank ever
    // written before a word is the one added below.
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
    const std::string_view word = text.substr(i, end - i);
    const std::size_t lineLen = out.size() - lineStart;
    // Example with width 9 and "one two three four": two fits (3+1+3=7). three would make 13, so
    // it starts a new line. four would make 10, so it starts another. A word on an empty line is
    // added whole, however long.
    if (lineLen > 0 && lineLen + 1 + word.size() > width) {
      out += '\n';
      lineStart = out.size();
    } else if (lineLen > 0) {
      out += ' ';
    }
    out += word;
    i = end;
  }
  return out;
}

WrappedHelp::WrappedHelp() {
  // Sets the first-column width the base CLI11 formatter pads option names to.
  column_width(kHelpFirstColumn);
}

std::string WrappedHelp::make_option(const CLI::Option* opt, bool isPositional) const {
  std::stringstream out;
  // Descriptions are wrapped to the 54 columns left beside the first column.
  CLI::detail::format_help(out, make_option_name(opt, isPositional) + make_option_opts(opt),
                           wrapText(make_option_desc(opt), kHelpWidth - kHelpFirstColumn),
                           kHelpFirstColumn);
  return out.str();
}

std::string WrappedHelp::make_subcommand(const CLI::App* sub) const {
  std::stringstream out;
  CLI::detail::format_help(out, sub->get_display_name(),
                           wrapText(sub->get_description(), kHelpWidth - kHelpFirstColumn),
                           kHelpFirstColumn);
  return out.str();
}

std::string WrappedHelp::make_description(const CLI::App* app) const {
  const std::string desc = app->get_description();
  if (desc.empty()) return {};
  // The program's description has no first column, so it wraps to the full 80.
  return wrapText(desc, kHelpWidth) + "\n";
}

void useWrappedHelp(CLI::App& app) {
  app.formatter(std::make_shared<WrappedHelp>());
}

CLI::Validator atLeast(int min) {
  return CLI::Validator(
      [min](std::string& value) -> std::string {
        int n = 0;
        std::size_t used = 0;
        try {
          // stoi throws for text that is no number or out of int range; setting used to 0 then
          // marks the failure.
          n = std::stoi(value, &used);
        } catch (const std::exception&) {
          used = 0;
        }
        // used != size refuses trailing characters: "2x" gives n=2 but used=1.
        if (used == 0 || used != value.size() || n < min)
          return "must be a whole number of at least " + std::to_string(min) + ", found " + value;
        return {};
      },
      "INT>=" + std::to_string(min));
}

}  // namespace cli
