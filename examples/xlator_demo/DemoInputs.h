// DemoInputs.h - the inputs of a run: files and folders given, lists, the shipped drawing, shards.
//
// Each input has the path it is opened by, the name it is shown by (as given,
// or relative to the folder it was found in) and the name of its files,
// unique in the run (DemoOutputNames). A shard is chosen by the shown name
// alone, so that the same input lands in the same shard on every machine and
// in every run, whatever else is listed.
#pragma once
#include <string>
#include <vector>

namespace xlator_demo {

struct DemoInput {
  std::string path;    // to open
  std::string display; // as given, or relative to the folder given
  bool inFolder = false;
  std::string name; // of its files, unique in the run
};

// Adds given: a folder's files named *.dxf (in any case), found recursively
// and sorted by their path relative to it, or anything else as one input.
// Returns false, adding nothing, for a folder that holds no DXF drawing.
bool CollectInputs(const std::string& given, std::vector<DemoInput>& inputs);

// Appends the inputs listed in from, one per line, empty lines left out ("-":
// standard input). Returns false with error when the list cannot be read.
bool ReadInputList(const std::string& from, std::vector<std::string>& given, std::string& error);

// The drawing shipped with the demo: sample.dxf in the data folder found
// relative to the running program (installed, or in its build tree); empty
// when it is not there.
std::string ShippedDrawing();

// The shard, from 1 to shards, of an input of that shown name (FNV-1a 64 of its bytes, modulo shards).
long ShardOf(const std::string& display, long shards);

// The cores this process may run on (at least 1).
long CoreCount();

} // namespace xlator_demo
