// GYRXlatorTools.h - every family of the translator tools in one include.
#pragma once
#include "GYRXlatorBodyFactory.h"
#include "GYRXlatorDecodeTool.h"
#include "GYRXlatorInputError.h"
#include "GYRXlatorInternalError.h"
#include "GYRXlatorLengthGeomTool.h"
#include "GYRXlatorSaveQ7.h"
#include "GYRXlatorStrTools.h"
#include "GYRXlatorToolsEnvs.h"
#include "GYRXlatorToolsimp.h"
#include "GYRXlatorTrace.h"
