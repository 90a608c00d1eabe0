# The folder of file channels: GYRTraceDir, else ZRB_QTS_OUT, else /tmp.
gyr_process_executable(trace_dirs GYRXlatorToolsimp)
set(GYR_TRACE_DIRS ${CMAKE_CURRENT_BINARY_DIR}/tmp/trace_dirs)
gyr_process_test(TraceDirsTraceDirFirst trace_dirs
  ENV "GYRTraceDir=${GYR_TRACE_DIRS}/a;ZRB_QTS_OUT=${GYR_TRACE_DIRS}/b;TRACE_EXPECT_DIR=${GYR_TRACE_DIRS}/a")
gyr_process_test(TraceDirsQtsOut trace_dirs
  ENV "ZRB_QTS_OUT=${GYR_TRACE_DIRS}/b;TRACE_EXPECT_DIR=${GYR_TRACE_DIRS}/b" UNSET GYRTraceDir)
gyr_process_test(TraceDirsEmptyTraceDir trace_dirs
  ENV "GYRTraceDir=;ZRB_QTS_OUT=${GYR_TRACE_DIRS}/b;TRACE_EXPECT_DIR=${GYR_TRACE_DIRS}/b")
gyr_process_test(TraceDirsTmp trace_dirs
  ENV "GYRTraceDir=;ZRB_QTS_OUT=;TRACE_EXPECT_DIR=/tmp")
