// For tests: switches the C library's number conventions (LC_NUMERIC) to a
// locale whose decimal mark is a comma, as a desktop session in German or
// French does (the front end takes LC_NUMERIC from the environment), and
// restores the previous conventions when it goes out of scope.
#pragma once

#include <clocale>
#include <string>

namespace numerics {

class CommaLocale {
 public:
  CommaLocale() {
    const char* now = std::setlocale(LC_NUMERIC, nullptr);
    saved_ = now ? now : "C";
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8",
                             "nl_NL.UTF-8", "it_IT.UTF-8", "es_ES.UTF-8", "ru_RU.UTF-8"}) {
      if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',') {
        active_ = true;
        return;
      }
    }
    std::setlocale(LC_NUMERIC, saved_.c_str());
  }
  ~CommaLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  // False when no such locale is installed; the test then says it skipped.
  bool active() const { return active_; }
  static constexpr const char* kMissing =
      "no locale with a decimal comma is installed (tools/install-deps.sh generates de_DE.UTF-8)";

 private:
  std::string saved_;
  bool active_ = false;
};

}  // namespace numerics
