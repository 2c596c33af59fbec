// The page's glossary: the words the report uses, in plain terms for a
// geneticist who does not work with samplers.
#pragma once

#include <string>

namespace report {

// The glossary section of the page (a heading and a definition list).
std::string glossaryHtml();

}  // namespace report
