# The trace-mode variables, read once by the first trace channel of a process.
gyr_process_executable(vars_modes GYRXlatorToolsimp Threads::Threads)
gyr_process_test(VarsModesNoEnvironment vars_modes
  ARGS --gtest_filter=VarsModes.NoEnvironment)
gyr_process_test(VarsModesNoadrZero vars_modes
  ENV "GYRXlatorTraceNOADR=0"
  ARGS --gtest_filter=VarsModes.NoadrZeroInEnvironment)
gyr_process_test(VarsModesSetters vars_modes
  ARGS --gtest_filter=VarsModes.SettersBeforeAndAfterTheFirstChannel)
gyr_process_test(VarsModesFirstChannelsFromManyThreads vars_modes
  ENV "GYRXlatorTraceNOADR=0"
  ARGS --gtest_filter=VarsModes.FirstChannelsFromManyThreads)
gyr_process_test(VarsModesExit vars_modes
  ARGS --gtest_filter=VarsModes.ExitDeletesAndNextChannelRecreates)
# Not a number gives 0; a sign is kept; out of the int range saturates.
gyr_process_test(VarsModesBadValues vars_modes
  ENV "GYRXlatorTraceNOREF=abc;GYRXlatorTraceNOADR=-5;GYRXlatorTraceNOTAG=99999999999999999999;VARS_EXPECT=0:0 1:-5 1:2147483647"
  ARGS --gtest_filter=VarsModes.EnvironmentValues)
gyr_process_test(VarsModesPrefixAndEmpty vars_modes
  ENV "GYRXlatorTraceNOREF=12abc;GYRXlatorTraceNOADR=;GYRXlatorTraceNOTAG=-99999999999999999999;VARS_EXPECT=1:12 0:0 1:-2147483648"
  ARGS --gtest_filter=VarsModes.EnvironmentValues)
gyr_process_test(VarsModesBlanksAndZero vars_modes
  ENV "GYRXlatorTraceNOREF= 0;GYRXlatorTraceNOADR=+7;GYRXlatorTraceNOTAG=0x1;VARS_EXPECT=0:0 1:7 0:0"
  ARGS --gtest_filter=VarsModes.EnvironmentValues)
