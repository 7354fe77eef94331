# Unity builds: each target's sources compile in small batches, so the headers they share are
# parsed, and their inline code generated, once a batch instead of once a file. A batch stays
# small so that an edit of one file recompiles little. The include check reads the sources
# themselves, never the batch files, so it still sees every include of every file.
#
# Files of one batch share a translation unit: two helpers of one name in anonymous namespaces
# of two files clash. Rename one, or name the file below to compile it alone.
# MOWLAND_UNITY=OFF builds every file alone.

option(MOWLAND_UNITY "Compile each target's sources in small batches" ON)
set(MOWLAND_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")
option(MOWLAND_UNITY_TESTS "Batch the test programs' sources too" ON)

# Sources (from the project folder) with file-local names that another file of their target has.
set(_mowland_unity_alone
  engine/text/text_parse.cpp
  engine/core/BlockPool.cpp
  engine/physics/BulletAllocator.cpp
  sdk/core/app/AppState.cpp
  sdk/providers/appsflyer/desktop/AppsFlyerSdk.cpp
  ui/Veil.cpp
  ui/privacy/ConsentForm.cpp
  ui/screens/UiBoostScreen.cpp
  ui/tutorial/TutorialController.cpp
  game/analytics/MetaplayAnalytics.cpp
  game/installers/EmployeeInstaller.cpp
  tests/engine/di/ContextTests.cpp
  tests/engine/di/ListingTests.cpp
  tests/engine/di/MemoryPoolTests.cpp
  tests/engine/ui/PointerTests.cpp
  tests/sdk/analytics/MediationAnalyticsTests.cpp
  tests/sdk/remoteconfig/RemoteDataRecordsTests.cpp
  tests/sdk/providers/firebase/FirebaseServiceTests.cpp
  tests/world/HayViewRenderTests.cpp
  tests/world/HayViewTests.cpp
  tests/game/analytics/GameAnalyticsTests.cpp
  tests/game/devtools/DevHudTests.cpp)

# Test programs whose files mostly share helper names (or bring names into scope that clash with
# the next file's headers): each of their files compiles alone.
set(_mowland_unity_off sdk_core_tests game_ui_tests game_app_tests)
# Targets whose files are each heavy (the composition root includes most of the game): half
# batches keep the rebuild after an edit short.
set(_mowland_unity_half mowland_game)

if(MOWLAND_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${MOWLAND_UNITY_BATCH})
endif()

# Marks the listed sources among srcs to compile alone (source properties belong to the folder
# that defines the target, so this runs where the target is made).
function(mowland_unity_sources target)
  if(target IN_LIST _mowland_unity_off)
    set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
    return()
  endif()
  if(target IN_LIST _mowland_unity_half)
    math(EXPR half "(${MOWLAND_UNITY_BATCH} + 1) / 2")
    set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${half})
  endif()
  foreach(s ${ARGN})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${s})
    if(rel IN_LIST _mowland_unity_alone)
      set_source_files_properties(${s} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()
