#pragma once
// Runs one of the content generators (tools/<name>/<name>.py) into a fresh
// folder of its own, so a test can hold what it writes against what is
// stored under content/. The folder goes when the run does.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace lf::test {

inline bool HavePython() { return std::system("command -v python3 >/dev/null 2>&1") == 0; }

inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct GeneratorRun {
  std::filesystem::path out;
  std::string command;
  int status = -1;

  explicit GeneratorRun(const std::string& name)
      : out(std::filesystem::temp_directory_path() / ("lf-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(out);
    const std::filesystem::path script =
        std::filesystem::path(LF_CONTENT_DIR).parent_path() / "tools" / name / (name + ".py");
    command = "python3 '" + script.string() + "' '" + out.string() + "' >/dev/null";
    status = std::system(command.c_str());
  }
  ~GeneratorRun() {
    std::error_code ec;
    std::filesystem::remove_all(out, ec);
  }
  GeneratorRun(const GeneratorRun&) = delete;
  GeneratorRun& operator=(const GeneratorRun&) = delete;
};

}  // namespace lf::test
