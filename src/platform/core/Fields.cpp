#include "platform/core/Fields.h"

#include <cxxabi.h>

#include <cstdlib>

namespace lf::platform {

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = (status == 0 && d) ? d : type.name();
  std::free(d);
  // Drop namespaces: messages name the type as designers know it.
  if (auto colon = out.rfind("::"); colon != std::string::npos) out = out.substr(colon + 2);
  return out;
}

}  // namespace lf::platform
