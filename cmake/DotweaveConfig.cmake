include("${CMAKE_CURRENT_LIST_DIR}/DotweaveTargets.cmake")
