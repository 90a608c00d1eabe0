// DemoOptions.h - what a run of xlator_demo is told: its options and budgets.
//
// main fills both from the registered variables, each of which a command-line
// option can set. The budgets are the limits that numbers written in a DXF file
// can drive: a count in a file (vertices, array columns and rows, nesting,
// blocks that insert blocks) never drives allocation, loops or depth
// unchecked, and an input that goes over a budget is that input's error.
#pragma once
#include <string>

namespace xlator_demo {

struct DemoBudgets {
  // Entities placed per input, blocks expanded, a polyline counting one per
  // vertex (XLATOR_DEMO_MAX_PLACED, --max-placed).
  long maxPlaced = 10000000;
  // Blocks nested in blocks through INSERT (XLATOR_DEMO_MAX_DEPTH, --max-depth).
  long maxDepth = 100;
  // Vertices of one polyline, and any other count of items one entity declares
  // (spline knots and points, leader vertices) (XLATOR_DEMO_MAX_VERTICES,
  // --max-vertices); at most kMaxVerticesLimit, since dxflib allocates an
  // array of int size for a declared count.
  long maxVertices = 1000000;
};
constexpr long kMaxVerticesLimit = 100000000;

struct DemoOptions {
  double tolerance = 1e-6;     // relative connection tolerance handed to the wire operator
  std::string selector;        // entities to dump in full, e.g. "i3.k1A2" (k: the handle, hexadecimal)
  std::string outputDirectory; // where the text files of refused entities go
  bool save = true;            // save bodies and refused curves
  DemoBudgets budgets;
};

} // namespace xlator_demo
