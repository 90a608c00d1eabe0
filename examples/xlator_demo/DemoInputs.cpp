// DemoInputs.cpp - inputs of xlator_demo: folders searched, lists read, the shipped drawing, shards.
#include "DemoInputs.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <sched.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace xlator_demo {
namespace {

// "PLAN.DXF" matches, while a file named just ".dxf" does not, since a leading dot does not start
// an extension.
bool IsDxf(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".dxf";
}

bool ReadLines(std::istream& in, std::vector<std::string>& given) {
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) given.push_back(line);
  // getline ends with the fail bit at the end of the input, which is normal; the bad bit stands
  // for a real read error. Lines read before such an error stay in given.
  return !in.bad();
}

// The folder of the running program; empty when the system does not say.
fs::path ProgramFolder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path();
}

} // namespace

bool CollectInputs(const std::string& given, std::vector<DemoInput>& inputs) {
  std::error_code ec;
  if (!fs::is_directory(given, ec)) {
    // Existence is not checked here, so a path that is not there also becomes an input and gives
    // true.
    inputs.push_back({given, given, false, {}});
    return true;
  }
  std::vector<DemoInput> found;
  for (fs::recursive_directory_iterator it(given, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && IsDxf(it->path()))
      found.push_back({it->path().string(), fs::relative(it->path(), given, ec).string(), true, {}});
  // Directory order is unspecified; sorting makes the order the same from run to run. The found
  // inputs are sorted apart, so those of earlier arguments keep their place.
  std::sort(found.begin(), found.end(),
            [](const DemoInput& a, const DemoInput& b) { return a.display < b.display; });
  inputs.insert(inputs.end(), found.begin(), found.end());
  return !found.empty();
}

bool ReadInputList(const std::string& from, std::vector<std::string>& given, std::string& error) {
  if (from == "-") {
    if (ReadLines(std::cin, given)) return true;
    error = "cannot read the list of inputs from standard input";
    return false;
  }
  std::error_code ec;
  std::ifstream in;
  // Opening a folder can succeed on Linux and fail at the first read, so it is left unopened and
  // reported as a folder below.
  if (!fs::is_directory(from, ec)) in.open(from, std::ios::binary);
  if (in.is_open() && ReadLines(in, given)) return true;
  // Kept before the calls below, which can change errno.
  const int number = errno;
  error = "cannot read the list of inputs \"" + from + "\"" +
          (fs::is_directory(from, ec) ? ": it is a folder"
           : number                   ? ": " + std::string(std::strerror(number))
                                      : "");
  return false;
}

std::string ShippedDrawing() {
  const fs::path folder = ProgramFolder();
  if (folder.empty()) return {};
  const fs::path drawing = (folder / XLATOR_DEMO_DATA_RELATIVE / "sample.dxf").lexically_normal();
  std::error_code ec;
  if (!fs::is_regular_file(drawing, ec)) return {};
  // Shown relative to the current folder when it lies below it (and that is not the root).
  const fs::path here = fs::current_path(ec);
  // From /home/u the drawing /home/u/data/sample.dxf is shown as data/sample.dxf; from /home/u/bin
  // the result would begin with "..", so the full path is shown.
  const fs::path shown = drawing.lexically_proximate(here);
  return ec || here == here.root_path() || shown.empty() || *shown.begin() == ".." ? drawing.string()
                                                                                   : shown.string();
}

long ShardOf(const std::string& display, long shards) {
  std::uint64_t hash = 14695981039346656037ull;
  // Read as unsigned char, since a negative char would be sign-extended and change the upper bits
  // of the hash. The multiplication wraps modulo 2^64 by design of the hash.
  for (unsigned char c : display) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  // shards must be at least 1. With 2 shards, an even hash gives shard 1 and an odd one shard 2.
  return static_cast<long>(hash % static_cast<std::uint64_t>(shards)) + 1;
}

long CoreCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The affinity mask respects limits put on the process, such as taskset's. When the call fails,
  // the count of online processors stands in, or 1 if that is unknown too.
  if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? online : 1;
}

} // namespace xlator_demo
