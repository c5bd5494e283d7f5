#pragma once
// One broken designer rule: where it is written (file and JSON path) and
// what is wrong there.
#include <string>

namespace lf {

struct Finding {
  std::string check;  // the rule that found it
  std::string where;  // "content/scenes/Level.json: /objects/9/components/0/waypoints"
  std::string what;   // guard "Bank/Guards/Night" has no eyes
  std::string Line() const { return where + ": " + what; }
};

}  // namespace lf
