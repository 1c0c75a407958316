# One level is fair: for every seed the bot (as a player who won the levels before it, upgrades bought) wins it
# within MAX_SECONDS of game time, and an idle bot, who only starts it, loses it within the same time. The
# first level's opponents wait for the tutorial's lessons, which an idle player never takes, so it is only
# played.
foreach(seed ${SEEDS})
  foreach(mode play idle)
    if(mode STREQUAL "idle" AND LEVEL EQUAL 1)
      continue()
    endif()
    set(args --bot --levels ${LEVEL}..${LEVEL} --seed ${seed} --max-seconds ${MAX_SECONDS} --upgrades auto)
    if(mode STREQUAL "idle")
      list(APPEND args --idle)
      set(want lost)
    else()
      set(want won)
    endif()
    execute_process(COMMAND ${SIM} ${args} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "hexhold-sim ${args} exited with ${rc}\n${err}")
    endif()
    if(NOT out MATCHES "\"result\":\"${want}\"")
      message(FATAL_ERROR "level ${LEVEL}, seed ${seed}: the ${mode} bot should have ${want} within ${MAX_SECONDS} "
                          "game seconds:\n${out}(hexhold-sim ${args})")
    endif()
    message(STATUS "level ${LEVEL}, seed ${seed}, ${mode}: ${out}")
  endforeach()
endforeach()
