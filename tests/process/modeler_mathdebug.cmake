# The mathematics debug switch under each kind of GYRMathDebug value.
gyr_process_executable(modeler_mathdebug GYRModeler)
foreach(run "On;1;SwitchedOn" "Word;yes;SwitchedOn" "Zero;0;SwitchedOff" "Empty;;SwitchedOff")
  list(GET run 0 name)
  list(GET run 1 value)
  list(GET run 2 test)
  gyr_process_test(ModelerMathDebug${name} modeler_mathdebug ENV "GYRMathDebug=${value}"
    ARGS --gtest_filter=ModelerMathDebugProcess.${test})
endforeach()
