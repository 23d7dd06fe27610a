/*
 * Turns a local server's command line into its port, data directory and testing switch, or into an
 * exit code once the usage has been printed.
 */
#include "ServerMain.h"

#include <cstdlib>

namespace servermain {

namespace {
int Usage(const char* program, const char* usage, const std::string& why) {
  std::fprintf(stderr, "%s: %s\n%s", program, why.c_str(), usage);
  return 2;
}
}  // namespace

int Parse(const char* program, const char* usage, int argc, char** argv, Options& out) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(usage, stdout);
      return 0;
    }
    if (a == "--testing") {
      out.Testing = true;
    } else if ((a == "--port" || a == "--data") && i + 1 < argc) {
      const std::string v = argv[++i];
      if (a == "--port") {
        char* end = nullptr;
        const long n = std::strtol(v.c_str(), &end, 10);
        // "80x" leaves end at the "x" and is refused; an empty value needs its own test, as end is
        // then at the terminator.
        if (v.empty() || *end != '\0' || n < 0 || n > 65535)
          return Usage(program, usage, "--port takes a port number from 0 to 65535");
        out.Port = static_cast<int>(n);
      } else {
        out.Data = v;
      }
    } else {
      // Also reached by --port or --data as the last argument.
      return Usage(program, usage, "unknown option or missing value: \"" + a + "\"");
    }
  }
  // Port 0 passes.
  if (out.Port < 0) return Usage(program, usage, "--port is needed");
  if (out.Data.empty()) return Usage(program, usage, "--data is needed");
  return -1;
}

}  // namespace servermain
