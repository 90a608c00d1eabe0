gyr_process_executable(save_trace_switch GYRXlatorToolsimp Threads::Threads)
gyr_process_test(SaveTraceSwitchNoChannelAtFirstSave save_trace_switch ENV "GYRMathDebug=1"
  ARGS --gtest_filter=SaveTraceSwitch.NoChannelAtFirstSaveNeverTraces)
gyr_process_test(SaveTraceSwitchNullNameDecidesNothing save_trace_switch ENV "GYRMathDebug=1"
  ARGS --gtest_filter=SaveTraceSwitch.NullNameDecidesNothing)
gyr_process_test(SaveTraceSwitchOnStaysOn save_trace_switch ENV "GYRMathDebug=1"
  ARGS --gtest_filter=SaveTraceSwitch.OnStaysOnWhenTheDebugObjectGoesAway)
gyr_process_test(SaveTraceSwitchNoDebugAtFirstSave save_trace_switch ENV "GYRMathDebug="
  ARGS --gtest_filter=SaveTraceSwitch.NoDebugObjectAtFirstSaveNeverTraces)
gyr_process_test(SaveTraceSwitchConcurrentFirstSaves save_trace_switch ENV "GYRMathDebug=1"
  ARGS --gtest_filter=SaveTraceSwitch.ConcurrentFirstSaves)
