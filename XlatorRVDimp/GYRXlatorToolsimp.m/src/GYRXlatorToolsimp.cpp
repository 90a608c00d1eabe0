/*
 * Defines a single function that takes no arguments and returns 1.
 */
#include "GYRXlatorToolsimp.h"

int MORVANE_TRB7_INTERNAL_GYRXlatorToolsimp() {
  return 1;
}
