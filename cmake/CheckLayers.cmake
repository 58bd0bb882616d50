# Checks that includes point one way through the layers:
#  - each engine folder includes only the engine folders listed for it below (the engine never
#    includes the game);
#  - only engine/physics includes engine/physics/internal/, wherever the including file lives.
# Run at configure time (included by the top-level CMakeLists.txt) and as the test
# "layers" (cmake -DSLINGCLIMB_SOURCE_DIR=<root> -P cmake/CheckLayers.cmake), so that an include
# added after configuring is caught as well.
cmake_minimum_required(VERSION 3.25)

# What each engine folder may include besides itself. A folder missing here may include nothing
# but itself and core; add a new folder with its place in the order.
set(_layers_core "")
set(_layers_text "core")
set(_layers_platform "core;text")
set(_layers_physics "core;text;platform")
set(_layers_anim "core;text;platform")
set(_layers_input "core;text;platform")
set(_layers_audio "core;text;platform")
set(_layers_sdk "core;text;platform")
set(_layers_render "core;text;platform;input")
set(_layers_ui "core;text;platform;input;render")
set(_layers_video "core;text;platform;audio;render")
set(_layers_debug "core;text;platform;input;physics;render;ui")
set(_layers_physics3d "core")
set(_layers_host "core;text;platform;physics;physics3d;anim;input;audio;sdk;render;ui;video;debug")

function(slingclimb_check_layers source_dir)
  file(GLOB_RECURSE sources RELATIVE "${source_dir}"
       "${source_dir}/engine/*.h" "${source_dir}/engine/*.cpp"
       "${source_dir}/game/*.h" "${source_dir}/game/*.cpp"
       "${source_dir}/app/*.h" "${source_dir}/app/*.cpp"
       "${source_dir}/tests/*.h" "${source_dir}/tests/*.cpp"
       "${source_dir}/bench/*.h" "${source_dir}/bench/*.cpp"
       "${source_dir}/fuzz/*.h" "${source_dir}/fuzz/*.cpp")
  list(FILTER sources EXCLUDE REGEX "^tests/data/")  # fixtures, some of them wrong on purpose
  set(problems "")
  foreach(file IN LISTS sources)
    file(STRINGS "${source_dir}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    set(folder "")
    if(file MATCHES "^engine/([^/]+)/")
      set(folder "${CMAKE_MATCH_1}")
      set(allowed ${_layers_${folder}})
      if(NOT DEFINED _layers_${folder})
        set(allowed "core")
      endif()
    endif()
    foreach(line IN LISTS includes)
      if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        continue()
      endif()
      set(target "${CMAKE_MATCH_1}")
      if(target MATCHES "^engine/physics/internal/" AND NOT file MATCHES "^engine/physics/")
        string(APPEND problems "  ${file}: includes ${target}; only engine/physics may use its internals\n")
        continue()
      endif()
      if(folder STREQUAL "")
        continue()
      endif()
      if(target MATCHES "^game/")
        string(APPEND problems "  ${file}: includes ${target}; the engine never includes the game\n")
      elseif(target MATCHES "^engine/([^/]+)/")
        set(to "${CMAKE_MATCH_1}")
        if(NOT to STREQUAL folder AND NOT to IN_LIST allowed)
          string(REPLACE ";" ", " allowed_text "${folder}, ${allowed}")
          string(APPEND problems
                 "  ${file}: includes ${target}; engine/${folder} may include only ${allowed_text}\n")
        endif()
      endif()
    endforeach()
  endforeach()
  if(problems)
    message(FATAL_ERROR "Includes that break the layers (see docs/ARCHITECTURE.md):\n${problems}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  if(NOT SLINGCLIMB_SOURCE_DIR)
    message(FATAL_ERROR "Pass -DSLINGCLIMB_SOURCE_DIR=<the source tree's root>")
  endif()
  slingclimb_check_layers("${SLINGCLIMB_SOURCE_DIR}")
endif()
